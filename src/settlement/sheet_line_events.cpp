// The manual sheet's lines as the settlement window holds them: the gates of the edit password on adding,
// changing and deleting a line.
#include "common/edit_password_gate.h"
#include "settlement/settlement_window.h"

void TForm1::HeldNewRecord(TDataSet&) {
    editPasswordGateOrAbort(addLock);
}

void TForm1::HeldBeforeEdit(TDataSet& sheet) {
    // A sheet line still without pieces is being filled in and asks nothing.
    if (editLock == 1 && gridEditing > 0 && !sheet.FieldByName("M11")->AsString().empty())
        editPasswordGateOrAbort(editLock);
}

void TForm1::HeldBeforeDelete(TDataSet&) {
    editPasswordGateOrAbort(deleteLock);
}
