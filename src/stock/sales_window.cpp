// The sales window: picking and numbering documents, completing their lines, 删除/撤消 and saving on close.
#include "stock/sales_window.h"

#include <algorithm>

#include "common/flag_during.h"
#include "common/grid_enter_key.h"
#include "common/optional_fields.h"
#include "common/pieces_quantity.h"
#include "contracts/shared_line_tables.h"
#include "platform/sys/datetime.h"
#include "platform/sys/numbers.h"
#include "platform/sys/text.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/layout.h"
#include "shell/program_pictures.h"
#include "shell/settings_window.h"
#include "stock/stock_lines.h"

TForm5* Form5 = nullptr;

namespace {
enum : int { kCodeColumn = 0, kPiecesColumn = 4, kQuantityColumn = 5, kPriceColumn = 7 };
const PricedLineFields kPricedFields{"M7", "M4", "M5", "M6"};

const char* const kNumberPrefix = "S000000";
const long long kLastNumber = 999999;

// The number after the last one: its six characters after the "S", plus one, padded to six digits.
// Throws when those characters are not a number.
long long NumberAfter(const std::string& last) {
    return StrToInt(last.substr(std::min<size_t>(1, last.size()), 6)) + 1;
}

std::string NumberText(long long n) {
    const std::string digits = std::to_string(n);
    return std::string(kNumberPrefix).substr(0, 7 - digits.size()) + digits;
}

std::unique_ptr<TTable> OpenTable(const char* name, const char* file) {
    auto table = std::make_unique<TTable>(name, file);
    table->Open();
    return table;
}
} // namespace

TForm5::TForm5(TComponent* owner) : TForm(owner) {
    Name = "Form5";
    SetCaption("销售单据");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetPosition(poMainFormCenter);
    SetClientWidth(731);
    SetClientHeight(401);

    Label1 = NewControl<TLabel>(this, this, "Label1", 16, 16, 64, 13, "单 据 号：");
    Edit1 = NewControl<TEdit>(this, this, "Edit1", 82, 12, 120, 21);
    Edit1->SetEnabled(false);
    Label3 = NewControl<TLabel>(this, this, "Label3", 220, 16, 64, 13, "客户名称：");
    Edit3 = NewControl<TEdit>(this, this, "Edit3", 286, 12, 200, 21);
    Label2 = NewControl<TLabel>(this, this, "Label2", 500, 16, 40, 13, "合计：");
    Label2->Font().SetStyle(fsBold);
    Edit2 = NewControl<TEdit>(this, this, "Edit2", 542, 12, 120, 21);
    Label4 = NewControl<TLabel>(this, this, "Label4", 16, 372, 64, 13, "客户列表：");
    DBLookupComboBox1 = NewControl<TDBLookupComboBox>(this, this, "DBLookupComboBox1", 82, 368, 180, 21);
    DBLookupComboBox1->SetKeyField("M1");
    DBLookupComboBox1->SetListField("M3");
    DBLookupComboBox1->DropDownRows = 30;

    Table3 = OpenTable("Table3", "tavo5.DB");
    Table1 = OpenTable("Table1", "tavo4.DB");
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Table1.get());
    DataSource2 = std::make_unique<TDataSource>("DataSource2");
    DataSource2->SetDataSet(Table3.get());
    DBLookupComboBox1->SetListSource(DataSource2.get());

    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 8, 44, 715, 300);
    const char* const columns[][2] = {{"M7", "编号"},  {"M9", "日期"}, {"M1", "名称"}, {"M2", "规格"},
                                      {"M10", "件数"}, {"M4", "数量"}, {"M3", "单位"}, {"M5", "单价"},
                                      {"M6", "金额"},  {"M11", "备注"}};
    for (const auto& [field, title] : columns) {
        TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
    }
    DBGrid1->Columns()[1]->SetWidth(76); // a whole date
    DBGrid1->Columns()[8]->SetMoney(true);
    DBGrid1->Columns()[6]->PickList.Assign({"M2", "吨", "块", "M", "根", "个"});
    // After the columns: a grid without columns of its own would show every field.
    DBGrid1->SetDataSource(DataSource1.get());

    SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1", 276, 366, 48, 25, "添加");
    SpeedButton2 = NewControl<TSpeedButton>(this, this, "SpeedButton2", 326, 366, 48, 25, "删除");
    SpeedButton3 = NewControl<TSpeedButton>(this, this, "SpeedButton3", 376, 366, 48, 25, "插入");
    SpeedButton5 = NewControl<TSpeedButton>(this, this, "SpeedButton5", 426, 366, 48, 25, "撤消");
    SpeedButton4 = NewControl<TSpeedButton>(this, this, "SpeedButton4", 476, 366, 48, 25, "帮助");
    BitBtn3 = NewControl<TBitBtn>(this, this, "BitBtn3", 676, 8, 48, 25, "增加");
    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 532, 352, 64, 22, "打印预览");
    BitBtn2 = NewControl<TBitBtn>(this, this, "BitBtn2", 532, 376, 64, 22, "打   印");
    BitBtn5 = NewControl<TBitBtn>(this, this, "BitBtn5", 600, 352, 64, 22, "生成EXCEL");
    BitBtn4 = NewControl<TBitBtn>(this, this, "BitBtn4", 668, 356, 56, 38);
    BitBtn4->SetGlyph(ProgramPicture("button_close.png"));
    BitBtn4->ClosesWindow = true;

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 140, 120, 450, 130);
    Panel1->SetVisible(false);
    Label5 = NewControl<TLabel>(this, Panel1, "Label5", 16, 16, 418, 13,
                                "输入编号按Tab或Enter键可调出器材设置中的相应内容。");
    Label6 = NewControl<TLabel>(this, Panel1, "Label6", 16, 40, 418, 13,
                                "系统设置中可更改按键设置，决定按 Enter键后是跳入下一列还是跳入");
    Label7 = NewControl<TLabel>(this, Panel1, "Label7", 16, 58, 418, 13, "下一行。");
    Button4 = NewControl<TButton>(this, Panel1, "Button4", (450 - 75) / 2, 92, 75, 25, "关闭");

    DBLookupComboBox1->OnCloseUp = [this](TObject* sender) { DBLookupComboBox1CloseUp(sender); };
    DBGrid1->OnColExit = [this](TObject* sender) { DBGrid1ColExit(sender); };
    DBGrid1->OnExit = [this](TObject*) { FinishTypedLine(); };
    Table1->BeforePost = [this](TDataSet* d) { Table1BeforePost(d); };
    DBGrid1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid1KeyDown(s, k, sh); };
    BitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };
    BitBtn2->OnClick = [this](TObject* sender) { BitBtn2Click(sender); };
    BitBtn3->OnClick = [this](TObject* sender) { BitBtn3Click(sender); };
    BitBtn4->OnClick = [this](TObject* sender) { BitBtn4Click(sender); };
    BitBtn5->OnClick = [this](TObject* sender) { BitBtn5Click(sender); };
    OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    OnShow = [this](TObject*) { DBGrid1->ForgetEnteredCell(); };
    SpeedButton1->OnClick = [this](TObject* sender) { SpeedButton1Click(sender); };
    SpeedButton2->OnClick = [this](TObject* sender) { SpeedButton2Click(sender); };
    SpeedButton3->OnClick = [this](TObject* sender) { SpeedButton3Click(sender); };
    SpeedButton5->OnClick = [this](TObject* sender) { SpeedButton5Click(sender); };
    SpeedButton4->OnClick = [this](TObject* sender) { SpeedButton4Click(sender); };
    Button4->OnClick = [this](TObject* sender) { Button4Click(sender); };
    // A line the user changed is completed as leaving its column would complete it, however it is left;
    // one added and emptied again goes. Insert is 插入.
    LineRules lineRules;
    lineRules.complete = [this](LineExit) {
        if (DBGrid1->RowChangedByUser()) CompleteLine(true);
    };
    lineRules.completesOn = kStoringWays;
    lineRules.insertButton = SpeedButton3;
    lineRules.holdsNothing = [this] { return NewLineHoldsNothing(*DBGrid1); };
    DBGrid1->Line().SetRules(std::move(lineRules));
}

// A line typed into is stored and completed as leaving its column would; one added and left empty goes.
// Also as the grid loses the focus: before another document is picked or added, while the header under the
// cursor is still the shown one.
void TForm5::FinishTypedLine() {
    DBGrid1->Line().Leave(LineExit::OtherDocument);
}

void TForm5::ShowLinesOf(const std::string& number) {
    FilterToDocument(*Table1, number);
    Table1->First();
}

void TForm5::DBLookupComboBox1CloseUp(TObject*) {
    if (Table3->IsEmpty()) return;
    deletedLine = 0;
    salesDocumentShown = 2;
    Edit1->SetText(Table3->FieldByName("M1")->AsString());
    Edit3->SetText(Table3->FieldByName("M3")->AsString());
    Edit2->SetText(Table3->FieldByName("M2")->AsString());
    ShowLinesOf(Edit1->Text());
}

void TForm5::DBGrid1ColExit(TObject*) {
    LineTables->gridEditing = 0;
    CompleteLine(false);
}

// A new line belongs to the shown document, so that a move's post keeps it in view (for its completion,
// or for 删除 to mark it); one without a code has nothing to complete.
void TForm5::Table1BeforePost(TDataSet*) {
    TTable& lines = *Table1;
    if (lines.State() != dsInsert || !lines.FieldByName("M8")->AsString().empty()) return;
    if (lines.FieldByName("M7")->AsString().empty()) DBGrid1->RowCompleted();
    lines.FieldByName("M8")->SetAsString(Edit1->Text());
}

void TForm5::CompleteLine(bool leavingLine) {
    if (completingLine_) return;
    // Nothing typed and no line: an edit would start one.
    if (Table1->IsEmpty() && Table1->State() == dsBrowse) return;
    FlagDuring completing(completingLine_, 1);
    // A new line whose typing was all taken back holds nothing to complete or store: leaving it drops it.
    if (NewLineHoldsNothing(*DBGrid1)) return;
    // Only a value the user changed is completed: a line left as it was keeps what is stored.
    if (!DBGrid1->RowChangedByUser()) {
        const CodeColumnExit exit{kCodeColumn, kPiecesColumn, "M7", &kPricedFields};
        if (LeaveUntouchedCode(*DBGrid1, *Table1, LineTables->Catalogue(), exit))
            RecomputeTotal(TotalRule::PositiveAmounts);
        return;
    }
    if (DBGrid1->SelectedIndex() == kCodeColumn) LookUpCode(!leavingLine);
    // Read again: a found code has moved the cursor on to the pieces.
    const int column = DBGrid1->SelectedIndex();
    if (column == kCodeColumn || column == kPiecesColumn || column == kQuantityColumn) {
        try {
            ConvertLine(column == kQuantityColumn);
        } catch (const std::exception&) { // the line keeps what was set; the user goes on typing
        }
    } else if (column == kPriceColumn) {
        PriceLine();
    }
    DBGrid1->RowCompleted();
}

void TForm5::LookUpCode(bool toPieces) {
    TTable& lines = *Table1;
    auto line = [&](const char* field) { return lines.FieldByName(field); };
    lines.Edit();
    const std::string code = line("M7")->AsString();
    if (!code.empty()) {
        TTable& catalogue = LineTables->Catalogue();
        if (WalkToItem(catalogue, code, true)) {
            auto item = [&](const char* field) { return catalogue.FieldByName(field); };
            line("M7")->SetAsString(item("M2")->AsString());
            line("M1")->SetAsString(item("M1")->AsString());
            line("M2")->SetAsString(item("M3")->AsString());
            if (TakesCataloguePrice(*line("M5"), *item("M11")))
                SetOptionalNumber(line("M5"), OptionalNumber(item("M11")));
            line("M3")->SetAsString(item("M4")->AsString());
            if (toPieces) DBGrid1->SetSelectedIndex(kPiecesColumn);
        }
        line("M9")->SetAsDateTime(Date());
        line("M8")->SetAsString(Edit1->Text());
    }
    lines.Post();
}

void TForm5::ConvertLine(bool fromQuantity) {
    TTable& lines = *Table1;
    TTable& catalogue = LineTables->Catalogue();
    auto line = [&](const char* field) { return lines.FieldByName(field); };
    if (!WalkToItem(catalogue, line("M7")->AsString(), false)) return;

    lines.Edit();
    const auto converted = piecesQuantityConversion(
        fromQuantity ? ConversionDirection::QuantityToPieces : ConversionDirection::PiecesToQuantity,
        kStockEntryConversion, line("M3")->AsString(),
        CatalogueItemFactors(catalogue),
        {OptionalNumber(line("M10")), OptionalNumber(line("M4"))});
    if (converted) {
        SetOptionalNumber(line("M10"), converted->pieces);
        SetOptionalNumber(line("M4"), converted->quantity);
    }
    SetRoundedAmount(lines, kPricedFields);
    lines.Post();
    RecomputeTotal(TotalRule::PositiveAmounts);
}

void TForm5::PriceLine() {
    if (StoreExactAmount(*Table1, "M4", "M5", "M6")) RecomputeTotal(TotalRule::AllAmounts);
}

void TForm5::RecomputeTotal(TotalRule rule) {
    const double sum = SumOfAmounts(*Table1, "M6", rule == TotalRule::PositiveAmounts);
    Edit2->SetText(MoneyText(sum));
    Table3->Edit();
    Table3->FieldByName("M2")->SetAsString(Edit2->Text());
    Table3->Post();
    recomputedBy_ = rule;
}

void TForm5::BitBtn3Click(TObject*) {
    // A number that cannot follow leaves the document shown as it is, typed name included, and the
    // header cursor on it: closing stores the boxes into the header under the cursor.
    const TBookmark shown = Table3->IsEmpty() ? 0 : Table3->GetBookmark();
    Table3->Last();
    const std::string last = Table3->IsEmpty() ? kNumberPrefix : Table3->FieldByName("M1")->AsString();
    if (shown != 0) Table3->GotoBookmark(shown);
    const long long n = NumberAfter(last);
    if (n > kLastNumber) {
        ShowMessage("单据号已用到S999999，不能再增加单据。");
        return;
    }
    deletedLine = 0;
    Edit3->SetText("");
    const std::string number = NumberText(n);
    const std::string customer = "新客户" + number;
    Table3->Append();
    Table3->FieldByName("M1")->SetAsString(number);
    Table3->FieldByName("M2")->SetAsString("0.00");
    Table3->FieldByName("M3")->SetAsString(customer);
    Table3->Post();
    Edit1->SetText(number);
    Edit3->SetText(customer);
    Edit2->SetText("");
    ShowLinesOf(number);
}

void TForm5::DBGrid1KeyDown(TObject*, WORD& key, TShiftState shift) {
    gridEnterKey(kSalesGridKeys, {}, Form16->RadioGroup1->ItemIndex(), DBGrid1->SelectedIndex(), key, shift);
}

void TForm5::SpeedButton1Click(TObject*) {
    AppendLineForTyping(*DBGrid1, *Table1); // as in the document windows
}

void TForm5::SpeedButton3Click(TObject*) {
    if (DBGrid1->Line().Leave(LineExit::Command) == LineEnd::Refused) return;
    Table1->Insert();
}

void TForm5::SpeedButton2Click(TObject*) {
    TTable& lines = *Table1;
    // The line is deleted as it stands: nothing of it is completed or asked about any more, and the cell
    // the user was in goes with it. A typed new line is stored, so that it has a row to mark; an untouched
    // one just goes. The text still in the cell's editor is part of the line as it stands.
    try {
        lines.UpdateRecord();
    } catch (const EAbort&) {
        return;
    }
    DBGrid1->RowCompleted();
    DBGrid1->ForgetEnteredCell();
    const LineEnd end = DBGrid1->Line().Leave(LineExit::Command);
    if (end == LineEnd::Refused || end == LineEnd::Dropped || lines.IsEmpty()) return;
    deletedLine = lines.GetBookmark();
    const LineEntry::Writing writing(DBGrid1->Line(), {deletedLine});
    lines.Edit();
    lines.FieldByName("M8")->SetAsString("*");
    lines.Post();
    recomputedBy_.reset(); // the total still counts the deleted line until a change computes it again
}

void TForm5::SpeedButton5Click(TObject*) {
    TTable& lines = *Table1;
    // The line being entered is taken back first, as it stands. A total computed without the deleted
    // line is computed again once the line is back.
    DBGrid1->Line().Drop();
    if (deletedLine == 0) return;
    const std::optional<TotalRule> recomputed = recomputedBy_;
    const LineEntry::Writing writing(DBGrid1->Line(), {deletedLine});
    lines.SetFiltered(false);
    lines.GotoBookmark(deletedLine);
    lines.Edit();
    lines.FieldByName("M8")->SetAsString(Edit1->Text());
    lines.Post();
    lines.SetFiltered(true);
    lines.GotoBookmark(deletedLine);
    deletedLine = 0;
    if (recomputed) RecomputeTotal(*recomputed);
}

void TForm5::SaveHeader() {
    // Without a header the boxes belong to no document: an edit would create one from them.
    if (!Table3->IsEmpty()) {
        Table3->Edit();
        Table3->FieldByName("M3")->SetAsString(Edit3->Text());
        Table3->FieldByName("M1")->SetAsString(Edit1->Text());
        Table3->FieldByName("M2")->SetAsString(Edit2->Text().empty() ? "0.00" : Edit2->Text());
        Table3->Post();
    }
}

void TForm5::BitBtn4Click(TObject*) {
    Close();
}

// The line being entered is left through its owner, what was refused dropped; then the header's boxes.
void TForm5::FormCloseQuery(TObject*, bool&) {
    LeaveLinesOnClose(*this);
    SaveHeader();
}

void TForm5::SpeedButton4Click(TObject*) {
    Panel1->SetVisible(true);
}

void TForm5::Button4Click(TObject*) {
    Panel1->SetVisible(false);
}
