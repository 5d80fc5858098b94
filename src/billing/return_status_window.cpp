// The return situation window: layout, data sets, the period and filter options and the hand-offs to
// the loss and conversion dialogs.
#include "billing/return_status_window.h"

#include "billing/loss_conversion_dialog.h"
#include "common/alternate_row_colours.h"
#include "common/html_sheet_export.h"
#include "common/please_wait.h"
#include "common/report_title.h"
#include "common/stay_on_top_pause.h"
#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_rules.h"
#include "contracts/document_window.h"
#include "contracts/movement_lines.h"
#include "contracts/rent_out_note_layout.h"
#include "platform/sys/numbers.h"
#include "platform/vcl/layout.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"

TForm13* Form13 = nullptr;

namespace {

struct GridColumn {
    const char* field;
    const char* title;
    int width;
};

// Columns are appended in list order, and the grid is made read-only afterwards.
void AddColumns(TDBGrid* grid, std::initializer_list<GridColumn> columns) {
    for (const GridColumn& c : columns) {
        TColumn* column = grid->Columns().Add();
        column->SetFieldName(c.field);
        column->Title.SetCaption(c.title);
        column->SetWidth(c.width);
    }
    grid->SetReadOnly(true);
}

std::vector<std::string> HelpLines() {
    const char* const paragraphs[] = {
        "    结转件数和数量是指起始日期之前的净出库件数和数量（出库-退库）。",
        "    这里的退库与实际退库不同，可以理解为一种退租手续。丢失可以视作",
        "退库后的销售，折算和退回都会使退库减少，折算可以视作退回后的购进。",
        "这里的未退数量就是实际在租数量，在计算出租方库存时会减去丢失数量加",
        "上折算数量。在这里进行丢失和折算处理后，无需再录入销售单和购进单。",
        "    点击<仅显示未退或多退>可只显示未退数量大于或小于0的规格。再次",
        "点击可取消该选择，并再次显示所有规格的退还情况。",
        "选择某规格后，点<丢失处理>可进行丢失赔偿操作。在输入丢失数量前注",
        "意丢失日期，如完成后再更改丢失日期可先取消再重新做丢失处理。丢失",
        "日期在结算时等同退库日期，但该器材在结算单类别中显示为“丢失”。",
        "如果丢失日期在本期时间段内，结算单中会显示丢失数量和赔偿金额。每",
        "次退库后请利用本功能查看退还情况，如有多退请及时退还或折算必要时",
        "修改退租单。对于事后退还的可以在退租单中直接录入，但退库件数和数",
        "量应该是负数。如果不需要退还可以按其价值抵扣租金，在此做折价处理。",
        "如果客户将6米的钢管截成2根3米的可以在此分别作丢失和折算处理，折算",
        "价值可以和丢失赔偿抵消。",
        "如果将折算单价改为0，则折算处理就是退回处理。",
    };
    // The help text starts with an empty line and puts a separator between consecutive texts but
    // not after the last. The separator is empty except after the fifth text (i == 4), where it is
    // four spaces. The 17 texts give 1 + 17 + 16 = 34 lines.
    std::vector<std::string> lines{""};
    const size_t count = std::size(paragraphs);
    for (size_t i = 0; i < count; ++i) {
        lines.emplace_back(paragraphs[i]);
        if (i + 1 < count) lines.emplace_back(i == 4 ? "    " : "");
    }
    return lines;
}

} // namespace

TForm13::TForm13(TComponent* owner) : TForm(owner) {
    Name = "Form13";
    SetCaption("退还情况");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    Font().SetName("宋体");
    Font().SetSize(9);
    SetClientWidth(782);
    SetClientHeight(520);

    Label4 = NewControl<TLabel>(this, this, "Label4", 8, 14, 64, 13, "客户名称：");
    Edit1 = NewControl<TEdit>(this, this, "Edit1", 72, 10, 180, 21);
    Label5 = NewControl<TLabel>(this, this, "Label5", 264, 14, 64, 13, "合 同 号：");
    Edit3 = NewControl<TEdit>(this, this, "Edit3", 328, 10, 130, 21);
    // Customer and contract are display-only here. The recount fills them.
    for (TEdit* e : {Edit1, Edit3}) {
        e->SetReadOnly(true);
        e->SetEnabled(false);
    }
    CheckBox1 = NewControl<TCheckBox>(this, this, "CheckBox1", 476, 12, 140, 17, "仅显示未退或多退");
    SpeedButton13 = NewControl<TSpeedButton>(this, this, "SpeedButton13", 640, 7, 80, 27, "选择合同");
    SpeedButton13->SetFlat(true);
    Label6 = NewControl<TLabel>(this, this, "Label6", 8, 46, 64, 13, "起始日期：");
    DateTimePicker1 = NewControl<TDateTimePicker>(this, this, "DateTimePicker1", 72, 42, 110, 21);
    CheckBox2 = NewControl<TCheckBox>(this, this, "CheckBox2", 190, 44, 80, 17, "最早日期");
    Label7 = NewControl<TLabel>(this, this, "Label7", 280, 46, 64, 13, "截止日期：");
    DateTimePicker2 = NewControl<TDateTimePicker>(this, this, "DateTimePicker2", 344, 42, 110, 21);
    BitBtn7 = NewControl<TBitBtn>(this, this, "BitBtn7", 470, 39, 80, 27, "重新统计");

    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 0, 72, 781, 241);
    AddColumns(DBGrid1, {{"M1", "编号", 50},
                         {"M2", "名称", 72},
                         {"M3", "规格", 70},
                         {"M4", "单位", 40},
                         {"jzjs", "结转件数", 64},
                         {"jzsl", "结转数量", 66},
                         {"M16", "出库件数", 64},
                         {"M17", "出库数量", 66},
                         {"M11", "退库件数", 64},
                         {"M5", "退库数量", 66},
                         {"wtgs", "未退件数", 64},
                         {"wtsl", "未退数量", 66}});
    // Every title gets the info colour, but among the cells only the code column does.
    for (int i = 0; i < DBGrid1->Columns().Count(); ++i)
        DBGrid1->Columns()[i]->Title.SetColor(clInfoBk);
    DBGrid1->Columns()[0]->SetColor(clInfoBk);

    Label1 = NewControl<TLabel>(this, this, "Label1", 8, 320, 80, 13, "丢失/折算：");
    DBGrid2 = NewControl<TDBGrid>(this, this, "DBGrid2", 0, 336, 781, 130);
    AddColumns(DBGrid2, {{"M1", "编号", 50},
                         {"M8", "日期", 80},
                         {"M2", "名称", 72},
                         {"M3", "规格", 70},
                         {"M11", "件数", 60},
                         {"M5", "数量", 66},
                         {"M6", "日租金", 60},
                         {"M4", "单位", 40},
                         {"M9", "单价", 60},
                         {"M13", "赔偿金额", 80},
                         {"M19", "类型", 80}});
    BitBtn5 = NewControl<TBitBtn>(this, this, "BitBtn5", 8, 476, 60, 27, "取消");
    Label3 = NewControl<TLabel>(this, this, "Label3", 80, 483, 40, 13, "合计：");
    Edit2 = NewControl<TEdit>(this, this, "Edit2", 120, 479, 120, 21);
    // The button field holds a reference to the member pointer, so the loop below stores each new
    // button in its member.
    struct Command {
        TBitBtn*& button;
        const char* name;
        const char* caption;
    };
    const Command commands[] = {{BitBtn3, "BitBtn3", "丢失处理"},    {BitBtn8, "BitBtn8", "折算处理"},
                                {BitBtn1, "BitBtn1", "打印预览"},    {BitBtn2, "BitBtn2", "打   印"},
                                {BitBtn10, "BitBtn10", "生成Excel"}, {BitBtn6, "BitBtn6", "帮   助"},
                                {BitBtn11, "BitBtn11", "关   闭"}};
    // Seven buttons 68 wide, 72 apart, run from 278 to 278 + 6·72 + 68 = 778, inside the 782-wide
    // client area.
    int left = 278;
    for (const Command& c : commands) {
        c.button = NewControl<TBitBtn>(this, this, c.name, left, 476, 68, 27, c.caption);
        left += 72;
    }

    // Tall enough for every help line: the memo does not scroll.
    Panel3 = NewControl<TPanel>(this, this, "Panel3", 176, 2, 470, 516);
    // The panel stays hidden until BitBtn6 shows it.
    Panel3->SetVisible(false);
    Memo1 = NewControl<TMemo>(this, Panel3, "Memo1", 8, 6, 454, 478);
    Memo1->SetReadOnly(true);
    Memo1->Lines().Assign(HelpLines());
    Button3 = NewControl<TButton>(this, Panel3, "Button3", 198, 488, 75, 24, "关闭");

    // Table3 gets its filter but not Filtered; CheckBox1Click switches it on and off. Table3 and
    // Table1 are not opened here, and Reset in the recount opens them.
    Table3 = std::make_unique<TTable>("Table3", "bkwt.db");
    Table3->SetFilter(kOpenBalanceFilter);
    DataSource3 = std::make_unique<TDataSource>("DataSource3");
    DataSource3->SetDataSet(Table3.get());
    DBGrid1->SetDataSource(DataSource3.get());
    Table1 = std::make_unique<TTable>("Table1", "bkw.db");

    // Table2 is filtered and opened at once, so DBGrid2 and ShowLossAndConversionTotal read only
    // the lines its filter passes.
    Table2 = std::make_unique<TTable>("Table2", "tavo21.DB");
    Table2->SetFilter(LossAndConversionFilter(""));
    Table2->SetFiltered(true);
    Table2->Open();
    DataSource2 = std::make_unique<TDataSource>("DataSource2");
    DataSource2->SetDataSet(Table2.get());
    DBGrid2->SetDataSource(DataSource2.get());
    Query1 = std::make_unique<TQuery>("Query1");

    // Handlers are bound through lambdas capturing this, so each event calls the member of the
    // same name.
    OnShow = [this](TObject* s) { FormShow(s); };
    DBGrid1->OnDrawColumnCell = [this](TObject* s, const TRect& r, int d, TColumn* c, TGridDrawState st) {
        DBGrid1DrawColumnCell(s, r, d, c, st);
    };
    DBGrid2->OnDrawColumnCell = [this](TObject* s, const TRect& r, int d, TColumn* c, TGridDrawState st) {
        DBGrid2DrawColumnCell(s, r, d, c, st);
    };
    BitBtn7->OnClick = [this](TObject* s) { BitBtn7Click(s); };
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    CheckBox2->OnClick = [this](TObject* s) { CheckBox2Click(s); };
    BitBtn3->OnClick = [this](TObject* s) { BitBtn3Click(s); };
    BitBtn8->OnClick = [this](TObject* s) { BitBtn8Click(s); };
    BitBtn5->OnClick = [this](TObject* s) { BitBtn5Click(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
    BitBtn10->OnClick = [this](TObject* s) { BitBtn10Click(s); };
    BitBtn6->OnClick = [this](TObject* s) { BitBtn6Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    BitBtn11->OnClick = [this](TObject* s) { BitBtn11Click(s); };
    SpeedButton13->OnClick = [this](TObject* s) { SpeedButton13Click(s); };
}

void TForm13::FormShow(TObject*) {
    // Only on a screen exactly 800 pixels wide is the window moved to the top edge. Any other
    // width keeps the desktop-centred position.
    if (Screen->Width() == 800) SetTop(0);
}

// Both grids always colour their rows.
void TForm13::DBGrid1DrawColumnCell(TObject*, const TRect& rect, int dataCol, TColumn* column,
                                    TGridDrawState state) {
    alternateRowColours(*DBGrid1, rect, dataCol, column, state, true);
}

void TForm13::DBGrid2DrawColumnCell(TObject*, const TRect& rect, int dataCol, TColumn* column,
                                    TGridDrawState state) {
    alternateRowColours(*DBGrid2, rect, dataCol, column, state, true);
}

void TForm13::MoveStartDate(const std::string& contract) {
    // With 最早日期 unticked, the start becomes the first of the current month; today the 17th gives
    // the 1st.
    if (!CheckBox2->Checked()) {
        int year, month, day;
        DecodeDate(Date(), year, month, day);
        DateTimePicker1->SetDate(EncodeDate(year, month, 1));
        return;
    }
    // The start moves only when EarliestRentOut returns a date. Otherwise the date stays as it
    // was.
    if (const auto earliest = EarliestRentOut(*Query1, contract)) {
        DateTimePicker1->SetDate(*earliest);
        return;
    }
    // Form29 is hidden before the message, as CheckBox2Click does after a successful search.
    Form29->Hide();
    ShowMessage("   此合同您还没有录入" + Form18->Label1->Caption() + "！   ");
}

void TForm13::ShowLossAndConversionTotal() {
    // The loop walks every line Table2's filter passes, so the total covers exactly the lines
    // DBGrid2 lists.
    double total = 0;
    for (Table2->First(); !Table2->Eof(); Table2->Next())
        total += Table2->FieldByName("M13")->AsFloat();
    Edit2->SetText(MoneyText(total));
}

void TForm13::CheckBox1Click(TObject*) {
    // Ticked, only rows whose 未退数量 is not 0 stay, and subtotal rows drop out (kOpenBalanceFilter).
    Table3->SetFiltered(CheckBox1->Checked());
}

void TForm13::CheckBox2Click(TObject*) {
    // No recount: the rows keep their period until 重新统计.
    if (!CheckBox2->Checked()) {
        MoveStartDate(Edit3->Text());
        return;
    }
    ShowPleaseWait("  正在查找最早日期，请稍等...");
    MoveStartDate(Edit3->Text());
    Form29->Hide();
}

bool TForm13::MayEdit() const {
    // Only editLock equal to 1 refuses; any other value allows the change.
    if (Locks->editLock != 1) return true;
    Application->MessageBox("您没有编辑权限！", "提示信息", MB_OK);
    return false;
}

bool TForm13::ItemRowChosen() const {
    // Subtotal rows carry an empty code, and so does the record of an empty table, so both are
    // refused.
    if (!Table3->FieldByName("M1")->AsString().empty()) return true;
    ShowMessage("未选中器材！");
    return false;
}

void TForm13::HandOff(TLossConversionDialog& dialog, int sign) {
    // The sign makes over-returned rows, whose still-out is negative, hand over positive amounts:
    // 未退件数 −3 with sign −1 gives "3". The dialog's date starts at today.
    dialog.Edit2->SetText(IntToStr(sign * Table3->FieldByName("wtgs")->AsInteger()));
    dialog.Edit4->SetText(FloatToStr(sign * Table3->FieldByName("wtsl")->AsFloat()));
    dialog.lineDate->SetDate(Date());
    dialog.ShowModal();
}

void TForm13::BitBtn3Click(TObject*) {
    if (!MayEdit() || !ItemRowChosen()) return;
    // A loss takes the row's still-out amounts as they are.
    HandOff(*Form35, 1);
}

void TForm13::BitBtn8Click(TObject*) {
    if (!MayEdit() || !ItemRowChosen()) return;
    // Only a negative 未退件数 allows conversion, and zero is refused too. The quantity is not looked
    // at here.
    if (Table3->FieldByName("wtgs")->AsInteger() >= 0) {
        ShowMessage("不存在多退，无法折算或退回！");
        return;
    }
    HandOff(*Form43, -1);
}

void TForm13::BitBtn5Click(TObject*) {
    if (!MayEdit()) return;
    // Nothing is listed: there is no line to cancel.
    if (Table2->IsEmpty()) return;
    Table2->Edit();
    // Writing the mark into M10 takes the line out of the contract, since the counted lines select
    // on M10=:contract. The recount below then leaves it out.
    Table2->FieldByName("M10")->SetAsString(kDeletedLineMark);
    Table2->Post();
    ShowLossAndConversionTotal();
    // The total is refreshed first, then the period recounted, so the upper grid reflects the
    // cancelled line.
    BitBtn7Click(this);
    // The recount unticks CheckBox1, so this brings Table3's filter in line with the box.
    Table3->SetFiltered(CheckBox1->Checked());
}

void TForm13::PrintSheet(bool preview) {
    TQuickRep& sheet = *Form6->QuickRep2;
    // The filter is applied to the data set itself, so the printout holds the same rows as the
    // grid.
    sheet.DataSet = Table3.get(); // the rows as the grid shows them, filter included
    reportTitle({Form16->Edit1->Text(), Form16->Edit2->Text()}, "租赁退还情况表", Form6->QRLabel19,
                Form6->QRLabel45);
    Form6->QRLabel36->Caption = Edit1->Text();
    Form6->QRLabel33->Caption = Edit3->Text();
    Form6->QRLabel39->Caption =
        DateToStr(DateTimePicker1->Date()) + "－" + DateToStr(DateTimePicker2->Date());
    // pageCount is reset before every preview or print run.
    Form6->pageCount = 0;
    sheet.Subject = Edit3->Text();
    // The pause is held until Preview or Print returns.
    StayOnTopPause pause(this);
    preview ? sheet.Preview() : sheet.Print();
}

void TForm13::BitBtn1Click(TObject*) {
    PrintSheet(true);
}

void TForm13::BitBtn2Click(TObject*) {
    PrintSheet(false);
}

void TForm13::BitBtn10Click(TObject*) {
    const int columns = DBGrid1->Columns().Count();
    // The export leaves out the code column, so 12 grid columns span 11 cells. The third heading
    // row is 4 + 4 + (11 − 8) = 11 cells wide.
    const std::string span = std::to_string(columns - 1);
    // A bool indexes the caption table: 0 gives the rent-out captions, 1 the rent-in ones.
    const bool rentIn =
        ContractDirectionOf(Form15->Table1->FieldByName("M20")->AsString()) == ContractDirection::RentIn;
    HtmlSheetLayout layout;
    layout.headingRows = {
        SheetTitleRow(columns - 1, " height=35 align='center' valign='top' style='font-size:20px'",
                      Form16->Edit1->Text() + "租赁退还情况表"),
        "<tr><td colspan=" + span + " height=20>客户名称：" + HtmlEscape(Edit1->Text()) + " </td> </tr>",
        "<tr><td colspan=4 height=20>合同号：" + HtmlEscape(Edit3->Text()) + "</td>" +
            "<td  align='center' colspan=4 height=20>起止日期：" + DateToStr(DateTimePicker1->Date()) + "－" +
            DateToStr(DateTimePicker2->Date()) + "</td>" +
            "<td align='right' colspan=" + std::to_string(columns - 1 - 8) + " height=20></td></tr>",
    };
    using enum SheetAlign;
    using enum SheetContent;
    // These 5 text columns plus the 6 below make the 11 exported cells.
    layout.columns = {{"名称", 72, ByNumber, Texts},
                      {"规格", 70, ByNumber, Texts},
                      {"单位", 80, ByNumber, Texts},
                      {"结转件数", 70, ByNumber, Numbers},
                      {"结转数量", 70, ByNumber, Numbers}};
    const char* const movements[2][6] = {
        {"出库件数", "出库数量", "退库件数", "退库数量", "未退件数", "未退数量"},
        {"租入件数", "租入数量", "返还件数", "返还数量", "未还件数", "未还数量"}};
    const int widths[6] = {38, 50, 60, 60, 50, 50};
    for (int i = 0; i < 6; ++i)
        layout.columns.push_back({movements[rentIn][i], widths[i], ByNumber, Numbers});
    layout.footerRows = {
        "<tr><td colspan=" + span +
            " height=22 valign='bottom'>出租方：　　　　　　　　承租方：             </td> </tr>",
        "<tr><td colspan=" + span + " height=30 valign='bottom'>联系电话：" +
            HtmlEscape(Form16->Edit2->Text()) + "</td> </tr>",
    };
    layout.openAfterwards = true;
    // The rows as the grid shows them, filter included; the code column stays out.
    htmlSheetExport(layout, *Table3, [&](TDataSet& rows) {
        std::vector<std::string> texts;
        for (int i = 1; i < columns; ++i)
            texts.push_back(rows.FieldByName(DBGrid1->Columns()[i]->FieldName())->AsString());
        return texts;
    });
}

void TForm13::BitBtn6Click(TObject*) {
    // The panel is put back at a fixed place before being shown, and Button3 hides it again.
    Panel3->SetLeft(176);
    Panel3->SetTop(3);
    Panel3->Show();
}

void TForm13::Button3Click(TObject*) {
    Panel3->Hide();
}

void TForm13::SpeedButton13Click(TObject*) {
    // Form2 is handed this window and its pendingReturnStatus to pick the contract.
    Form2->RequestContractPick(*this, Form2->pendingReturnStatus);
}

void TForm13::BitBtn11Click(TObject*) {
    Close();
}
