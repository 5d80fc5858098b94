// Moving through the documents of the current contract: the document list with its search range, 后单 and
// 前单, opening a document from the list, 增单, showing and closing the window, and the help panel.
#include <algorithm>

#include "common/flag_during.h"
#include "contracts/contract_details_window.h"
#include "contracts/document_window.h"
#include "contracts/shared_line_tables.h"
#include "platform/sys/text.h"
#include "platform/vcl/user_input.h"

void TDocumentWindow::ShowDocumentNumber(const std::string& documentNumber) {
    const std::string contract = Contract();
    const std::string shown = documentNumber.empty() ? DocumentNumber(contract, 1) : documentNumber;
    Label7->SetCaption(shown);
    // A number that does not continue with a whole number (typed by hand, older data) counts as none.
    documentSequence = DocumentSequence(contract, shown).value_or(0);
}

void TDocumentWindow::Query1AfterScroll(TDataSet*) {
    movedByKey = 0;
    ShowDocumentNumber(Trim(Query1->FieldByName("M20")->AsString()));
    TField* date = Query1->FieldByName("M8");
    if (!date->IsNull()) lineDate->SetDate(date->AsDateTime());
}

LineEnd TDocumentWindow::CompleteCurrentLine(LineExit way) {
    // Only a line being typed is posted: a stored line has nothing to post, and an untouched new one
    // is dropped rather than stored empty.
    const LineEnd end = EnteredLine().Leave(way);
    if (end == LineEnd::Refused) Abort();
    return end;
}

bool TDocumentWindow::OnEmptyNewLine() const {
    const LineEntry& line = EnteredLine();
    const LineState state = line.State();
    if (state == LineState::NewUntouched) return true;
    return state == LineState::NewTyped && !lineGrid->EditorModified() && line.Rules().holdsNothing();
}

LineEnd TDocumentWindow::FinishTypedLine(LineExit way) {
    const TDataSetState state = Lines().State();
    return state == dsEdit || state == dsInsert ? CompleteCurrentLine(way) : LineEnd::Nothing;
}

void TDocumentWindow::LeaveSubtotalViewOrComplete() {
    if (CheckBox1->Checked())
        CheckBox1->SetChecked(false);
    else
        CompleteCurrentLine();
}

void TDocumentWindow::FilterShownDocument(bool reread) {
    ShowLines(DocumentLinesFilter(Label7->Caption(), rules.kind), reread);
}

void TDocumentWindow::ShowLines(const std::string& filter, bool reread) {
    TTable& lines = Lines();
    FinishTypedLine();
    FlagDuring own(ownWrites, ownWrites + 1);
    const bool same = lines.Filter() == filter;
    lines.SetFilter(filter);
    if (reread && same) {
        lines.Refresh();
        lines.First();
    }
}

void TDocumentWindow::ReopenDocumentList(const std::optional<DateRange>& range) {
    OpenDocumentList(*Query1, Contract(), rules.kind, range);
}

void TDocumentWindow::EnableDocumentArrows(bool enabled) {
    SpeedButton8->SetEnabled(enabled);
    SpeedButton7->SetEnabled(enabled);
}

void TDocumentWindow::ShowListOpened() {
    lineGrid->Hide();
    EnableDocumentArrows(true);
}

void TDocumentWindow::Button1Click(TObject*) {
    Edit2->SetText(rangeStart->JoinedText());
    Edit4->SetText(rangeEnd->JoinedText());
    RadioGroup1->SetItemIndex(kAllDocuments);
    std::optional<DateRange> range;
    // The range texts always hold their separators: in practice the range applies whenever a customer is shown.
    if (!Label6->Caption().empty() && !Edit2->Text().empty() && !Edit4->Text().empty())
        range = DateRange{StrToDate(Edit2->Text()), StrToDate(Edit4->Text())};
    ReopenDocumentList(range);
    ShowListOpened();
}

void TDocumentWindow::RangeStartFromList() {
    std::optional<TDateTime> firstDate;
    if (Query1->Active() && !Query1->IsEmpty()) {
        const int row = Query1->RecNo();
        Query1->First();
        if (TField* date = Query1->FieldByName("M8"); !date->IsNull()) firstDate = date->AsDateTime();
        Query1->SetRecNo(row);
    }
    TField* opened = Form15->Table1->FieldByName("M6");
    if (firstDate)
        rangeStart->SetDate(*firstDate);
    else if (!opened->IsNull())
        rangeStart->SetDate(opened->AsDateTime());
}

void TDocumentWindow::Button2Click(TObject*) {
    RangeStartFromList();
    rangeEnd->SetDate(Date());
    RadioGroup1->SetItemIndex(kAllDocuments);
    if (rules.showAllMarksListStale) documentListStale = 1;
    ReopenDocumentList();
    ShowListOpened();
    // No range any more: 合并显示 shows all lines of the contract again.
    Edit2->SetText("");
}

void TDocumentWindow::SpeedButton7Click(TObject*) {
    LeaveSubtotalViewOrComplete();
    Query1->Next();
    FilterShownDocument();
}

void TDocumentWindow::SpeedButton8Click(TObject*) {
    LeaveSubtotalViewOrComplete();
    if (documentListStale == 1) {
        ReopenDocumentList();
        Query1->Last();
        documentListStale = 0;
    }
    Query1->Prior();
    FilterShownDocument();
}

void TDocumentWindow::DocumentListDblClick() {
    lineGrid->Show();
    RadioGroup1->SetItemIndex(kOneDocument);
    FilterShownDocument();
    EnableDocumentArrows(true);
}

std::optional<int> TDocumentWindow::LastReadableSequence() {
    const std::string contract = Contract();
    std::optional<int> n;
    Query1->Last();
    for (;;) {
        if (Query1->IsEmpty()) break;
        n = DocumentSequence(contract, Trim(Query1->FieldByName("M20")->AsString()));
        if (n || Query1->RecNo() == 1) break;
        Query1->Prior();
    }
    if (Query1->RecNo() != Query1->RecordCount()) Query1->Last();
    return n;
}

void TDocumentWindow::SpeedButton9Click(TObject*) {
    LeaveSubtotalViewOrComplete();
    ReopenDocumentList();
    // The new number follows the last document in sequence order that has a readable number.
    const std::optional<int> last = LastReadableSequence();
    lineDate->SetDate(Date());
    documentListStale = 1;
    const std::string contract = Contract();
    documentSequence = last ? *last + 1 : 1;
    Label7->SetCaption(DocumentNumber(contract, documentSequence));

    RadioGroup1->SetItemIndex(kOneDocument);
    lineGrid->Show();
    FilterShownDocument();
    FocusControl(lineGrid);
    // The document comes into being with its first completed line; the add lock may refuse it.
    Lines().Append();
    InjectKey(VK_HOME);
}

void TDocumentWindow::BitBtn4Click(TObject*) {
    Close();
}

void TDocumentWindow::FormCloseQuery(TObject*, bool& canClose) {
    // The line being entered ends here as a click on another line would end it, in the shown document.
    // A value typed that its cell cannot take is said now, and the window stays; a line a gate refused
    // goes, so that nothing of it is stored by the next opening.
    LineTables->gridEditing = 0;
    LineTables->CloseLine(rules.lineTable);
    LineTables->gridEditing = 0;
    undoKind = 0;
    canClose = true;
}

void TDocumentWindow::FormShow(TObject*) {
    if (Screen->Width() == 800) {
        // On the smallest screen the window starts at the top, under no other place rule.
        SetPosition(poDesigned);
        SetBounds(std::max(0, (Screen->Width() - Width()) / 2), 0, Width(), Height());
    }
    documentListStale = 0;
    if (lineGrid->Visible()) {
        if (Mode() == kCombined) ShowCombinedLines({});
        FocusControl(lineGrid);
    }
    InjectKey(VK_HOME);
}

void TDocumentWindow::SpeedButton4Click(TObject*) {
    Panel1->Show();
    Panel1->BringToFront();
}

void TDocumentWindow::Button3Click(TObject*) {
    Panel1->Hide();
}
