// The settlement window's shared data sets as the document, initial-stock and sheet grids edit them: the
// completion before the cursor leaves a line, no new catalogue row from the initial-stock grid, the edit
// password gates, the date guard of the document grids, the document number in 合并显示 and the
// modified mark, which only a change made in the grid sets.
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
    Table2->BeforeScroll = [this](TDataSet* d) { Table2BeforeScroll(d); };
    Table5->BeforeScroll = [this](TDataSet* d) { Table5BeforeScroll(d); };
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
    DataSource2->OnDataChange = [this](TDataSource* s, TField* f) { DataSource2DataChange(s, f); };
    DataSource4->OnDataChange = [this](TDataSource* s, TField* f) { DataSource4DataChange(s, f); };
}

// The completions do not look at their sender.
void TForm1::Table1BeforeScroll(TDataSet*) {
    if (Form46 && Form46->Visible()) Form46->DBGrid1ColExit(this);
}

// Catalogue rows are added in the catalogue editor, never in the initial-stock grid.
void TForm1::Table1NewRecord(TDataSet*) {
    if (Form46 && Form46->Visible()) Abort();
}

void TForm1::Table2BeforeScroll(TDataSet*) {
    if (gridEditing > 0 && Form18 && Form18->Visible()) Form18->DBGrid2ColExit(this);
}

void TForm1::Table5BeforeScroll(TDataSet*) {
    if (gridEditing > 0 && Form19 && Form19->Visible()) Form19->DBGrid1ColExit(this);
}

// A move posts the line being typed before the completion runs; a new line must not leave the shown
// document's filter on the way.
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
            window->lineModified = 0;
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

// The marks of the line left behind stay with it: a move alone marks nothing and completes nothing later.
void TForm1::LineTableScrolled(TDocumentWindow* window, TDataSet& lines) {
    if (!window) return;
    window->lineModified = 0;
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

// Only a value changed in the grid marks the line (typed, pasted or picked from a list): a move, the
// completion and the window's own writes do not.
void TForm1::MarkLineModified(TDocumentWindow* window, TDBGrid* grid, TField* field) {
    if (!window || documentLoaded != 1 || !field || !grid->WritingEditorText()) return;
    window->lineModified = 1;
}

void TForm1::DataSource2DataChange(TDataSource*, TField* field) {
    MarkLineModified(Form18, Form18 ? Form18->DBGrid2 : nullptr, field);
}

void TForm1::DataSource4DataChange(TDataSource*, TField* field) {
    MarkLineModified(Form19, Form19 ? Form19->DBGrid1 : nullptr, field);
}
