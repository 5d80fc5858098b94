// The other-fee dialogs: layout, the remark read back, the type lookup, the quantity from the pieces and
// storing the fee.
#include "contracts/fee_dialog.h"

#include <functional>
#include <utility>

#include "common/flag_during.h"
#include "common/optional_fields.h"
#include "common/pieces_quantity.h"
#include "contracts/contract_details_window.h"
#include "contracts/current_contract.h"
#include "contracts/document_window.h"
#include "contracts/shared_line_tables.h"
#include "platform/sys/datetime.h"
#include "platform/sys/numbers.h"
#include "platform/sys/text.h"
#include "platform/vcl/layout.h"

TForm52* Form52 = nullptr;
TForm37* Form37 = nullptr;

namespace {

const FeeDialogRules kRentOutFeeRules{
    .window = []() -> TDocumentWindow* { return Form18; },
    .types = {"装车费", "运费", "打包带", "袋子费", "清理上油", "其它"},
    .units = {"米", "根", "平米", "个", "台", "块", "吨", "车", "套", "副", "条"},
    .firstUnit = 0,
    .defectReasons = false,
    .sideMark = "1",
    .otherSideMark = "2",
    .quantityTextAsTyped = true,
    .quantityKeyMovesOn = false,
};

const FeeDialogRules kReturnFeeRules{
    .window = []() -> TDocumentWindow* { return Form19; },
    .types = {"修理费", "运费", "卸车费", "调直费", "混交费", "缺补费", "袋子费", "清理上油", "打包带",
              "报废", "堆码费", "进出场费", "其它"},
    .units = {"米", "平米", "个", "块", "吨"},
    .firstUnit = -1,
    .defectReasons = true,
    .sideMark = "2",
    .otherSideMark = "1",
    .quantityTextAsTyped = false,
    .quantityKeyMovesOn = true,
};

const char* const kBothSides = "3";
const char* const kNoAutoFill = "0";

const std::vector<std::string> kDefectReasons = {"缺螺丝", "开焊",       "破损",  "缺档", "弯曲",
                                                 "缺件",   "上油",       "清理",  "打眼", "缺上碗",
                                                 "缺下碗", "缺横杆插板", "缺三角"};

const std::vector<std::string> kHelpText = {
    "1. 装车费等必收费用可勾选“自动填入（必收费用）”，录入单据时会自动填入。",
    "2. 费用数量与该行数量相同时，备注中不再写出数量。",
    "3. 一行有多项费用时，请勾选“另起一行”，每项费用单独成行。",
    "4. 以费用编号录入的行按费用计算，不影响库存和退还情况。",
    "5. 丢失和折损请在退还情况中处理。",
    "6. 类型列表中没有的费用类型可以直接输入。",
};

TTable& Catalogue() {
    return LineTables->Catalogue();
}

TTable& LinesOf(const TDocumentWindow& window) {
    return LineTables->Table(window.rules.lineTable);
}

// Digits are the single-byte "0" to "9" only; a multi-byte character never holds one of these bytes,
// so byte positions in UTF-8 split the remark as positions in GBK bytes do.
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Fills the row being edited and posts it; a value the table refuses leaves the stored row as it was.
void FillAndPost(TTable& table, const std::function<void()>& fill) {
    try {
        fill();
        table.Post();
    } catch (...) {
        table.Cancel();
        throw;
    }
}

// The fee type, with the defect reason after a dash when one is given.
std::string TypeAndReason(const std::string& type, const std::string& reason) {
    return reason.empty() ? type : type + "-" + reason;
}

// A return line's type part "修理费-开焊": the type before the dash and the defect reason after it, when the
// part ends in one of the reasons; otherwise the whole part is the type.
std::pair<std::string, std::string> TypeAndDefectReason(const std::string& typePart) {
    for (const std::string& reason : kDefectReasons) {
        const std::string suffix = "-" + reason;
        if (typePart.size() > suffix.size() && typePart.ends_with(suffix))
            return {typePart.substr(0, typePart.size() - suffix.size()), reason};
    }
    return {typePart, ""};
}

double NumberOrZero(const std::string& text) {
    double value = 0;
    return TryStrToFloat(text, value) ? value : 0;
}

} // namespace

FeeRemarkParts SplitFeeRemark(const std::string& remark) {
    const size_t first = std::find_if(remark.begin(), remark.end(), IsAsciiDigit) - remark.begin();
    if (first == remark.size()) return {remark, std::nullopt, std::nullopt};
    const size_t last = remark.find_last_of("0123456789");
    FeeRemarkParts parts;
    parts.type = remark.substr(0, first);
    if (!parts.type.empty() && parts.type.back() == '|') parts.type.pop_back();
    // As 1-based positions: the unit and quantity come from the remark only past its first character.
    if (last >= 1) {
        parts.unit = remark.substr(last + 1);
        parts.quantity = remark.substr(first, last - first + 1);
    }
    return parts;
}

std::string FeeRemark(const std::string& type, const std::string& reason, double feeQuantity,
                      const std::string& unit, double lineQuantity) {
    std::string remark = TypeAndReason(type, reason);
    if (FloatToStr(feeQuantity) != FloatToStr(lineQuantity)) remark += "|" + FloatToStr(feeQuantity) + unit;
    return remark;
}

TFeeDialog::TFeeDialog(TComponent* owner, const char* name, const FeeDialogRules& dialogRules)
    : TForm(owner), rules(dialogRules) {
    Name = name;
    SetCaption("其它费用");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetClientWidth(330);
    SetClientHeight(rules.defectReasons ? 310 : 280);

    const int labelLeft = 24, boxLeft = 96, boxWidth = 200;
    int top = 16;
    auto row = [&](TLabel*& label, const char* labelName, const char* caption) {
        label = NewControl<TLabel>(this, this, labelName, labelLeft, top + 4, 64, 13, caption);
        const int at = top;
        top += 30;
        return at;
    };
    // Created in the order Tab walks: type, code, unit, pieces, quantity, unit price.
    int at = row(Label1, "Label1", "类型：");
    ComboBox1 = NewControl<TComboBox>(this, this, "ComboBox1", boxLeft, at, boxWidth, 21);
    ComboBox1->Items().Assign(rules.types);
    ComboBox1->SetItemIndex(0);
    at = row(Label2, "Label2", "编号：");
    Edit3 = NewControl<TEdit>(this, this, "Edit3", boxLeft, at, boxWidth, 21);
    at = row(Label3, "Label3", "单位：");
    ComboBox2 = NewControl<TComboBox>(this, this, "ComboBox2", boxLeft, at, boxWidth, 21);
    ComboBox2->Items().Assign(rules.units);
    ComboBox2->SetItemIndex(rules.firstUnit);
    at = row(Label4, "Label4", "件数：");
    Edit2 = NewControl<TEdit>(this, this, "Edit2", boxLeft, at, boxWidth, 21);
    at = row(Label5, "Label5", "数量：");
    Edit4 = NewControl<TEdit>(this, this, "Edit4", boxLeft, at, boxWidth, 21);
    at = row(Label6, "Label6", "单价：");
    Edit1 = NewControl<TEdit>(this, this, "Edit1", boxLeft, at, boxWidth, 21);
    if (rules.defectReasons) {
        at = row(Label7, "Label7", "具体说明：");
        ComboBox3 = NewControl<TComboBox>(this, this, "ComboBox3", boxLeft, at, boxWidth, 21);
        ComboBox3->Items().Assign(kDefectReasons);
    }
    CheckBox1 = NewControl<TCheckBox>(this, this, "CheckBox1", labelLeft, top, 90, 17, "另起一行");
    CheckBox2 = NewControl<TCheckBox>(this, this, "CheckBox2", 130, top, 170, 17, "自动填入（必收费用）");
    top += 30;
    BitBtn4 = NewControl<TBitBtn>(this, this, "BitBtn4", 60, top, 90, 30, "确定");
    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 180, top, 90, 30, "帮   助");

    // Over the boxes, at the top left corner, while it is shown.
    Panel3 = NewControl<TPanel>(this, this, "Panel3", 0, 0, 330, 250);
    Panel3->SetVisible(false);
    Memo1 = NewControl<TMemo>(this, Panel3, "Memo1", 8, 8, 314, 196);
    Memo1->SetReadOnly(true);
    Memo1->Lines().Assign(kHelpText);
    Button3 = NewControl<TButton>(this, Panel3, "Button3", 128, 212, 75, 25, "关闭");

    OnShow = [this](TObject* s) { FormShow(s); };
    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
    Edit4->OnEnter = [this](TObject* s) { Edit4Enter(s); };
    Edit2->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { Edit2KeyDown(s, k, sh); };
    Edit4->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { Edit4KeyDown(s, k, sh); };
    BitBtn4->OnClick = [this](TObject* s) { BitBtn4Click(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
}

// On the empty new row the fee is for the document's line shown just above it (below it when the new row
// comes first); a document of no line but the new row has none.
std::optional<int> TFeeDialog::ItemRow() const {
    const TDocumentWindow& window = *rules.window();
    const TTable& lines = LinesOf(window);
    if (lines.IsEmpty()) return std::nullopt;
    const int at = lines.DisplayIndex();
    if (!window.OnEmptyNewLine()) return at;
    if (lines.DisplayCount() < 2) return std::nullopt;
    return at > 0 ? at - 1 : at + 1;
}

std::string TFeeDialog::ItemText(const char* field) const {
    const std::optional<int> row = ItemRow();
    if (!row) return "";
    const TTable& lines = LinesOf(*rules.window());
    if (*row == lines.DisplayIndex()) return lines.FieldByName(field)->AsString();
    const Variant& value = lines.DisplayValues(*row).at(lines.FieldByName(field)->Index());
    return value.IsText() ? value.Text() : "";
}

void TFeeDialog::OpenForSelectedLine() {
    const std::optional<int> itemRow = ItemRow();
    if (!itemRow) return;
    TDocumentWindow* window = rules.window();
    TTable& lines = LinesOf(*window);
    DialogOf = window;
    openedFor = lines.DisplayBookmark(*itemRow);
    auto line = [&](const char* field) { return lines.FieldByName(field)->AsString(); };
    const FeeRemarkParts parts = SplitFeeRemark(line("M19"));
    const auto [type, reason] =
        ComboBox3 ? TypeAndDefectReason(parts.type) : std::pair<std::string, std::string>{parts.type, ""};
    ComboBox1->SetText(type);
    ComboBox2->SetText(parts.unit.value_or(line("M4")));
    Edit2->SetText(parts.quantity ? "" : line(window->rules.pieces));
    Edit4->SetText(parts.quantity.value_or(line(window->rules.quantity)));
    Edit1->SetText(line("M9"));
    // Only a hidden dialog runs the lookup as it appears; the lookup empties the reason, so it comes after.
    Show();
    if (ComboBox3) ComboBox3->SetText(reason);
}

void TFeeDialog::FormShow(TObject* sender) {
    ComboBox1Change(sender);
}

void TFeeDialog::ComboBox1Change(TObject*) {
    TTable& catalogue = Catalogue();
    const std::string name = ItemText("M2");
    if (catalogue.Locate("M1;M3", {Variant(name), Variant(ComboBox1->Text())}, loCaseInsensitive)) {
        ComboBox2->SetText(catalogue.FieldByName("M4")->AsString());
        Edit1->SetText(FloatToStr(catalogue.FieldByName("M11")->AsFloat()));
        foundFeeCode = catalogue.FieldByName("M2")->AsString();
        Edit3->SetText(foundFeeCode);
        feeRowFound = 1;
        CheckBox1->SetChecked(false);
        const std::string mark = catalogue.FieldByName("M12")->AsString();
        CheckBox2->SetChecked(mark == rules.sideMark || mark == kBothSides);
    } else {
        feeRowFound = 0;
        Edit3->SetText("F" + IntToStr(catalogue.RecordCount()));
        // A new type is made a new line or filled in by itself only when the clerk ticks it for it.
        CheckBox1->SetChecked(false);
        CheckBox2->SetChecked(false);
    }
    if (ComboBox3) ComboBox3->SetText("");
}

void TFeeDialog::Edit4Enter(TObject*) {
    const long long pieces = StrToIntDef(Trim(Edit2->Text()), 0);
    if (pieces <= 0) return;
    TTable& catalogue = Catalogue();
    if (!ItemRow() || !catalogue.Locate("M2", {Variant(ItemText("M1"))})) return;
    const auto converted = piecesQuantityConversion(
        ConversionDirection::PiecesToQuantity, kOtherFeeConversion, ComboBox2->Text(),
        CatalogueItemFactors(catalogue), {double(pieces), std::nullopt});
    if (converted && converted->quantity) Edit4->SetText(FloatToStr(*converted->quantity));
    const double itemPrice = catalogue.FieldByName("M6")->AsFloat();
    if (itemPrice > 0) Edit1->SetText(FloatToStr(itemPrice));
}

void TFeeDialog::Edit2KeyDown(TObject*, WORD& key, TShiftState) {
    if (key == VK_RETURN || key == VK_TAB) Edit4->SetFocus();
}

void TFeeDialog::Edit4KeyDown(TObject*, WORD& key, TShiftState) {
    if (rules.quantityKeyMovesOn && (key == VK_RETURN || key == VK_TAB)) Edit1->SetFocus();
}

void TFeeDialog::BitBtn1Click(TObject*) {
    Panel3->SetLeft(0);
    Panel3->SetTop(0);
    Panel3->SetVisible(true);
    Panel3->BringToFront();
}

void TFeeDialog::Button3Click(TObject*) {
    Panel3->SetVisible(false);
}

// The box sets or clears this side's mark only: the other side's stays as stored.
std::string TFeeDialog::StoredMark(bool rowFound) const {
    const std::string mark = rowFound ? Catalogue().FieldByName("M12")->AsString() : "";
    const bool otherSide = mark == rules.otherSideMark || mark == kBothSides;
    if (!CheckBox2->Checked()) return otherSide ? rules.otherSideMark : kNoAutoFill;
    return otherSide ? kBothSides : rules.sideMark;
}

bool TFeeDialog::CodeTaken(const std::string& code) const {
    return Catalogue().Locate("M2", {Variant(code)}, loCaseInsensitive);
}

void TFeeDialog::BitBtn4Click(TObject*) {
    TDocumentWindow* window = rules.window();
    TTable& lines = LinesOf(*window);
    TTable& catalogue = Catalogue();
    // Nothing to take the fee, or no price list to keep its row: nothing is stored.
    const std::optional<int> itemRow = ItemRow();
    if (!itemRow || catalogue.IsEmpty()) return;
    if (ComboBox1->Text().empty()) {
        ShowMessage("请选择或输入类型！");
        return;
    }
    if (Edit1->Text().empty()) {
        ShowMessage("单价必须输入！");
        return;
    }
    double quantity = 0, pieces = 0;
    if (!Edit4->Text().empty()) {
        quantity = NumberOrZero(Edit4->Text());
        pieces = NumberOrZero(Edit2->Text());
    }
    // On the empty new row the fee is always a line of its own. A fee line taken from the new row, or from a
    // line that lacks a date, is dated as a new line of the document.
    const bool newRow = window->OnEmptyNewLine();
    // A line being typed is left through its owner first: the fee goes to a stored line, never into a
    // half-typed one.
    if (!newRow) window->CompleteCurrentLine();
    const bool ownLine = newRow || CheckBox1->Checked();
    Variant date = lines.FieldByName("M8")->Value();
    if (ownLine && (newRow || date.IsNull())) {
        TDateTime shown;
        if (!window->LineDateOrMessage(shown)) return;
        date = Variant(DateToStr(shown));
    }
    // The dialog's writes are the window's own: they mark no line and complete none. They go to the line
    // the dialog was opened for, or to a new fee line.
    FlagDuring own(window->ownWrites, window->ownWrites + 1);
    const LineEntry::Writing writing(window->EnteredLine(), {openedFor, kNewRow});

    // The fee stays with the line the user chose, found again among its document's lines.
    if (window->RadioGroup1->ItemIndex() == kCombined) window->ShowChosenLineDocument();

    const std::string code = Edit3->Text();
    if ((feeRowFound == 0 || !SameText(code, foundFeeCode)) && CodeTaken(code)) {
        ShowMessage("编号与已有的重复，请重新录入！");
        return;
    }
    // The new row holds nothing typed and goes, as any move drops it; the fee becomes a line of its own
    // beside the line it is for, so no line takes a fee the clerk did not put on it.
    if (newRow) {
        const TBookmark itemLine = lines.DisplayBookmark(*itemRow);
        window->EnteredLine().Drop();
        lines.GotoBookmark(itemLine);
    }
    const std::string name = lines.FieldByName("M2")->AsString();
    StoreFeeRow(name, Form15->Table1->FieldByName("M15")->AsInteger());
    const double price = catalogue.FieldByName("M11")->AsFloat();

    if (ownLine)
        AppendFeeLine(*window, date, pieces, quantity, price);
    else
        WriteIntoLine(*window, quantity, price);
    Close();
}

void TFeeDialog::StoreFeeRow(const std::string& name, int priceList) {
    TTable& catalogue = Catalogue();
    const bool found = feeRowFound == 1 && catalogue.Locate("M2", {Variant(foundFeeCode)}, loCaseInsensitive);
    const std::string mark = StoredMark(found);
    if (found)
        catalogue.Edit();
    else
        catalogue.Append();
    FillAndPost(catalogue, [&] {
        auto set = [&](const char* field, const std::string& text) {
            catalogue.FieldByName(field)->SetAsString(text);
        };
        set("M2", Edit3->Text());
        catalogue.FieldByName("Mz")->SetAsInteger(1);
        set("M11", Edit1->Text()); // a price that is no number stops here
        set("M12", mark);
        set("M13", IntToStr(priceList));
        set("M1", name);
        set("M3", ComboBox1->Text());
        set("M4", ComboBox2->Text());
    });
}

void TFeeDialog::AppendFeeLine(TDocumentWindow& window, const Variant& date, double pieces, double quantity,
                               double price) {
    TTable& lines = LinesOf(window);
    const DocumentRules& side = window.rules;
    const std::string name = lines.FieldByName("M2")->AsString();
    const std::string size = lines.FieldByName("M3")->AsString();
    const std::string reason = ComboBox3 ? ComboBox3->Text() : "";
    // The add guard may refuse the line: the fee row stays stored, the dialog stays open.
    lines.Append();
    auto field = [&](const char* name) { return lines.FieldByName(name); };
    FillAndPost(lines, [&] {
        field("M1")->SetAsString(Edit3->Text());
        field("M8")->SetValue(date);
        field("M2")->SetAsString(name);
        field("M3")->SetAsString(size);
        field(side.pieces)->SetAsFloat(pieces);
        const bool emptyQuantity = rules.quantityTextAsTyped && Edit4->Text().empty();
        if (!emptyQuantity) field(side.quantity)->SetAsFloat(quantity);
        field("M4")->SetAsString(ComboBox2->Text());
        field("M6")->SetAsFloat(0);
        field("M9")->SetAsFloat(price);
        field("M13")->SetAsFloat(price * quantity);
        field("M19")->SetAsString(TypeAndReason(ComboBox1->Text(), reason));
        field("M10")->SetAsString(Current->Number());
        field("M18")->SetAsInteger(side.kind);
        field("mz")->SetAsInteger(1);
        field("M20")->SetAsString(window.Label7->Caption());
        field("M21")->SetAsInteger(window.NewLineSequence());
    });
}

void TFeeDialog::WriteIntoLine(TDocumentWindow& window, double quantity, double price) {
    TTable& lines = LinesOf(window);
    const double lineQuantity = lines.FieldByName(window.rules.quantity)->AsFloat();
    const std::string reason = ComboBox3 ? ComboBox3->Text() : "";
    lines.Edit();
    FillAndPost(lines, [&] {
        lines.FieldByName("M9")->SetAsFloat(price);
        lines.FieldByName("M13")->SetAsFloat(price * quantity);
        lines.FieldByName("M19")->SetAsString(
            FeeRemark(ComboBox1->Text(), reason, quantity, ComboBox2->Text(), lineQuantity));
    });
}

TForm52::TForm52(TComponent* owner) : TFeeDialog(owner, "Form52", kRentOutFeeRules) {}

TForm37::TForm37(TComponent* owner) : TFeeDialog(owner, "Form37", kReturnFeeRules) {}
