// Booking a loss or a conversion of the return situation's selected item.
#include "billing/loss_conversion_dialog.h"

#include "billing/return_status_window.h"
#include "common/optional_fields.h"
#include "common/pieces_quantity.h"
#include "contracts/current_contract.h"
#include "contracts/shared_line_tables.h"
#include "platform/sys/numbers.h"
#include "platform/vcl/keys.h"
#include "platform/vcl/layout.h"

// Null until created elsewhere.
TForm35* Form35 = nullptr;
TForm43* Form43 = nullptr;

// A loss keeps its pieces, quantity and amount unsigned (sign 1) and has no zero-amount remark.
// Every loss line keeps 丢失处理 and the catalogue price, and the booked quantity is copied to mds.
// Its 277×210 size is the client area.
const LossConversionRules kLossRules{"丢失处理",   bsDialog,     true,         277,    210, "丢失日期：",
                                     "丢失件数：", "丢失数量：", "丢陪单价：", lkLoss, 1,   "丢失处理",
                                     nullptr,      "mds"};
// A conversion negates its pieces, quantity and amount (sign -1). A line without money becomes
// 退回处理 with price 0, and the booked quantity is copied to mzs. Its 287×248 size is the outer
// window.
const LossConversionRules kConversionRules{
    "折算处理",   bsSizeable,   false,        287, 248,        "折算日期：", "折算件数：",
    "折算数量：", "折算单价：", lkConversion, -1,  "折算处理", "退回处理",   "mzs"};

namespace {

// The item of the return situation's current row.
struct SelectedItem {
    std::string code, name, size, unit;
};

SelectedItem CurrentItem() {
    // Reads Form13's Table3 where its cursor stands, without moving it.
    TTable& rows = *Form13->Table3;
    return {rows.FieldByName("M1")->AsString(), rows.FieldByName("M2")->AsString(),
            rows.FieldByName("M3")->AsString(), rows.FieldByName("M4")->AsString()};
}

// Walks the catalogue data set from its first row to the first row of the code; the cursor stays there
// (or at the end when there is none).
bool FindCatalogueRow(const std::string& code) {
    // A linear scan that leaves the shared catalogue cursor on the match. FillFromCatalogue and
    // BitBtn4Click then read M5 and M11 from that row.
    TTable& catalogue = LineTables->Catalogue();
    for (catalogue.First(); !catalogue.Eof(); catalogue.Next())
        if (catalogue.FieldByName("M2")->AsString() == code) return true;
    return false;
}

// The pieces as typed: 0 when the box holds no whole number.
long long PiecesOf(const TEdit* box) {
    // For example, "abc" and an empty box both count as 0 pieces.
    return StrToIntDef(box->Text(), 0);
}

// Pieces × the factor of the unit's class; nothing for a unit without class or an empty factor.
std::optional<double> QuantityOfPieces(const std::string& unit, long long pieces) {
    // Only the pieces are given, with no quantity, so the conversion yields the quantity.
    const auto line = piecesQuantityConversion(ConversionDirection::PiecesToQuantity, kSheetConversion, unit,
                                               CatalogueItemFactors(LineTables->Catalogue()),
                                               {double(pieces), std::nullopt});
    return line ? line->quantity : std::nullopt;
}

} // namespace

TLossConversionDialog::TLossConversionDialog(TComponent* owner, const LossConversionRules& rules)
    : TForm(owner), rules_(rules) {
    // The form's name follows the kind: Form35 for a loss, Form43 for anything else.
    Name = rules.kind == lkLoss ? "Form35" : "Form43";
    SetCaption(rules.caption);
    SetBorderStyle(rules.border);
    SetPosition(poMainFormCenter);
    Font().SetName("宋体");
    Font().SetSize(9);
    if (rules.clientSize) {
        SetClientWidth(rules.width);
        SetClientHeight(rules.height);
    } else {
        SetWidth(rules.width);
        SetHeight(rules.height);
    }

    Label12 = NewControl<TLabel>(this, this, "Label12", 16, 30, 70, 13, rules.dateLabel);
    // MakeDateRow builds the day, spin, month and year controls, and AssignTo stores them in this
    // form's members.
    const DateRowControls row =
        MakeDateRow(this, this, {86, 26, 50, 45, 35, 21, false}, {"Edit1", "UpDown1", "ComboBox1", "Edit3"});
    row.AssignTo(Edit1, UpDown1, ComboBox1, Edit3);
    BitBtn4 = NewControl<TBitBtn>(this, this, "BitBtn4", 100, 164, 80, 27, "确定");
    Label1 = NewControl<TLabel>(this, this, "Label1", 16, 66, 70, 13, rules.piecesLabel);
    Edit2 = NewControl<TEdit>(this, this, "Edit2", 86, 62, 150, 21);
    Label2 = NewControl<TLabel>(this, this, "Label2", 16, 98, 70, 13, rules.quantityLabel);
    Edit4 = NewControl<TEdit>(this, this, "Edit4", 86, 94, 150, 21);
    Label3 = NewControl<TLabel>(this, this, "Label3", 16, 130, 70, 13, rules.priceLabel);
    Edit5 = NewControl<TEdit>(this, this, "Edit5", 86, 126, 150, 21);
    for (TWinControl* box : std::initializer_list<TWinControl*>{Edit1, ComboBox1, Edit3, Edit2, Edit4, Edit5})
        box->SetColor(clMoneyGreen);
    // Tab order runs from the date boxes to the OK button, then to pieces, quantity and price.
    int order = 0;
    for (TWinControl* control :
         std::initializer_list<TWinControl*>{Edit1, ComboBox1, Edit3, BitBtn4, Edit2, Edit4, Edit5})
        control->SetTabOrder(order++);
    MonthCalendar1 = NewControl<TMonthCalendar>(this, this, "MonthCalendar1", 6, 52, 191, 154);

    calendar = std::make_unique<DateCalendar>(MonthCalendar1);
    DateTripleOptions options;
    options.place = {6, 52};
    options.changeHandling = false;
    // The date row is tied to the calendar, which pops up at 6,52 where MonthCalendar1 is placed.
    lineDate = std::make_unique<DateEntryTriple>(row, *calendar, options);

    OnShow = [this](TObject* s) { FormShow(s); };
    Edit2->OnExit = [this](TObject* s) { Edit2Exit(s); };
    Edit2->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { Edit2KeyDown(s, k, sh); };
    BitBtn4->OnClick = [this](TObject* s) { BitBtn4Click(s); };
}

void TLossConversionDialog::FillFromCatalogue() {
    // An item missing from the catalogue leaves all boxes as they are. Otherwise the quantity box
    // is overwritten only when the pieces convert, and the price always comes from catalogue field
    // M11.
    const long long pieces = PiecesOf(Edit2);
    const SelectedItem item = CurrentItem();
    if (!FindCatalogueRow(item.code)) return;
    if (const auto quantity = QuantityOfPieces(item.unit, pieces)) Edit4->SetText(FloatToStr(*quantity));
    Edit5->SetText(LineTables->Catalogue().FieldByName("M11")->AsString());
}

void TLossConversionDialog::FormShow(TObject*) {
    // The boxes are filled for the pieces already shown before focus goes to the pieces box.
    FillFromCatalogue();
    Edit2->SetFocus();
}

void TLossConversionDialog::Edit2Exit(TObject*) {
    FillFromCatalogue();
}

void TLossConversionDialog::Edit2KeyDown(TObject*, WORD& key, TShiftState) {
    // Only Enter refills the boxes and moves on to the quantity box; other keys pass through.
    if (key != VK_RETURN) return;
    FillFromCatalogue();
    Edit4->SetFocus();
}

void TLossConversionDialog::BitBtn4Click(TObject*) {
    // An empty price becomes 0, so the StrToFloat below has a number to read.
    if (Edit5->Text().empty()) Edit5->SetText("0");
    // Date and price are read before the line is begun: a bad one stops here with nothing written.
    const TDateTime date = StrToDate(lineDate->JoinedText());
    const long long pieces = PiecesOf(Edit2);
    double quantity = 0;
    // A quantity that is not a number is treated as 0.
    if (!TryStrToFloat(Edit4->Text(), quantity)) quantity = 0;

    const SelectedItem item = CurrentItem();
    const bool found = FindCatalogueRow(item.code);
    std::optional<double> rent, price, booked, amount;
    if (found) {
        TTable& catalogue = LineTables->Catalogue();
        rent = OptionalNumber(catalogue.FieldByName("M5"));
        price = OptionalNumber(catalogue.FieldByName("M11"));
        if (const auto fromPieces = QuantityOfPieces(item.unit, pieces)) {
            // The booked quantity is the typed one when nonzero, else the one from the pieces: 10
            // pieces at a factor of 6 give 60. The amount uses the typed quantity: price 2.5 × 60
            // gives 150, and a quantity left at 0 gives 0.
            booked = quantity != 0 ? quantity : *fromPieces;
            amount = StrToFloat(Edit5->Text()) * quantity;
        }
    }
    const int sign = rules_.sign;
    const char* remark = rules_.remark;
    // A line without money is a plain return where the rules name one; its unit price is then 0.
    if (rules_.zeroAmountRemark && amount.value_or(0) == 0) {
        remark = rules_.zeroAmountRemark;
        if (found) price = 0;
    }

    TTable& lines = *Form13->Table2;
    // The row is appended before any field is set. On a failure it is cancelled before the error
    // is rethrown, so Table2 is left without a half-filled line.
    lines.Append();
    try {
        // Only present values are written; an absent one leaves its field empty rather than 0.
        auto put = [&](const char* column, const std::optional<double>& value) {
            if (value) lines.FieldByName(column)->SetAsFloat(*value);
        };
        lines.FieldByName("M1")->SetAsString(item.code);
        lines.FieldByName("M2")->SetAsString(item.name);
        lines.FieldByName("M3")->SetAsString(item.size);
        lines.FieldByName("M4")->SetAsString(item.unit);
        lines.FieldByName("M8")->SetAsDateTime(date);
        // Pieces always carry the sign: 10 pieces converted are booked as -10.
        lines.FieldByName("M11")->SetAsFloat(double(sign * pieces));
        put("M5", booked ? std::optional<double>(sign * *booked) : std::nullopt);
        put("M6", rent);
        put("M9", price);
        put("M13", amount ? std::optional<double>(sign * *amount) : std::nullopt);
        lines.FieldByName("M10")->SetAsString(Current->Number());
        lines.FieldByName("M18")->SetAsInteger(rules_.kind);
        lines.FieldByName("M19")->SetAsString(remark);
        // The copy field (mds or mzs) gets the booked quantity without the sign.
        put(rules_.quantityCopy, booked);
        lines.Post();
    } catch (...) {
        lines.Cancel();
        throw;
    }
    // Form13 refreshes its totals, reruns its BitBtn7 handler and re-applies its filter only after
    // the line is posted.
    Form13->ShowLossAndConversionTotal();
    Form13->BitBtn7Click(BitBtn4);
    Form13->Table3->SetFiltered(Form13->CheckBox1->Checked());
    Close();
}
