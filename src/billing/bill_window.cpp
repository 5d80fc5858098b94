// The settlement bill window: header with commands and options, the three statement grids, the footer
// with the receivable's formula, and the help panel.
#include "billing/bill_window.h"

#include <span>
#include <string_view>

#include "common/alternate_row_colours.h"
#include "common/flag_during.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_rules.h"
#include "platform/vcl/layout.h"

// Null until the window is created elsewhere.
TForm11* Form11 = nullptr;
int byNameReapply = 0;

namespace {

// A column as a grid is built with it. ListByName and RestoreCodeColumns work by position in these
// lists, so their order matters.
struct GridColumn {
    const char* field;
    const char* title;
    int width; // 0: the grid's default
};

// The deduction grid has 14 columns. M3 at index 1 and M11 at index 6 are the ones the by-name
// view removes and restores.
const GridColumn kDeductionColumns[] = {{"M2", "名称", 62},      {"M3", "规格", 62},      {"M18", "类别", 28},
                                        {"M8", "发生日期", 63},  {"M14", "结算日期", 63}, {"M16", "天数", 43},
                                        {"M11", "件数", 50},     {"M5", "数量", 50},      {"M4", "单位", 30},
                                        {"M6", "日租金", 49},    {"M7", "租金", 133},     {"M9", "单价", 50},
                                        {"M13", "其它应收", 51}, {"M19", "备注", 151}};
// The cumulative grid has 15 columns. M3 at index 1 and M17 at index 3 are the ones the by-name
// view removes and restores.
const GridColumn kCumulativeColumns[] = {
    {"M2", "名称", 77},  {"M3", "规格", 58},      {"M18", "类别", 28},    {"M17", "件数", 30},
    {"M5", "数量", 50},  {"M4", "单位", 27},      {"M8", "发生日期", 63}, {"M14", "截止日期", 62},
    {"M16", "天数", 39}, {"M11", "在租数量", 56}, {"M6", "日租金", 49},   {"M7", "租金", 113},
    {"M9", "单价", 50},  {"M13", "其它应收", 51}, {"M19", "备注", 158}};
// For the straight grid, FormShow retitles the columns at indexes 3 and 4 to suit rent-in
// contracts. M15 has width 0, so it keeps the grid's default.
const GridColumn kStraightColumns[] = {
    {"M2", "名称", 77},      {"M3", "规格", 58},      {"M4", "单位", 27},   {"M8", "出库日期", 63},
    {"M17", "数量", 50},     {"M14", "退库日期", 62}, {"M5", "数量", 57},   {"M15", "截至日期", 0},
    {"M11", "在用数量", 56}, {"M16", "天数", 39},     {"M6", "日租金", 50}, {"M7", "租金", 110},
    {"M9", "单价", 50},      {"M13", "其它应收", 51}, {"M19", "备注", 115}};

// A column of the grid as its list gives it.
void SetUpColumn(TColumn* column, const GridColumn& c) {
    column->SetFieldName(c.field);
    column->Title.SetCaption(c.title);
    column->Title.SetColor(clInfoBk);
    if (c.width) column->SetWidth(c.width);
    // Only the unit column M4 gets a pick list of units to choose from.
    if (std::string(c.field) == "M4") column->PickList.Assign({"M2", "吨", "块", "M", "根", "个"});
}

TDBGrid* MakeGrid(TForm11* form, const char* name, std::span<const GridColumn> columns) {
    // All three grids are built at the same place and fill the client area between the panels, so
    // which one is seen depends on visibility and z-order.
    TDBGrid* grid = NewControl<TDBGrid>(form, form, name, 0, 89, 1024, 400);
    grid->SetAlign(alClient);
    for (const GridColumn& c : columns)
        SetUpColumn(grid->Columns().Add(), c);
    // All three grids show DataSource1, which is Query1's rows.
    grid->SetDataSource(form->DataSource1.get());
    // CheckBox9 is read on every cell draw, so ticking 增强色 changes the colours at the next
    // repaint.
    grid->OnDrawColumnCell = [form, grid](TObject*, const TRect& rect, int dataCol, TColumn* column,
                                          TGridDrawState state) {
        alternateRowColours(*grid, rect, dataCol, column, state, form->CheckBox9->Checked());
    };
    return grid;
}

struct HelpLine {
    const char* name;
    const char* text;
    bool red;
};

// The 15 lines stack 20 pixels apart from top 12, so the last one sits at 292, above the close
// button at 306. Red marks the lines about special cases; Label21 is shown only for the straight
// listing.
const HelpLine kHelpLines[] = {
    {"Label9", "    日期算法不同计算出来的天数也不同。在完全退清情况下只算头", false},
    {"Label1", "或尾结果一样。为避免重复，出库、退库或丢失需处理与前面重叠的", false},
    {"Label2", "天数。如果选择\"仅按名称\"，则只按名称进行计算，规格被忽略，不", false},
    {"Label4", "再显示，相同名称同一天内的数量将被合并。再次点击可取消选择。", false},
    {"Label23", "如有特殊需要日租金前后录入不一致，累计算法和倒扣算法计算结", true},
    {"Label24", "果将会不同，应以倒扣为准。日租金和计量单位前后不一致也会使累计", true},
    {"Label25", "算法按名称和按规格计算结果不同。正常情况累计和倒扣计算结果一致。", true},
    {"Label13", "    生成Excle1需要完整安装Ecxcle，生成Excle2生成的Excle文件是", false},
    {"Label14", "通用格式，不依赖已安装的Excel，可以被任意版本Excle打开。2007以", false},
    {"Label17", "以上版本如果提示是否打开，点击\"是\"即可，然后可以另存为xlsx格式。", false},
    {"Label19", "如果备注打印超出边界，可在杂费处理时勾选\"另起一行\"或以录入", false},
    {"Label20", "杂费编号的形式另起一行录入，也可以生成Excel后重新排版打印。", false},
    {"Label15", "    倒扣算法中勾选日期排序，可按发生日期排序，再次点击仍按名称", false},
    {"Label16", "规格排序。", false},
    {"Label21", "启用最低天数或按月计算租金需要使用自动直列算法", true},
};

} // namespace

// A column the listing by name took away comes back as the grid was built, its width included.
void TForm11::RestoreColumn(TDBGrid* grid, int index, const char* field) {
    // DBGrid1 takes its definition from the deduction list and any other grid from the cumulative
    // list. Each list has one entry per field, so one column is inserted.
    for (const GridColumn& c :
         grid == DBGrid1 ? std::span<const GridColumn>(kDeductionColumns) : kCumulativeColumns)
        if (std::string_view(c.field) == field) SetUpColumn(grid->Columns().Insert(index), c);
}

TForm11::TForm11(TComponent* owner) : TForm(owner) {
    Name = "Form11";
    SetCaption("结算帐单");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetColor(clSkyBlue);
    Font().SetName("宋体");
    Font().SetSize(9); // 12 pixels
    // These bounds suit a 1024×768 screen; FormShow resizes the window to the actual screen each
    // time it is shown.
    SetBounds(0, 126, 1024, 610);

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 0, 0, 1024, 89);
    Panel1->SetAlign(alTop);
    Label6 = NewControl<TLabel>(this, Panel1, "Label6", 8, 14, 64, 13, "客户名称：");
    Edit5 = NewControl<TEdit>(this, Panel1, "Edit5", 72, 10, 150, 21);
    Edit5->TabStop = false;
    Label7 = NewControl<TLabel>(this, Panel1, "Label7", 8, 48, 64, 13, "合 同 号：");
    Edit6 = NewControl<TEdit>(this, Panel1, "Edit6", 72, 44, 150, 21);
    Edit6->SetEnabled(false);
    BitBtn2 = NewControl<TBitBtn>(this, Panel1, "BitBtn2", 232, 8, 75, 27, "打印预览");
    BitBtn5 = NewControl<TBitBtn>(this, Panel1, "BitBtn5", 311, 8, 75, 27, "打   印");
    BitBtn3 = NewControl<TBitBtn>(this, Panel1, "BitBtn3", 390, 8, 80, 27, "生成Excel2");
    BitBtn7 = NewControl<TBitBtn>(this, Panel1, "BitBtn7", 474, 8, 80, 27, "生成Excel1");
    BitBtn6 = NewControl<TBitBtn>(this, Panel1, "BitBtn6", 232, 44, 75, 27, "汇总统计");
    BitBtn4 = NewControl<TBitBtn>(this, Panel1, "BitBtn4", 311, 44, 75, 27, "帮   助");
    BitBtn1 = NewControl<TBitBtn>(this, Panel1, "BitBtn1", 390, 44, 80, 27, "关    闭");
    CheckBox1 = NewControl<TCheckBox>(this, Panel1, "CheckBox1", 566, 6, 76, 17, "仅按名称");
    CheckBox2 = NewControl<TCheckBox>(this, Panel1, "CheckBox2", 646, 6, 86, 17, "已收含押金");
    CheckBox6 = NewControl<TCheckBox>(this, Panel1, "CheckBox6", 566, 32, 76, 17, "打印件数");
    // At 566,32, 打印件数 shows only for cumulative and 负数清零 only for straight. At 646,32, 显示小计 and
    // 显示在租 swap by algorithm (ShowOptionsFor).
    CheckBox3 = NewControl<TCheckBox>(this, Panel1, "CheckBox3", 646, 32, 76, 17, "显示小计");
    // Shares its place with 显示小计: only one of them is visible at a time.
    CheckBox4 = NewControl<TCheckBox>(this, Panel1, "CheckBox4", 646, 32, 76, 17, "显示在租");
    // Shares 566,58 with 启用最少天数: 日期排序 shows only for deduction, and the minimum-days row only for
    // straight (FormShow).
    CheckBox5 = NewControl<TCheckBox>(this, Panel1, "CheckBox5", 566, 58, 76, 17, "日期排序");
    CheckBox7 = NewControl<TCheckBox>(this, Panel1, "CheckBox7", 566, 32, 76, 17, "负数清零");
    CheckBox8 = NewControl<TCheckBox>(this, Panel1, "CheckBox8", 566, 58, 110, 17, "启用最少天数：");
    // Starts at 0 days; ShowOptionsFor copies its text into settledDays_ at each settlement.
    Edit1 = NewControl<TEdit>(this, Panel1, "Edit1", 676, 56, 36, 21, "0");
    Label18 = NewControl<TLabel>(this, Panel1, "Label18", 716, 60, 14, 13, "天");
    // Over the header's right end, wherever that is (FormShow).
    CheckBox9 = NewControl<TCheckBox>(this, Panel1, "CheckBox9", 940, 6, 64, 17, "增强色");

    Panel2 = NewControl<TPanel>(this, this, "Panel2", 0, 550, 1024, 60);
    Panel2->SetAlign(alBottom);
    Label3 = NewControl<TLabel>(this, Panel2, "Label3", 12, 10, 64, 13, "本期应收：");
    Edit4 = NewControl<TEdit>(this, Panel2, "Edit4", 78, 6, 140, 21);
    // Filled only by code, and read back by both exports for the amount in capitals.
    Edit4->SetReadOnly(true);
    // These footer texts are starting formulas; ListByName overwrites Label10 and, for the
    // cumulative bill, Label8.
    Label5 = NewControl<TLabel>(this, Panel2, "Label5", 236, 10, 700, 13, "其它应收=丢失赔付+损坏赔付+装卸费+运费+其它费用");
    Label8 = NewControl<TLabel>(this, Panel2, "Label8", 12, 36, 420, 13, "=租金+其它应收-假期退款-折算退款 ");
    Label10 = NewControl<TLabel>(this, Panel2, "Label10", 440, 36, 570, 13, "累计欠款=前期欠款-本期已收+本期应收");

    Query1 = std::make_unique<TQuery>("Query1");
    // Orders the bill's rows by m1, m18, m8.
    Query1->SetSQL(
        "select m1,m18,m8,m14,m2,m3,m16,m11,m5,m4,m6,m7,m9,m13,m19 from tavo2t order by m1,m18,m8");
    Query2 = std::make_unique<TQuery>("Query2");
    Query3 = std::make_unique<TQuery>("Query3");
    // Table1 is tavo2t.DB, the table Query1 selects from, so rows written through it are what the
    // grids show.
    Table1 = std::make_unique<TTable>("Table1", "tavo2t.DB");
    Table2 = std::make_unique<TTable>("Table2", "tavo2tr.DB");
    Table3 = std::make_unique<TTable>("Table3", "tavo21t.DB");
    Table4 = std::make_unique<TTable>("Table4", "tavo21ro.DB");
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Query1.get());

    // Created in this order at the same place, so a later grid lies over an earlier one until
    // ShowGridFor changes visibility or z-order.
    DBGrid1 = MakeGrid(this, "DBGrid1", kDeductionColumns);
    DBGrid2 = MakeGrid(this, "DBGrid2", kCumulativeColumns);
    DBGrid3 = MakeGrid(this, "DBGrid3", kStraightColumns);

    Panel3 = NewControl<TPanel>(this, this, "Panel3", 262, 120, 500, 340);
    // The help panel stays hidden until BitBtn4Click centres and shows it.
    Panel3->SetVisible(false);
    int top = 12;
    for (const HelpLine& line : kHelpLines) {
        TLabel* label = NewControl<TLabel>(this, Panel3, line.name, 16, top, 470, 13, line.text);
        if (line.red) label->Font().SetColor(clRed);
        // Label21 is the only help line kept in a member, because BitBtn4Click shows or hides it.
        if (std::string(line.name) == "Label21") Label21 = label;
        top += 20;
    }
    Button3 = NewControl<TButton>(this, Panel3, "Button3", 212, 306, 75, 25, "关闭");

    OnShow = [this](TObject* s) { FormShow(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn4->OnClick = [this](TObject* s) { BitBtn4Click(s); };
    BitBtn6->OnClick = [this](TObject* s) { BitBtn6Click(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
    BitBtn5->OnClick = [this](TObject* s) { BitBtn5Click(s); };
    BitBtn3->OnClick = [this](TObject* s) { BitBtn3Click(s); };
    BitBtn7->OnClick = [this](TObject* s) { BitBtn7Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    CheckBox2->OnClick = [this](TObject* s) { CheckBox2Click(s); };
    CheckBox3->OnClick = [this](TObject* s) { CheckBox3Click(s); };
    CheckBox4->OnClick = [this](TObject* s) { CheckBox4Click(s); };
    CheckBox5->OnClick = [this](TObject* s) { CheckBox5Click(s); };
    CheckBox7->OnClick = [this](TObject* s) { CheckBox7Click(s); };
    CheckBox8->OnClick = [this](TObject* s) { CheckBox8Click(s); };
    CheckBox9->OnClick = [this](TObject* s) { CheckBox9Click(s); };
    Edit1->OnExit = [this](TObject* s) { Edit1Exit(s); };
}

void TForm11::FormShow(TObject* sender) {
    // Fills the screen's width from 126 pixels down, leaving 32 pixels at the bottom. On a
    // 768-pixel screen that gives height 610, the constructor's value.
    SetBounds(0, 126, Screen->Width(), Screen->Height() - 158);
    // Pinned 8 pixels from the right edge, before the billReady check, so an empty bill places it
    // too.
    CheckBox9->SetLeft(ClientWidth() - CheckBox9->Width() - 8);
    if (billReady == 0) return;
    const bool straight = billAlgorithm == SettlementAlgorithm::StraightListing;
    for (TControl* control : std::initializer_list<TControl*>{CheckBox8, Edit1, Label18})
        control->SetVisible(straight);
    // Whether the contract rents in is read from M20 of Form15's current contract row.
    const bool rentIn =
        ContractDirectionOf(Form15->Table1->FieldByName("M20")->AsString()) == ContractDirection::RentIn;
    DBGrid3->Columns()[3]->Title.SetCaption(rentIn ? "租入日期" : "出库日期");
    DBGrid3->Columns()[4]->Title.SetCaption(rentIn ? "租入数量" : "出库数量");
    // The straight listing has no by-name or subtotal view to re-apply.
    if (straight) return;
    // The by-name view is re-applied only when it is ticked and tavo2t.DB does not already hold
    // it. byNameReapply is 1 during the call, which suppresses the warning.
    if (CheckBox1->Checked() && !byNameListed) {
        const FlagDuring reapply(byNameReapply, 1, 0);
        CheckBox1Click(sender);
    }
    // The subtotal view is re-applied after the by-name listing, so it works on the rows just
    // written.
    if (CheckBox3->Checked() && CheckBox3->Visible()) CheckBox3Click(sender);
}

void TForm11::BitBtn1Click(TObject*) {
    // Hiding keeps every option and the written rows for the next show.
    Hide();
}

void TForm11::BitBtn4Click(TObject*) {
    Label21->SetVisible(billAlgorithm == SettlementAlgorithm::StraightListing);
    // Centred across the client width: with width 1024 and the panel's 500, left is 262.
    Panel3->SetLeft((ClientWidth() - Panel3->Width()) / 2);
    Panel3->Show();
    Panel3->BringToFront(); // over the grid the last settlement raised
}

void TForm11::Button3Click(TObject*) {
    Panel3->Hide();
}

void TForm11::ShowGridFor(SettlementAlgorithm algorithm) {
    // DBGrid1 is never hidden here. For deduction, both other grids are hidden and DBGrid1 is what
    // shows.
    DBGrid2->SetVisible(algorithm == SettlementAlgorithm::Cumulative);
    DBGrid3->SetVisible(algorithm == SettlementAlgorithm::StraightListing);
    if (algorithm == SettlementAlgorithm::Cumulative) DBGrid2->BringToFront();
    if (algorithm == SettlementAlgorithm::StraightListing) DBGrid3->BringToFront();
}

void TForm11::ShowOptionsFor(SettlementAlgorithm algorithm) {
    // Stored first, so later reruns, views and help follow this settlement's algorithm.
    billAlgorithm = algorithm;
    settledDays_ = Edit1->Text();
    const bool deduction = algorithm == SettlementAlgorithm::Deduction;
    const bool straight = algorithm == SettlementAlgorithm::StraightListing;
    // 仅按名称 is not offered for the straight listing. 显示小计 serves cumulative and straight, and its
    // twin 显示在租 serves deduction.
    CheckBox1->SetVisible(!straight);
    CheckBox3->SetVisible(!deduction);
    CheckBox4->SetVisible(deduction);
    CheckBox5->SetVisible(deduction);
    CheckBox6->SetVisible(algorithm == SettlementAlgorithm::Cumulative);
    CheckBox7->SetVisible(straight);
}
