// The events of a document window's line table, which the window holds: the add gate, the date guard and
// the edit gate, a new line kept in the shown document, and after a move the document number in 合并显示.
// The lines are completed by their owner as they are left, never by a move of the cursor.
#include "common/edit_password_gate.h"
#include "contracts/change_locks.h"
#include "contracts/document_window.h"
#include "contracts/shared_line_tables.h"
#include "platform/sys/exception.h"

namespace {
const char* const kDateByCommands = "请用上面的日期控件选择日期，然后点右侧箭头！";
} // namespace

void TDocumentWindow::HeldNewRecord(TDataSet&) {
    editPasswordGateOrAbort(Locks->addLock);
}

// Refusals take the edit back (through the line's owner) and stop silently: a key typed into the grid is
// dropped, a command stops.
void TDocumentWindow::HeldAfterEdit(TDataSet& lines) {
    if (lineGrid->SelectedIndex() == kDateColumn && dateEditAllowed < 1) {
        ShowMessage(kDateByCommands);
        LineTables->DropLine(lines);
        Abort();
    }
    if (Locks->editLock == 1 && LineTables->gridEditing > 0 &&
        !lines.FieldByName(rules.pieces)->AsString().empty()) {
        if (!editPasswordGate(Locks->editLock, GateKind::FullCheck)) {
            LineTables->DropLine(lines);
            Abort();
        }
    }
}

// Leaving a new line stores it before its completion runs; it must not leave the shown document's filter
// on the way.
void TDocumentWindow::HeldBeforePost(TDataSet&) {
    KeepNewLineInShownDocument();
}

// A move forgets how the last column was left.
void TDocumentWindow::HeldAfterScroll(TDataSet& lines) {
    movedByKey = 0;
    if (LineTables->documentNumberMode != 1 || RadioGroup1->ItemIndex() != kCombined) return;
    ShowDocumentNumber(lines.IsEmpty() ? "" : lines.FieldByName("M20")->AsString());
}
