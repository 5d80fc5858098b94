// Completing a typed line of a document window from the catalogue of the contract's price list: the
// code lookup, the item's columns, the defaults and numbering, pieces and quantity, the auto-fill fee.
#include "common/edit_password_gate.h"
#include "common/flag_during.h"
#include "common/optional_fields.h"
#include "contracts/change_locks.h"
#include "contracts/document_window.h"
#include "contracts/shared_line_tables.h"

namespace {

const char* const kUnknownCode = "必须输入器材库中已有的编号，如没有可以到器材设置中添加!";
const char* const kBothDirectionsFee = "3";

void ZeroWhenEmpty(TField* field) {
    if (field->IsNull()) field->SetAsFloat(0);
}

} // namespace

// The line a completion started on. The completion writes to no other: once its line has left the view
// (its own post can move it out of the filter), the completion stops, and it never edits an empty view.
class CompletedLine {
public:
    explicit CompletedLine(TDataSet& lines)
        : lines_(lines), row_(lines.State() == dsInsert ? kNewRow : lines.GetBookmark()) {}
    // Puts the line into edit state; false when it is no longer under the cursor.
    bool Edit() {
        if (!Current()) return false;
        lines_.Edit();
        return true;
    }
    // Posts the line and follows it; a line the filter no longer passes is gone.
    void Post() {
        const bool inserting = lines_.State() == dsInsert;
        const int shown = lines_.RecordCount();
        lines_.Post();
        row_ = lines_.RecordCount() == shown + (inserting ? 1 : 0) ? lines_.GetBookmark() : kGone;
    }
    bool Current() const {
        if (row_ == kNewRow) return lines_.State() == dsInsert;
        return row_ != kGone && !lines_.IsEmpty() && lines_.State() != dsInsert && lines_.GetBookmark() == row_;
    }

private:
    static constexpr TBookmark kGone = -1;
    TDataSet& lines_;
    TBookmark row_;
};

void TDocumentWindow::CompleteLine() {
    // A read-only view (合并显示) completes nothing: no line in it was changed.
    if (completing_ || ownWrites > 0 || lineGrid->ReadOnly()) return;
    FlagDuring completing(completing_, 1, 0);
    if (rules.clearsGridEditingFirst) LineTables->gridEditing = 0;
    LineEntry& entered = EnteredLine();
    if (CheckBox1->Checked()) {
        if (typedIntoSubtotal == 1) ShowMessage(rules.subtotalMessage);
        return;
    }
    const int column = lineGrid->SelectedIndex();
    if (column == kNameColumn) RebuildCodeList();
    // Only a value the user changed is completed (Tab or Enter alone changes nothing); without a line
    // there is nothing to complete, and an edit would start an empty one.
    if (entered.Changed() && !Lines().IsEmpty()) {
        CompletedLine line(Lines());
        if (column == kCodeColumn && !Lines().FieldByName("M1")->AsString().empty()) LookUpCode(line);
        // Read again: a found code moved the cursor on to the pieces.
        const int now = lineGrid->SelectedIndex();
        if (line.Current() && (now == kCodeColumn || now == kPiecesColumn || now == kQuantityColumn))
            ConvertAndFillFee(line, now);
    } else if (column == kCodeColumn && movedByKey == 1 && FoundCode()) {
        // Tab from a code the catalogue knows goes on to the pieces, typed or not; nothing is written.
        lineGrid->SetSelectedIndex(kPiecesColumn);
    }
    entered.ClearChange();
}

bool TDocumentWindow::FoundCode() const {
    if (Lines().IsEmpty()) return false;
    const std::string code = Lines().FieldByName("M1")->AsString();
    return !code.empty() && LineTables->Catalogue().Locate("M2", {Variant(code)}, loCaseInsensitive);
}

void TDocumentWindow::RebuildCodeList() {
    TQuery& query = *pickListQuery;
    const std::string name = Lines().IsEmpty() ? "" : Lines().FieldByName("M2")->AsString();
    const std::string listed = query.Active() && !query.IsEmpty() ? query.FieldByName("m1")->AsString() : "";
    if (listed == name) return;
    TStrings& codes = lineGrid->Columns()[kCodeColumn]->PickList;
    codes.Clear();
    query.Close();
    // Only the live codes of the contract's price list: another list's rows would offer its codes again.
    query.SetSQL(std::string("select m1, m2 from tavo where m2 <> '*' and m13 = :list") +
                 (name.empty() ? "" : " and m1 = :name"));
    query.ParamByName("list").SetAsString(PriceListText());
    if (!name.empty()) query.ParamByName("name").SetAsString(name);
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        codes.Add(query.FieldByName("m2")->AsString());
}

void TDocumentWindow::CopyGuarded(const char* to, TField* from) {
    if (editPasswordGate(Locks->editLock, GateKind::FullCheck))
        Lines().FieldByName(to)->SetValue(from->Value());
}

void TDocumentWindow::LookUpCode(CompletedLine& completed) {
    TTable& lines = Lines();
    TTable& catalogue = LineTables->Catalogue();
    auto line = [&](const char* field) { return lines.FieldByName(field); };
    auto item = [&](const char* field) { return catalogue.FieldByName(field); };

    // A new line takes the document date. Boxes that form no date refuse the completion before it writes
    // anything: the line stays as typed, still to be completed, and the way out of it is refused.
    const bool dated = !line("M8")->IsNull();
    const TDateTime date = dated ? TDateTime{} : BoxesDate();

    if (catalogue.Locate("M2", {Variant(line("M1")->AsString())}, loCaseInsensitive)) {
        if (movedByKey == 1) {
            EnteredLine().ClearChange();
            lineGrid->SetSelectedIndex(kPiecesColumn);
        }
        LineTables->gridEditing = 0;
        if (!completed.Edit()) return;
        auto copyItem = [&] {
            line("M1")->SetAsString(item("M2")->AsString());
            line("M2")->SetAsString(item("M1")->AsString());
            line("M3")->SetAsString(item("M3")->AsString());
            line("M4")->SetAsString(item("M4")->AsString());
        };
        // Prices are guarded one by one: a refused password skips only that copy.
        auto copyPrices = [&] {
            CopyGuarded("M6", item("M5"));
            LineTables->gridEditing = 0;
            CopyGuarded("M9", item("M11"));
            LineTables->gridEditing = 0;
        };
        if (rules.pricesBeforeItem) {
            copyPrices();
            copyItem();
        } else {
            copyItem();
            copyPrices();
            movedByKey = 0;
        }
    } else if (rules.unknownCodeMessage) {
        LineTables->gridEditing = 0;
        ShowMessage(kUnknownCode);
    }
    LineTables->gridEditing = 0;

    if (!completed.Edit()) return;
    line(rules.otherQuantity)->SetAsFloat(0);
    line(rules.otherPieces)->SetAsFloat(0);
    line("M18")->SetAsInteger(rules.kind);
    // A stored line keeps its document: only a new line takes the shown one.
    if (Mode() == kOneDocument && lines.State() == dsInsert) NumberNewLine();
    ZeroWhenEmpty(line(rules.quantity));
    if (!dated) line("M8")->SetAsDateTime(date);
    ZeroWhenEmpty(line("M6"));
    completed.Post();
    if (Mode() == kCombined && completed.Current()) Label7->SetCaption(line("M20")->AsString());
}

TDateTime TDocumentWindow::BoxesDate() const {
    TDateTime date;
    if (!lineDate->TryDate(date)) throw EConvertError(lineDate->InvalidDateText());
    return date;
}

void TDocumentWindow::NumberNewLine() {
    TTable& lines = Lines();
    lines.FieldByName("M10")->SetAsString(Contract());
    // The number as shown: a document numbered by hand or by older data keeps its new lines too.
    lines.FieldByName("M20")->SetAsString(Label7->Caption());
    lines.FieldByName("M21")->SetAsInteger(NewLineSequence());
}

int TDocumentWindow::NewLineSequence() const {
    const std::string contract = Contract();
    const std::string shown = Label7->Caption();
    const std::optional<int> n = DocumentSequence(contract, shown);
    if (n && DocumentNumber(contract, *n) == shown) return *n;
    return StoredDocumentSequence(shown, rules.kind).value_or(n.value_or(0));
}

void TDocumentWindow::KeepNewLineInShownDocument() {
    TTable& lines = Lines();
    if (!Visible() || lines.State() != dsInsert) return;
    if (TField* date = lines.FieldByName("M8"); date->IsNull()) date->SetAsDateTime(BoxesDate());
    if (!lines.FieldByName("M20")->AsString().empty()) return;
    lines.FieldByName("M18")->SetAsInteger(rules.kind);
    NumberNewLine();
}

void TDocumentWindow::ConvertAndFillFee(CompletedLine& completed, int column) {
    TTable& lines = Lines();
    TTable& catalogue = LineTables->Catalogue();
    auto line = [&](const char* field) { return lines.FieldByName(field); };
    auto item = [&](const char* field) { return catalogue.FieldByName(field); };

    if (line(rules.pieces)->IsNull()) {
        if (rules.emptyPiecesSkipsConversion || !completed.Edit()) return;
        line(rules.pieces)->SetAsFloat(0);
        completed.Post();
    }
    LineTables->gridEditing = 0;
    if (!completed.Current() || !catalogue.Locate("M2", {Variant(line("M1")->AsString())})) return;

    if (!completed.Edit()) return;
    const auto direction =
        column == kQuantityColumn ? ConversionDirection::QuantityToPieces : ConversionDirection::PiecesToQuantity;
    const auto converted = piecesQuantityConversion(
        direction, rules.conversion, line("M4")->AsString(),
        CatalogueItemFactors(catalogue),
        {OptionalNumber(line(rules.pieces)), OptionalNumber(line(rules.quantity))});
    if (converted) {
        SetOptionalNumber(line(rules.pieces), converted->pieces);
        SetOptionalNumber(line(rules.quantity), converted->quantity);
    } else {
        ShowMessage(kQuantityOutOfRangeMessage);
    }

    if (line("mz")->AsFloat() < 1) {
        const std::string name = line("M2")->AsString();
        const bool found = catalogue.Locate("M1;M12", {Variant(name), Variant(rules.feeMark)}, loCaseInsensitive) ||
                           catalogue.Locate("M1;M12", {Variant(name), Variant(kBothDirectionsFee)}, loCaseInsensitive);
        if (found) {
            const double price = item("M11")->AsFloat();
            line("M9")->SetAsFloat(price);
            line("M13")->SetAsFloat(price * line(rules.quantity)->AsFloat());
            line("M19")->SetAsString(item("M3")->AsString());
        }
    }
    completed.Post();
}
