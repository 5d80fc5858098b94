// The manual sheet's lines as the settlement window holds them: the gates of the edit password on adding,
// changing and deleting a line.
#include "common/edit_password_gate.h"
#include "contracts/change_locks.h"
#include "settlement/settlement_window.h"

void TForm1::HeldNewRecord(TDataSet&) {
    editPasswordGateOrAbort(Locks->addLock);
}

void TForm1::HeldBeforeEdit(TDataSet& sheet) {
    // A sheet line still without pieces is being filled in and asks nothing.
    if (Locks->editLock == 1 && LineTables->gridEditing > 0 && !sheet.FieldByName("M11")->AsString().empty())
        editPasswordGateOrAbort(Locks->editLock);
}

void TForm1::HeldBeforeDelete(TDataSet&) {
    editPasswordGateOrAbort(Locks->deleteLock);
}
