// The settlement window's shared data sets as the document, initial-stock and sheet grids edit them: the
// initial-stock grid's completion before the cursor leaves a row and no new catalogue row from it, the
// edit password gates, the date guard of the document grids, a new document line kept in the shown
// document and the document number in 合并显示. The document grids' lines are completed by their owner
// as they are left, never by a move of the cursor.
#include "common/edit_password_gate.h"
#include "contracts/document_window.h"
#include "platform/sys/exception.h"
#include "settlement/settlement_window.h"
#include "stock/initial_stock_window.h"

namespace {
const char* const kDateByCommands = "请用上面的日期控件选择日期，然后点右侧箭头！";
} // namespace

void TForm1::ConnectSharedDataSetEvents() {
    Table1->BeforeScroll = [this](TDataSet* d) { Table1BeforeScroll(d); };
    Table1->OnNewRecord = [this](TDataSet* d) { Table1NewRecord(d); };
    Table2->AfterEdit = [this](TDataSet* d) { Table2AfterEdit(d); };
    Table5->AfterEdit = [this](TDataSet* d) { Table5AfterEdit(d); };
    Table2->OnNewRecord = [this](TDataSet* d) { Table2NewRecord(d); };
    Table5->OnNewRecord = [this](TDataSet* d) { Table5NewRecord(d); };
    Table3->OnNewRecord = [this](TDataSet* d) { Table3NewRecord(d); };
    Table3->BeforeEdit = [this](TDataSet* d) { Table3BeforeEdit(d); };
    Table3->BeforeDelete = [this](TDataSet* d) { Table3BeforeDelete(d); };
    Table2->BeforePost = [this](TDataSet* d) { Table2BeforePost(d); };
    Table5->BeforePost = [this](TDataSet* d) { Table5BeforePost(d); };
    Table2->AfterScroll = [this](TDataSet* d) { Table2AfterScroll(d); };
    Table5->AfterScroll = [this](TDataSet* d) { Table5AfterScroll(d); };
}

// The completions do not look at their sender.
void TForm1::Table1BeforeScroll(TDataSet*) {
    if (Form46 && Form46->Visible()) Form46->DBGrid1ColExit(this);
}

// Catalogue rows are added in the catalogue editor, never in the initial-stock grid.
void TForm1::Table1NewRecord(TDataSet*) {
    if (Form46 && Form46->Visible()) Abort();
}

// Leaving a new line stores it before its completion runs; it must not leave the shown document's filter
// on the way.
void TForm1::Table2BeforePost(TDataSet*) {
    if (Form18) Form18->KeepNewLineInShownDocument();
}

void TForm1::Table5BeforePost(TDataSet*) {
    if (Form19) Form19->KeepNewLineInShownDocument();
}

// Refusals cancel the edit and stop silently: a key typed into the grid is dropped, a command stops.
void TForm1::GuardLineEdit(TDocumentWindow* window, TDBGrid* grid, TDataSet& lines) {
    if (!window) return;
    if (grid->SelectedIndex() == kDateColumn && window->dateEditAllowed < 1) {
        ShowMessage(kDateByCommands);
        lines.Cancel();
        Abort();
    }
    if (editLock == 1 && gridEditing > 0 && !lines.FieldByName(window->rules.pieces)->AsString().empty()) {
        if (!editPasswordGate(editLock, GateKind::FullCheck)) {
            lines.Cancel();
            grid->Line().ClearChange();
            Abort();
        }
    }
}

void TForm1::Table2AfterEdit(TDataSet* dataSet) {
    GuardLineEdit(Form18, Form18 ? Form18->DBGrid2 : nullptr, *dataSet);
}

void TForm1::Table5AfterEdit(TDataSet* dataSet) {
    GuardLineEdit(Form19, Form19 ? Form19->DBGrid1 : nullptr, *dataSet);
}

void TForm1::Table2NewRecord(TDataSet*) {
    editPasswordGateOrAbort(addLock);
}

void TForm1::Table5NewRecord(TDataSet*) {
    editPasswordGateOrAbort(addLock);
}

void TForm1::Table3NewRecord(TDataSet*) {
    editPasswordGateOrAbort(addLock);
}

void TForm1::Table3BeforeEdit(TDataSet*) {
    // A sheet line still without pieces is being filled in and asks nothing.
    if (editLock == 1 && gridEditing > 0 && !Table3->FieldByName("M11")->AsString().empty())
        editPasswordGateOrAbort(editLock);
}

void TForm1::Table3BeforeDelete(TDataSet*) {
    editPasswordGateOrAbort(deleteLock);
}

// A move forgets how the last column was left.
void TForm1::LineTableScrolled(TDocumentWindow* window, TDataSet& lines) {
    if (!window) return;
    window->movedByKey = 0;
    if (documentNumberMode != 1 || window->RadioGroup1->ItemIndex() != kCombined) return;
    window->ShowDocumentNumber(lines.IsEmpty() ? "" : lines.FieldByName("M20")->AsString());
}

void TForm1::Table2AfterScroll(TDataSet* dataSet) {
    LineTableScrolled(Form18, *dataSet);
}

void TForm1::Table5AfterScroll(TDataSet* dataSet) {
    LineTableScrolled(Form19, *dataSet);
}
