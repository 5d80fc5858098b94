// The stock registers' grid: catalogue lookup, conversion, amount and total as a column is left.
#include "stock/stock_register_grid.h"

#include "common/flag_during.h"
#include "common/grid_enter_key.h"
#include "common/optional_fields.h"
#include "contracts/shared_line_tables.h"
#include "platform/sys/datetime.h"
#include "platform/sys/numbers.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/layout.h"
#include "shell/settings_window.h"
#include "stock/stock_lines.h"

namespace {
enum : int { kCodeColumn = 0, kPiecesColumn = 4, kQuantityColumn = 5, kPriceColumn = 7 };
const PricedLineFields kPricedFields{"Bh", "Sl", "Dj", "Jr"};
} // namespace

StockRegisterForm::StockRegisterForm(TComponent* owner, const StockRegisterLayout& layout)
    : TForm(owner), layout_(layout) {
    Name = layout.name;
    SetCaption(layout.caption);
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(layout.position);
    SetClientWidth(layout.width);
    SetClientHeight(layout.height);

    Table1 = std::make_unique<TTable>("Table1", layout.file);
    Table1->Open();
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Table1.get());

    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 8, 8, layout.width - 16, layout.height - 60);
    const char* const items[][2] = {{"Bh", "编号"}, {"Rq", layout.dateTitle}, {"Mc", "名称"}, {"Gg", "规格"},
                                    {"Js", "件数"}, {"Sl", "数量"},           {"Dw", "单位"}};
    for (const auto& [field, title] : items) {
        TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
    }
    auto add = [&](const char* field, const char* title) {
        TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
        return column;
    };
    if (layout.priced) {
        add("Dj", "单价");
        add("Jr", "金额")->SetMoney(true);
    } else {
        add("Lx", "盘点类型")->PickList.Assign({"盘亏", "盘盈"});
    }
    add("Bz", "备注");
    DBGrid1->Columns()[0]->SetColor(clInfoBk);
    DBGrid1->Columns()[1]->SetWidth(76); // a whole date
    DBGrid1->SetDataSource(DataSource1.get());

    const int bottom = layout.height - 40;
    SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1", 8, bottom, 60, 25, "添加");
    SpeedButton2 = NewControl<TSpeedButton>(this, this, "SpeedButton2", 72, bottom, 60, 25, "删除");
    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", layout.width - 90, bottom, 80, 28, "关    闭");
    if (layout.priced) {
        Label1 = NewControl<TLabel>(this, this, "Label1", 300, bottom + 6, 40, 13, "合计：");
        Edit2 = NewControl<TEdit>(this, this, "Edit2", 342, bottom + 2, 140, 21);
    }

    DBGrid1->OnColExit = [this](TObject* sender) { DBGrid1ColExit(sender); };
    DBGrid1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid1KeyDown(s, k, sh); };
    SpeedButton1->OnClick = [this](TObject* sender) { SpeedButton1Click(sender); };
    SpeedButton2->OnClick = [this](TObject* sender) { SpeedButton2Click(sender); };
    BitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };
    OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    OnShow = [this](TObject*) { DBGrid1->ForgetEnteredCell(); };
    // A line the user changed is completed as leaving its column would, however it is left; closing
    // completes the line as leaving its column does (the price question comes once more only for a code
    // cell the user was in during this opening). A line added and emptied again goes; Insert is 添加.
    LineRules lineRules;
    lineRules.complete = [this](LineExit way) {
        if (way == LineExit::Close)
            DBGrid1ColExit(this);
        else if (DBGrid1->RowChangedByUser())
            CompleteLine(true);
    };
    lineRules.completesOn = kStoringWays;
    lineRules.insertButton = SpeedButton1;
    lineRules.holdsNothing = [this] { return NewLineHoldsNothing(*DBGrid1); };
    DBGrid1->Line().SetRules(std::move(lineRules));
}

void StockRegisterForm::DBGrid1ColExit(TObject*) {
    CompleteLine(false);
}

void StockRegisterForm::CompleteLine(bool leavingLine) {
    // Moving the cursor on to the pieces leaves the column once more: that exit completes nothing.
    if (completingLine_) return;
    FlagDuring completing(completingLine_, 1);
    // Only a value the user changed is completed: a line left as it was keeps what is stored.
    if (!DBGrid1->RowChangedByUser()) {
        const CodeColumnExit exit{kCodeColumn, kPiecesColumn, "Bh",
                                  layout_.priced ? &kPricedFields : nullptr};
        if (LeaveUntouchedCode(*DBGrid1, *Table1, LineTables->Catalogue(), exit))
            RecomputeTotal(TotalRule::PositiveAmounts);
        return;
    }
    if (DBGrid1->SelectedIndex() == kCodeColumn) {
        try {
            LookUpCode(!leavingLine);
        } catch (const std::exception&) { // the line keeps what was set; the user goes on typing
        }
    }
    // Read again: a found code has moved the cursor on to the pieces.
    const int column = DBGrid1->SelectedIndex();
    if (column == kCodeColumn || column == kPiecesColumn || column == kQuantityColumn) {
        try {
            ConvertLine(column == kQuantityColumn);
        } catch (const std::exception&) {
        }
    } else if (column == kPriceColumn && layout_.priced) {
        PriceLine();
    }
    DBGrid1->RowCompleted();
}

void StockRegisterForm::LookUpCode(bool toPieces) {
    TTable& lines = *Table1;
    auto line = [&](const char* field) { return lines.FieldByName(field); };
    const std::string code = line("Bh")->AsString();
    if (code.empty()) return;
    TTable& catalogue = LineTables->Catalogue();
    auto item = [&](const char* field) { return catalogue.FieldByName(field); };
    if (!WalkToItem(catalogue, code, true)) return;
    lines.Edit();
    line("Bh")->SetAsString(item("M2")->AsString());
    line("Mc")->SetAsString(item("M1")->AsString());
    line("Gg")->SetAsString(item("M3")->AsString());
    if (layout_.priced && TakesCataloguePrice(*line("Dj"), *item("M11")))
        SetOptionalNumber(line("Dj"), OptionalNumber(item("M11")));
    line("Dw")->SetAsString(item("M4")->AsString());
    if (!layout_.priced && line("Lx")->AsString().empty()) line("Lx")->SetAsString("盘亏");
    if (toPieces) DBGrid1->SetSelectedIndex(kPiecesColumn);
    line("Rq")->SetAsDateTime(Date());
    lines.Post();
}

void StockRegisterForm::ConvertLine(bool fromQuantity) {
    TTable& lines = *Table1;
    TTable& catalogue = LineTables->Catalogue();
    auto line = [&](const char* field) { return lines.FieldByName(field); };
    if (!WalkToItem(catalogue, line("Bh")->AsString(), false)) return;

    lines.Edit();
    const auto converted = piecesQuantityConversion(
        fromQuantity ? ConversionDirection::QuantityToPieces : ConversionDirection::PiecesToQuantity,
        *layout_.conversion, line("Dw")->AsString(),
        CatalogueItemFactors(catalogue),
        {OptionalNumber(line("Js")), OptionalNumber(line("Sl"))});
    if (converted) {
        SetOptionalNumber(line("Js"), converted->pieces);
        SetOptionalNumber(line("Sl"), converted->quantity);
    }
    if (layout_.priced) SetRoundedAmount(lines, kPricedFields);
    lines.Post();
    if (layout_.priced) RecomputeTotal(TotalRule::PositiveAmounts);
}

void StockRegisterForm::PriceLine() {
    if (StoreExactAmount(*Table1, "Sl", "Dj", "Jr")) RecomputeTotal(TotalRule::AllAmounts);
}

void StockRegisterForm::RecomputeTotal(TotalRule rule) {
    const double sum = SumOfAmounts(*Table1, "Jr", rule == TotalRule::PositiveAmounts);
    Edit2->SetText(FormatFloat("#,##0.00", sum + 0.000001));
}

void StockRegisterForm::DBGrid1KeyDown(TObject*, WORD& key, TShiftState shift) {
    gridEnterKey(kStockRegisterGridKeys, {}, Form16->RadioGroup1->ItemIndex(), DBGrid1->SelectedIndex(), key,
                 shift);
}

void StockRegisterForm::SpeedButton1Click(TObject*) {
    AppendLineForTyping(*DBGrid1, *Table1);
}

void StockRegisterForm::SpeedButton2Click(TObject*) {
    if (Table1->IsEmpty()) return; // no line: nothing to delete
    DBGrid1->Line().Leave(LineExit::CtrlDelete);
}

void StockRegisterForm::BitBtn1Click(TObject*) {
    Close();
}

// A pending edit is stored and completed; a line added and left empty goes, and so does one refused.
void StockRegisterForm::FormCloseQuery(TObject*, bool&) {
    if (Table1->IsEmpty() && Table1->State() == dsBrowse) return;
    LeaveLinesOnClose(*this);
}
