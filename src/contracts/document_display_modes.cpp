// The document window's display modes (汇总显示, 分单显示, 合并显示) and the subtotal view: a sorted,
// read-only copy of the shown lines in tavo21t.DB with a "小计" row after each item name.
#include "common/flag_during.h"
#include "contracts/current_contract.h"
#include "contracts/document_window.h"
#include "platform/db/database.h"
#include "platform/sys/numbers.h"

// The contract every filter and query of the window uses; Current must already be made.
std::string TDocumentWindow::Contract() const {
    return Current->Number();
}

void TDocumentWindow::Focus(TWinControl* control) {
    if (control->CanFocus()) control->SetFocus();
}

// These are the search range's controls; RadioGroup1Click shows them only in 汇总显示.
void TDocumentWindow::ShowRangeControls(bool shown) {
    for (TControl* c : std::initializer_list<TControl*>{Label2, Label3, Edit5, UpDown2, ComboBox2, Edit6,
                                                        Edit7, UpDown3, ComboBox3, Edit8, Button1, Button2})
        c->SetVisible(shown);
}

void TDocumentWindow::RadioGroup1Click(TObject*) {
    // Set while the catch below puts the group back to 分单显示, so the click that SetItemIndex raises
    // does not complete the line again.
    if (modeRestoring_) return;
    // Another mode is a way of leaving the line being entered: it is stored in the shown document and
    // completed first. Refused, the window stays in 分单显示 on the line, the only mode that edits lines.
    if (!CheckBox1->Checked()) {
        try {
            CompleteCurrentLine(LineExit::OtherDocument);
        } catch (...) {
            // The exception still goes on to the caller after the reset, so nothing below runs for
            // the refused mode.
            FlagDuring restoring(modeRestoring_, 1, 0);
            RadioGroup1->SetItemIndex(kOneDocument);
            throw;
        }
    }
    CheckBox1->SetChecked(false);
    const bool summary = Mode() == kAllDocuments;
    ShowRangeControls(summary);
    // The subtotal view has no meaning for the whole list, so its box is disabled there.
    CheckBox1->SetEnabled(!summary);
    const auto locateShownDocument = [this] {
        Query1->Locate("M20", {Variant(Label7->Caption())}, loCaseInsensitive);
    };
    if (summary) {
        // A list marked stale by 增单 or 显示全部 is reread and left on its last row; otherwise the list
        // row follows the shown document number.
        if (documentListStale == 1) {
            ReopenDocumentList();
            Query1->Last();
            documentListStale = 0;
        } else {
            locateShownDocument();
        }
        // The line filter stays: the lines follow the list only through 前单, 后单 or a double click.
        ShowListOpened();
        Focus(documentList);
        return;
    }
    lineGrid->Show();
    Focus(lineGrid);
    // 合并显示 shows every line of the contract, within Edit2 to Edit4 when Edit2 holds a date, and
    // only for reading.
    if (Mode() == kCombined) {
        lineGrid->SetReadOnly(true);
        ShowCombinedLines({Edit2->Text(), Edit4->Text()});
        return;
    }
    // Coming back from 合并显示 the grid is still read-only: the list is moved to the shown document
    // before editing is allowed again.
    if (lineGrid->ReadOnly()) {
        locateShownDocument();
        lineGrid->SetReadOnly(false);
    }
    FilterShownDocument();
    EnableDocumentArrows(true);
}

void TDocumentWindow::ShowCombinedLines(const DateTextRange& range) {
    TTable& lines = Lines();
    ShowLines(ContractLinesFilter(Contract(), rules.kind, range));
    // The shown number becomes the first line's document, or the contract's first number when
    // there are no lines.
    ShowDocumentNumber(lines.IsEmpty() ? "" : lines.FieldByName("M20")->AsString());
    EnableDocumentArrows(false);
}

void TDocumentWindow::CheckBox1Click(TObject*) {
    TDataSource& source = *lineSource;
    typedIntoSubtotal = 0;
    // The view is built while Table1 is writable, then reopened read-only behind the grid's
    // source.
    if (CheckBox1->Checked()) {
        BuildSubtotalView();
        source.SetDataSet(Table1.get());
        Table1->Close();
        Table1->SetReadOnly(true);
        Table1->Open();
    } else {
        Table1->Close();
        source.SetDataSet(&Lines());
    }
}

// Entering the box ends the line being typed, so the view that follows includes it.
void TDocumentWindow::CheckBox1Enter(TObject*) {
    if (!CheckBox1->Checked()) CompleteCurrentLine();
}

void TDocumentWindow::BuildSubtotalView() {
    // A changed line is completed first so the query below reads its stored values.
    if (EnteredLine().Changed()) CompleteLine();
    Table1->Close();
    Table1->SetReadOnly(false);
    Table1->Open();
    // A work table, refilled while the line grid may show it: no line entry.
    const TDataSet::Writes workTable(Table1.get(), TDataSet::Writes::AnyRow);

    TQuery& source = *Query2;
    const std::string columns = std::string("select M1, M8, M2, M3, ") + rules.pieces + ", " +
                                rules.quantity + ", M4, M6, M9, M13, M19 from tavo21 where ";
    // Sorting by M2 groups each item name together, which the subtotal walk relies on.
    if (Mode() == kCombined) {
        const bool ranged = !Edit2->Text().empty();
        source.SetSQL(columns + "M10 = :contract and M18 = :kind" +
                      (ranged ? " and M8 >= :date1 and M8 <= :date2" : "") + " order by M2, M8");
        source.ParamByName("contract").SetAsString(Contract());
        if (ranged) {
            source.ParamByName("date1").SetAsDate(StrToDate(Edit2->Text()));
            source.ParamByName("date2").SetAsDate(StrToDate(Edit4->Text()));
        }
    } else {
        source.SetSQL(columns + "M20 = :document and M18 = :kind order by M2");
        source.ParamByName("document").SetAsString(Label7->Caption());
    }
    source.ParamByName("kind").SetAsInteger(rules.kind);
    source.Open();

    TTable& view = *Table1;
    TWriteBatch batch(view.Database());
    view.EmptyTable();
    long long pieces = 0;
    double quantity = 0;
    double other = 0;
    // Starting from the first row's name keeps a 小计 row from coming before the first group.
    std::string name = source.IsEmpty() ? "" : source.FieldByName("M2")->AsString();
    auto appendSubtotal = [&] {
        view.Append();
        view.FieldByName("M2")->SetAsString("小计");
        view.FieldByName(rules.pieces)->SetAsFloat(static_cast<double>(pieces));
        view.FieldByName(rules.quantity)->SetAsFloat(quantity);
        view.FieldByName("M13")->SetAsFloat(other);
        view.Post();
    };
    // For rows A (3 pieces), A (2), B (5) the view holds A, A, 小计 with 5 pieces, B, 小计 with 5.
    for (source.First(); !source.Eof(); source.Next()) {
        if (source.FieldByName("M2")->AsString() != name) {
            appendSubtotal();
            name = source.FieldByName("M2")->AsString();
            pieces = 0;
            quantity = other = 0;
        }
        view.Append();
        for (const char* column :
             {"M1", "M2", "M3", "M4", "M6", "M8", "M9", "M13", rules.pieces, rules.quantity, "M19"})
            view.FieldByName(column)->SetValue(source.FieldByName(column)->Value());
        view.Post();
        // Each row's pieces are made whole with RoundHalfEven before adding, so the subtotal is a
        // whole count.
        pieces += static_cast<long long>(RoundHalfEven(source.FieldByName(rules.pieces)->AsFloat()));
        quantity += source.FieldByName(rules.quantity)->AsFloat();
        other += source.FieldByName("M13")->AsFloat();
    }
    // The last group's subtotal; with no rows at all the view holds a single 小计 of zeros.
    appendSubtotal();
    source.Close();
}
