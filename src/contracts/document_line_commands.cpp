// The document window's line commands: 添加 and 插入 a line, 删除 a line or the shown document by marking
// it deleted, and 撤销 the last deletion, which gives back exactly the rows that deletion marked.
#include "common/edit_password_gate.h"
#include "common/flag_during.h"
#include "contracts/change_locks.h"
#include "contracts/document_window.h"
#include "platform/sys/text.h"
#include "platform/vcl/user_input.h"

namespace {

const char* const kLeaveSubtotalFirst = "请取消显示小计，进入编辑状态！";

} // namespace

void TDocumentWindow::SpeedButton1Click(TObject*) {
    CheckBox1->SetChecked(false);
    // From another mode, the mode change shows the line grid on the shown document.
    RadioGroup1->SetItemIndex(kOneDocument);
    Focus(lineGrid);
    CompleteCurrentLine();
    Lines().Append();
    InjectKey(VK_HOME);
}

void TDocumentWindow::SpeedButton3Click(TObject*) {
    if (CheckBox1->Checked()) {
        ShowMessage(kLeaveSubtotalFirst);
        return;
    }
    if (Mode() == kAllDocuments) return;
    if (Mode() == kCombined) RadioGroup1->SetItemIndex(kOneDocument);
    CompleteCurrentLine();
    Lines().Insert();
    InjectKey(VK_HOME);
}

void TDocumentWindow::SpeedButton2Click(TObject*) {
    if (CheckBox1->Checked()) {
        ShowMessage(kLeaveSubtotalFirst);
        return;
    }
    const bool dateColumn = lineGrid->SelectedIndex() == kDateColumn;
    FlagDuring dates(dateEditAllowed, dateColumn ? 1 : dateEditAllowed, 0);
    FlagDuring own(ownWrites, ownWrites + 1);
    TTable& lines = Lines();
    if (Mode() != kAllDocuments) {
        // Marking a line being typed would store it; it is simply dropped. An empty document has no line.
        if (lines.State() == dsInsert) {
            EnteredLine().Drop();
            return;
        }
        if (lines.IsEmpty()) return;
    }
    if (!editPasswordGate(Locks->deleteLock, GateKind::FullCheck)) return;
    // The line is marked as it is stored: what was typed into it goes, and nothing of it is completed.
    EnteredLine().Drop();
    const std::string stamp = DeletionStamp(Now());
    if (Mode() == kAllDocuments)
        DeleteShownDocument(stamp);
    else
        DeleteCurrentLine(stamp);
}

std::vector<TBookmark> TDocumentWindow::MarkRows(const std::vector<TBookmark>& rows, const std::string& m10,
                                                 const std::string& m20) {
    TTable& lines = Lines();
    const LineEntry::Writing writing(lineGrid->Line(), rows);
    std::vector<TBookmark> marked;
    try {
        for (TBookmark row : rows) {
            if (lines.GetBookmark() != row) {
                if (!lines.BookmarkValid(row)) continue;
                lines.GotoBookmark(row);
            }
            lines.Edit();
            if (lines.State() != dsEdit) continue; // the line table's gates refused the change
            lines.FieldByName("M10")->SetAsString(m10);
            lines.FieldByName("M20")->SetAsString(m20);
            lines.Post();
            marked.push_back(row);
        }
    } catch (const EAbort&) {
        // A refused password ends the marking; what was marked stays marked and undoable.
    }
    return marked;
}

void TDocumentWindow::DeleteCurrentLine(const std::string& stamp) {
    TTable& lines = Lines();
    const int recNo = lines.RecNo();
    const std::vector<TBookmark> marked = MarkRows({lines.GetBookmark()}, kDeletedLineMark, stamp);
    RememberDeletion(2, recNo, stamp, Label7->Caption(), marked);
}

void TDocumentWindow::DeleteShownDocument(const std::string& stamp) {
    TTable& lines = Lines();
    const std::string shownFilter = lines.Filter();
    const std::string document = Label7->Caption();
    ShowLines(ContractDocumentLinesFilter(Contract(), document, rules.kind));
    std::vector<TBookmark> rows;
    for (lines.First(); !lines.Eof(); lines.Next())
        rows.push_back(lines.GetBookmark());
    const std::vector<TBookmark> marked = MarkRows(rows, DeletedDocumentMark(Contract()), stamp);
    ShowLines(shownFilter);
    const int row = Query1->RecNo();
    ReopenListOnRow(row);
    RememberDeletion(1, row, stamp, document, marked);
}

// A deletion that marked nothing (refused by the line table's gates) leaves the last one undoable.
void TDocumentWindow::RememberDeletion(int kind, int recNo, const std::string& stamp,
                                       const std::string& document, const std::vector<TBookmark>& rows) {
    if (rows.empty()) return;
    undoKind = kind;
    undoRecNo = recNo;
    undoStamp = stamp;
    undoDocumentNumber = document;
    undoRows = rows;
}

void TDocumentWindow::ReopenListOnRow(int row) {
    ReopenDocumentList();
    if (row >= 1 && row <= Query1->RecordCount()) Query1->SetRecNo(row);
    ShowDocumentNumber(Query1->IsEmpty() ? "" : Trim(Query1->FieldByName("M20")->AsString()));
}

void TDocumentWindow::SpeedButton5Click(TObject*) {
    // The line being typed is taken back first, as it stands: a new one goes, a changed one keeps what
    // is stored. With nothing deleted that is all.
    EnteredLine().Drop();
    if (undoKind == 0) return;
    const bool dateColumn = lineGrid->SelectedIndex() == kDateColumn;
    FlagDuring dates(dateEditAllowed, dateColumn ? 1 : dateEditAllowed, dateColumn ? 0 : dateEditAllowed);
    FlagDuring own(ownWrites, ownWrites + 1);
    if (undoKind == 1)
        UndoDocument();
    else
        UndoLine();
}

void TDocumentWindow::UndoDocument() {
    if (Mode() != kAllDocuments) return;
    ShowLines(DeletedLinesFilter(DeletedDocumentMark(Contract()), undoStamp));
    const bool restored = !MarkRows(undoRows, Contract(), undoDocumentNumber).empty();
    ReopenListOnRow(undoRecNo);
    ShowLines(DocumentLinesFilter(undoDocumentNumber, rules.kind));
    if (restored) undoKind = 0;
}

void TDocumentWindow::UndoLine() {
    if (Mode() != kOneDocument || Label7->Caption() != undoDocumentNumber) return;
    TTable& lines = Lines();
    ShowLines(DeletedLinesFilter(kDeletedLineMark, undoStamp));
    const std::vector<TBookmark> restored = MarkRows(undoRows, Contract(), undoDocumentNumber);
    ShowLines(DocumentLinesFilter(undoDocumentNumber, rules.kind));
    if (restored.empty()) return;
    if (lines.BookmarkValid(restored.front())) lines.GotoBookmark(restored.front());
    undoKind = 0;
}
