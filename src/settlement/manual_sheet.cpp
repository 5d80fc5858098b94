// The manual settlement sheet of the settlement window: lines typed by the user, completed from the
// catalogue and priced as they are typed, totalled into the contract and summarised by item.
#include "settlement/manual_sheet.h"

#include <utility>

#include "billing/rent_summary_window.h"
#include "common/grid_enter_key.h"
#include "common/optional_fields.h"
#include "common/pieces_quantity.h"
#include "contracts/contract_details_window.h"
#include "contracts/current_contract.h"
#include "contracts/shared_line_tables.h"
#include "platform/db/filter.h"
#include "platform/sys/numbers.h"
#include "settlement/settlement_window.h"

namespace {

const char* const kLossMark = "丢";

bool IsEmptyText(TField* field) {
    return field->AsString().empty();
}

void ZeroWhenEmpty(TField* field) {
    if (field->IsNull()) field->SetAsFloat(0);
}

// Leaving these columns prices the line.
bool PricesLine(int column) {
    switch (column) {
    case kSheetOutDate:
    case kSheetReturnDate:
    case kSheetSize:
    case kSheetPieces:
    case kSheetQuantity:
    case kSheetRent:
        return true;
    default:
        return false;
    }
}

} // namespace

double SheetTotal(const TDataSet& sheet) {
    const int amount = sheet.FieldByName("M7")->Index();
    const int compensation = sheet.FieldByName("M12")->Index();
    double total = 0;
    for (int row = 0; row < sheet.DisplayCount(); ++row) {
        const std::vector<Variant>& values = sheet.DisplayValues(row);
        for (int column : {amount, compensation})
            if (!values[column].IsNull()) total += values[column].Number();
    }
    return total;
}

void TForm1::ConnectSheetEvents() {
    // A line the clerk changed is completed however it is left; no button adds a line, the Insert key does.
    LineRules lineRules;
    lineRules.complete = [this](LineExit) { DBGrid3ColExit(this); };
    lineRules.completesOn = kStoringWays;
    lineRules.insertKeyAdds = true;
    DBGrid3->Line().SetRules(std::move(lineRules));
    DBGrid3->OnColExit = [this](TObject* s) { DBGrid3ColExit(s); };
    DBGrid3->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid3KeyDown(s, k, sh); };
    DBGrid3->OnKeyPress = [this](TObject* s, char32_t& k) { DBGrid3KeyPress(s, k); };
    DBGrid3->OnCellClick = [this](TColumn* c) { DBGrid3CellClick(c); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button7->OnClick = [this](TObject* s) { Button7Click(s); };
    Button8->OnClick = [this](TObject* s) { Button8Click(s); };
    RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
}

// Every step stores the line it changed; gridEditing is cleared first, so the code's own edits ask for no
// password. Only a value the user changed is completed: a line left as it was keeps what is stored.
void TForm1::DBGrid3ColExit(TObject*) {
    LineTables->gridEditing = 0;
    if (!DBGrid3->RowChangedByUser()) return;
    DBGrid3->RowCompleted();
    TTable& sheet = LineTables->SheetLines();
    TTable& catalogue = LineTables->Catalogue();
    auto line = [&sheet](const char* field) { return sheet.FieldByName(field); };
    auto item = [&catalogue](const char* field) { return catalogue.FieldByName(field); };
    const int column = DBGrid3->SelectedIndex();

    if (column == kSheetCode && !IsEmptyText(line("M1"))) {
        sheet.Edit();
        line("M10")->SetAsString(Current->Number());
        for (const char* number : {"M5", "M7", "M12"})
            ZeroWhenEmpty(line(number));
        if (line("M8")->IsNull()) line("M8")->SetAsDateTime(Date());
        if (line("M14")->IsNull()) line("M14")->SetAsDateTime(Date() - 1);
        sheet.Post();
        if (catalogue.Locate("M2", {Variant(line("M1")->AsString())}, loCaseInsensitive)) {
            sheet.Edit();
            line("M1")->SetAsString(item("M2")->AsString());
            line("M2")->SetAsString(item("M1")->AsString());
            if (IsEmptyText(line("M3"))) line("M3")->SetAsString(item("M3")->AsString());
            if (IsEmptyText(line("M4"))) line("M4")->SetAsString(item("M4")->AsString());
            if (line("M6")->IsNull()) line("M6")->SetValue(item("M5")->Value());
            sheet.Post();
        }
    }

    // Pieces make the quantity by the item of exactly that code.
    if (column == kSheetPieces && !line("M11")->IsNull() &&
        catalogue.Locate("M2", {Variant(line("M1")->AsString())})) {
        const auto converted = piecesQuantityConversion(
            ConversionDirection::PiecesToQuantity, kSheetConversion, line("M4")->AsString(),
            CatalogueItemFactors(catalogue), {line("M11")->AsFloat(), OptionalNumber(line("M5"))});
        if (converted) {
            sheet.Edit();
            SetOptionalNumber(line("M5"), converted->quantity);
            sheet.Post();
        }
    }

    if (!PricesLine(column)) return;
    for (const char* input : {"M14", "M8", "M5", "M6"})
        if (line(input)->IsNull()) return;
    sheet.Edit();
    if (line("M3")->AsString().find(kLossMark) != std::string::npos) {
        line("M7")->SetAsFloat(0);
        // A loss line without 赔付额 has no compensation total yet.
        if (line("M13")->IsNull())
            line("M12")->Clear();
        else
            line("M12")->SetAsFloat(line("M5")->AsFloat() * line("M13")->AsFloat());
    } else {
        const double days =
            line("M8")->AsDateTime() - line("M14")->AsDateTime() + double(Current->dayAdjustment);
        line("M7")->SetAsFloat(days * line("M5")->AsFloat() * line("M6")->AsFloat());
        line("M12")->SetAsFloat(0);
    }
    sheet.Post();
}

// A new line belongs to the contract whose sheet is shown, whatever column it was typed into: stored
// without one, it would lie where no sheet shows it.
void TForm1::Table3BeforePost(TDataSet*) {
    TField* contract = LineTables->SheetLines().FieldByName("M10");
    if (LineTables->SheetLines().State() == dsInsert && contract->AsString().empty())
        contract->SetAsString(Current->Number());
}

void TForm1::DBGrid3KeyDown(TObject*, WORD& key, TShiftState shift) {
    // The sheet's rule reads neither the key mode nor any flag.
    gridEnterKey(kSheetGridKeys, {}, 0, DBGrid3->SelectedIndex(), key, shift);
    if (Current->contractStampGuard != 0) return;
    Current->contractStampGuard = 1;
    // A stored line under the cursor already carries the shown contract: only a new line takes the stamp,
    // as the line being entered.
    TTable& sheet = LineTables->SheetLines();
    if (sheet.State() == dsBrowse && !sheet.IsEmpty()) return;
    DBGrid3->Line().Open();
    sheet.Edit();
    sheet.FieldByName("M10")->SetAsString(Current->Number());
}

void TForm1::DBGrid3KeyPress(TObject*, char32_t&) {
    if (LineTables->gridEditing == 0) LineTables->gridEditing = 1;
}

void TForm1::DBGrid3CellClick(TColumn*) {
    if (LineTables->gridEditing == 0) LineTables->gridEditing = 1;
}

void TForm1::TotalSheet() {
    // The line being typed is stored and completed as leaving it would, so that the total counts it whole.
    if (DBGrid3->Line().Leave(LineExit::Command) == LineEnd::Refused) Abort();
    Edit2->SetText(MoneyText(SheetTotal(LineTables->SheetLines())));
    TTable& contract = *Form15->Table1;
    contract.Edit();
    contract.FieldByName("M3")->SetAsString(Edit2->Text());
    contract.Post();
}

void TForm1::Button1Click(TObject*) {
    TotalSheet();
}

void TForm1::Button4Click(TObject*) {
    Hide();
    Form22->Table1->Close();
    Form22->openedFromBill = 0;
    Form22->ShowWithChoices();
}

void TForm1::Button7Click(TObject*) {
    Panel3->Show();
}

void TForm1::Button8Click(TObject*) {
    Panel3->Hide();
}

void TForm1::ShowSheet() {
    // The sheet starts at 编号. The column was left when the sheet was saved, so leaving it runs nothing.
    TNotifyEvent columnExit = std::exchange(DBGrid3->OnColExit, nullptr);
    DBGrid3->SetSelectedIndex(0);
    DBGrid3->OnColExit = std::move(columnExit);
    LineTables->SheetLines().SetFilter("m10=" + QuotedStr(Current->Number()));
    Edit2->SetText(Form15->Table1->FieldByName("M3")->AsString());
    Panel1->Show();
    Panel2->Hide();
}

void TForm1::RadioButton1Click(TObject*) {
    ShowSheet();
}

void TForm1::SaveSheetAndHide() {
    // A changed line is stored and completed, a new line nothing was typed into dropped, not stored blank.
    LineTables->CloseLine(SharedTable::Sheet);
    LineTables->gridEditing = 0;
    Hide();
}

void TForm1::FormCloseQuery(TObject*, bool&) {
    if (RadioButton1->Checked()) SaveSheetAndHide();
}
