// The document windows: frame, header, date triples, document list, line grid and the grid's keys.
#include "contracts/document_window.h"

#include <tuple>

#include "common/read_aloud.h"
#include "contracts/shared_line_tables.h"
#include "platform/sys/files.h"
#include "platform/vcl/layout.h"
#include "shell/main_window.h"
#include "shell/program_pictures.h"
#include "shell/settings_window.h"
#include "shell/video_window.h"

// The two window instances, null at start; the header declares them extern for the rest of the
// program.
TForm18* Form18 = nullptr;
TForm19* Form19 = nullptr;

namespace {

// One help-panel label per entry, in order: 12 entries give a panel 12 × 24 + 64 = 352 pixels
// high, and with redHelpLines = 2 the last two entries are drawn white on red.
const char* const kRentOutHelp[] = {
    "输入编号按Tab或Enter键可调出器材设置中的相应内容，也可以在下拉",
    "列表中选择。先点击名称列在列表中选择可改变编号选择范围。输入件",
    "数后数量可以自动随件数填写或更改。件数这里是指块、根、个数等。",
    "可以在系统设置中设置为按Tab键到下一列，按Enter键到下一行。",
    "每行出库日期可按设置好的日期自动填写。按蓝色右箭头图标可更改单",
    "据内的日期。增单是指在本合同下增加出库单据，添加是指增加一行。",
    "一个合同可包含多个出库单据。",
    "先选定该行，然后点杂费，可以计算其它应收费用。如果同一笔出库既",
    "有装车费又有运费可勾选另起一行。如果同一出库单只有运费，但有多",
    "种多种规格，只在其中一种内输入即可。",
    "       在显示小计的情况下不能编辑，请取消后进行。",
    "       必须输入器材库中已有的编号，如没有可以到器材设置中添加。",
};

// Six entries and redHelpLines = 0, so firstRed is 6 and no line turns red; the panel is 6 × 24 +
// 64 = 208 pixels high.
const char* const kReturnHelp[] = {
    "输入编号按Tab或Enter键可调出器材设置中的相应内容，也可以在下拉",
    "列表中选择。先点击名称列在列表中选择可改变编号选择范围。输入件",
    "数后数量可以自动随件数填写或更改。件数这里是指块、根、个数等。",
    "系统设置中可更改按键设置，决定按 Enter键后是跳入下一列还是跳入",
    "下一行。",
    "点杂费按钮可以在输入数量及单价后自动计算其它应收费用。",
};

// Designated initializers must follow the member order of DocumentRules, so a new field goes in
// the same place here and in kReturnRules. The rent-out lines sit in DBGrid2 over the RentOut
// table and count pieces and quantity in M16/M17, while M11/M5 belong to the return direction.
const DocumentRules kRentOutRules{
    .kind = lkRentOut,
    .lineGridName = "DBGrid2",
    .listGridName = "DBGrid1",
    .lineTable = SharedTable::RentOut,
    .lineSourceName = "DataSource2",
    .pieces = "M16",
    .quantity = "M17",
    .otherPieces = "M11",
    .otherQuantity = "M5",
    .dateTitle = "出库日期",
    .listDateTitle = "出库日期",
    .lineDateCaption = "出库日期：",
    .subtotalMessage = "请取消显示小计后再进行编辑！",
    .unknownCodeMessage = true,
    .clearsGridEditingFirst = true,
    .pricesBeforeItem = true,
    .emptyPiecesSkipsConversion = false,
    .dayTyped = false,
    .feeMark = "1",
    .conversion = kRentOutLineConversion,
    .searchCaption = "查找",
    .showAllMarksListStale = true,
    .position = poScreenCenter,
    .datesButtonIs10 = true,
    .undoCaption = "撤销",
    .helpTexts = kRentOutHelp,
    .redHelpLines = 2,
};

// Mirrors kRentOutRules: the grid names swap and so do the two field pairs, so each window's other
// pieces and quantity fields are the other window's own ones.
const DocumentRules kReturnRules{
    .kind = lkReturn,
    .lineGridName = "DBGrid1",
    .listGridName = "DBGrid2",
    .lineTable = SharedTable::Return,
    .lineSourceName = "DataSource4",
    .pieces = "M11",
    .quantity = "M5",
    .otherPieces = "M16",
    .otherQuantity = "M17",
    .dateTitle = "退库日期",
    .listDateTitle = " 退库日期",
    .lineDateCaption = "退库日期：",
    .subtotalMessage = "请取消小计后再进行编辑！",
    .unknownCodeMessage = false,
    .clearsGridEditingFirst = false,
    .pricesBeforeItem = false,
    .emptyPiecesSkipsConversion = true,
    .dayTyped = true,
    .feeMark = "2",
    .conversion = kReturnLineConversion,
    .searchCaption = "查询",
    .showAllMarksListStale = false,
    .position = poMainFormCenter,
    .datesButtonIs10 = false,
    .undoCaption = "撤消",
    .helpTexts = kReturnHelp,
    .redHelpLines = 0,
};

// Shared by Label12, the calendar and the line date triple's place, so the calendar opens below
// the line date.
const int kLineDateLeft = 16;
// The range labels stand here, and their date boxes start 64 pixels to the right (534). The range
// triples' places are 50 and 49 pixels to the left, at 420 and 421.
const int kRangeLabelLeft = 470;

} // namespace

// Controls are built first, then the data sets, the date triples, and finally the events. The
// event wiring has to come last because it reads buttons that MakeButtons creates.
TDocumentWindow::TDocumentWindow(TComponent* owner, const char* name, const char* caption,
                                 const DocumentRules& documentRules)
    : TForm(owner), rules(documentRules) {
    Name = name;
    SetCaption(caption);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetFormStyle(fsStayOnTop);
    // The rent-out window centres on the screen and the return window on the main form.
    SetPosition(rules.position);
    SetClientWidth(792);
    SetClientHeight(541);

    Label1 = NewControl<TLabel>(this, this, "Label1", 16, 8, 120, 24, caption);
    Label1->Font().SetSize(16);
    SpeedButton13 = NewControl<TSpeedButton>(this, this, "SpeedButton13", 140, 6, 80, 27, "选择合同");
    SpeedButton13->SetFlat(true);
    Label4 = NewControl<TLabel>(this, this, "Label4", 16, 44, 64, 13, "客户名称：");
    Label6 = NewControl<TLabel>(this, this, "Label6", 80, 44, 220, 13);
    Label5 = NewControl<TLabel>(this, this, "Label5", 320, 44, 64, 13, "单 据 号：");
    Label7 = NewControl<TLabel>(this, this, "Label7", 384, 44, 200, 13);

    Label12 = NewControl<TLabel>(this, this, "Label12", kLineDateLeft, 76, 64, 13, rules.lineDateCaption);
    // The four controls of a date row are made together, and AssignTo then hands them to the named
    // members that the handlers use.
    const DateRowControls line =
        MakeDateRow(this, this, {80, 72, 45, 45, 35, 21, false}, {"Edit1", "UpDown1", "ComboBox1", "Edit3"});
    line.AssignTo(Edit1, UpDown1, ComboBox1, Edit3);
    Label2 = NewControl<TLabel>(this, this, "Label2", kRangeLabelLeft, 8, 64, 13, "起始日期：");
    const DateRowControls start = MakeDateRow(this, this, {kRangeLabelLeft + 64, 4, 45, 45, 35, 21, false},
                                              {"Edit5", "UpDown2", "ComboBox2", "Edit6"});
    start.AssignTo(Edit5, UpDown2, ComboBox2, Edit6);
    Label3 = NewControl<TLabel>(this, this, "Label3", kRangeLabelLeft, 32, 64, 13, "截至日期：");
    const DateRowControls end = MakeDateRow(this, this, {kRangeLabelLeft + 64, 28, 45, 45, 35, 21, false},
                                            {"Edit7", "UpDown3", "ComboBox3", "Edit8"});
    end.AssignTo(Edit7, UpDown3, ComboBox3, Edit8);
    // The range rows show only in 汇总显示.
    for (TControl* c : std::initializer_list<TControl*>{Label2, Edit5, UpDown2, ComboBox2, Edit6, Label3, Edit7,
                                                         UpDown3, ComboBox3, Edit8})
        c->SetVisible(false);
    // Edit2 and Edit4 hold the range texts of the last search instead of typed input, so they are
    // never shown.
    Edit2 = NewControl<TEdit>(this, this, "Edit2", 700, 4, 80, 21);
    Edit4 = NewControl<TEdit>(this, this, "Edit4", 700, 28, 80, 21);
    Edit2->SetVisible(false);
    Edit4->SetVisible(false);
    // The caption is 查找 in the rent-out window and 查询 in the return window. The button stays
    // hidden like the range rows.
    Button1 = NewControl<TButton>(this, this, "Button1", 716, 4, 60, 22, rules.searchCaption);
    Button2 = NewControl<TButton>(this, this, "Button2", 716, 28, 60, 22, "全部");
    Button1->SetVisible(false);
    Button2->SetVisible(false);

    // Index 1 is kOneDocument, so each window opens in 分单显示.
    RadioGroup1 = NewControl<TRadioGroup>(this, this, "RadioGroup1", 330, 62, 260, 38);
    RadioGroup1->SetColumns(3);
    RadioGroup1->Items().Assign({"汇总显示", "分单显示 ", "合并显示"});
    RadioGroup1->SetItemIndex(1);
    CheckBox1 = NewControl<TCheckBox>(this, this, "CheckBox1", 610, 68, 80, 17, "显示小计");
    CheckBox2 = NewControl<TCheckBox>(this, this, "CheckBox2", 610, 90, 80, 17, "朗读数字");

    // Query1 and DataSource1 must exist before MakeDocumentList, which attaches the list grid to
    // DataSource1.
    Query1 = std::make_unique<TQuery>("Query1");
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Query1.get());
    // The list lies under the line grid; hiding the line grid reveals it.
    documentList = MakeDocumentList();
    // MakeLineGrid calls Lines(), which depends on `rules`, already bound in the initializer list.
    lineGrid = MakeLineGrid();
    MakeButtons();
    MakeHelpPanel();
    // This must follow MakeButtons, because LineRulesOfWindow stores SpeedButton3 as the insert
    // button. Before that call the pointer is not yet set.
    lineGrid->Line().SetRules(LineRulesOfWindow());
    // The window becomes the holder of the shared line table, whose events reach the Held*
    // overrides.
    LineTables->Hold(rules.lineTable, *this);
    Query2 = std::make_unique<TQuery>("Query2");
    // FillPickLists runs the name-list query through this member.
    pickListQuery = std::make_unique<TQuery>("Query1");
    // Holds the subtotal view that the line source can show in place of the lines.
    Table1 = std::make_unique<TTable>("Table1", "tavo21t.DB");

    // One hidden calendar serves all three date triples through a single DateCalendar.
    MonthCalendar1 = NewControl<TMonthCalendar>(this, this, "MonthCalendar1", kLineDateLeft, 96, 191, 154);
    MonthCalendar1->SetVisible(false);
    calendar = std::make_unique<DateCalendar>(MonthCalendar1);
    // dayTyped comes from the rules: the return window's day box takes typing and the rent-out
    // window's does not. An invalid day becomes 1.
    lineDate = std::make_unique<DateEntryTriple>(line, *calendar,
                                                 DateTripleOptions{.place = {kLineDateLeft, {}},
                                                                   .dayTyped = rules.dayTyped,
                                                                   .dayToOneWhenInvalid = true,
                                                                   .monthNumberCheck = true});
    // Start and end open one pixel apart: the pick tells the triples apart by the left edge.
    rangeStart = std::make_unique<DateEntryTriple>(start, *calendar,
                                                   DateTripleOptions{.place = {kRangeLabelLeft - 50, {}}});
    rangeEnd = std::make_unique<DateEntryTriple>(end, *calendar,
                                                 DateTripleOptions{.place = {kRangeLabelLeft - 49, {}}});

    // Every control named here is made above, MakeButtons' buttons included. OnCreate puts today
    // into the line date.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    Query1->AfterScroll = [this](TDataSet* d) { Query1AfterScroll(d); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    SpeedButton7->OnClick = [this](TObject* s) { SpeedButton7Click(s); };
    SpeedButton8->OnClick = [this](TObject* s) { SpeedButton8Click(s); };
    SpeedButton9->OnClick = [this](TObject* s) { SpeedButton9Click(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
    BitBtn4->OnClick = [this](TObject* s) { BitBtn4Click(s); };
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    BitBtn3->OnClick = [this](TObject* s) { BitBtn3Click(s); };
    RadioGroup1->OnClick = [this](TObject* s) { RadioGroup1Click(s); };
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    // 朗读数字 runs the same handler as 显示小计.
    CheckBox2->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    CheckBox1->OnEnter = [this](TObject* s) { CheckBox1Enter(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton5->OnClick = [this](TObject* s) { SpeedButton5Click(s); };
    SpeedButton6->OnClick = [this](TObject* s) { SpeedButton6Click(s); };
}

void TDocumentWindow::MakeButtons() {
    // The date buttons stand right of the line date.
    const int datesLeft = 262;
    // Each date button is 25 × 25 at top 70, carrying the date picture and a hint that is always
    // shown.
    auto dateButton = [&](const char* name, int left, const char* hint) {
        auto* button = NewControl<TSpeedButton>(this, this, name, left, 70, 25, 25);
        button->SetGlyph(ProgramPicture("button_date.png"));
        button->SetHint(hint);
        button->ShowHint = true;
        return button;
    };
    SpeedButton6 = dateButton("SpeedButton6", datesLeft, "更改本行日期");
    TSpeedButton* allDates =
        dateButton(rules.datesButtonIs10 ? "SpeedButton10" : "SpeedButton11", datesLeft + 28, "更改本单全部日期");

    // The command bar under the grids.
    const int barTop = 500;
    // Advanced by 50 after each command. The ninth button starts at 8 + 8 × 50 = 408 and ends at
    // 456, just before BitBtn1 at 470.
    int left = 8;
    // Captures `left` by reference, so the call order below is the left-to-right order of the bar.
    auto command = [&](const char* name, const char* caption) {
        auto* button = NewControl<TSpeedButton>(this, this, name, left, barTop, 48, 30, caption);
        left += 50;
        return button;
    };
    SpeedButton9 = command("SpeedButton9", "增单");
    SpeedButton8 = command("SpeedButton8", "前单");
    SpeedButton7 = command("SpeedButton7", "后单");
    SpeedButton1 = command("SpeedButton1", "添加");
    SpeedButton3 = command("SpeedButton3", "插入");
    SpeedButton2 = command("SpeedButton2", "删除");
    SpeedButton5 = command("SpeedButton5", rules.undoCaption);
    TSpeedButton* fees = command(rules.datesButtonIs10 ? "SpeedButton11" : "SpeedButton10", "杂费");
    SpeedButton4 = command("SpeedButton4", "帮助");
    // Rent-out: SpeedButton10 gets the dates button and SpeedButton11 gets 杂费. Return: the
    // reverse.
    SpeedButton10 = rules.datesButtonIs10 ? allDates : fees;
    SpeedButton11 = rules.datesButtonIs10 ? fees : allDates;

    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 470, barTop, 80, 30, "打印预览");
    BitBtn2 = NewControl<TBitBtn>(this, this, "BitBtn2", 555, barTop, 70, 30, "打   印");
    BitBtn3 = NewControl<TBitBtn>(this, this, "BitBtn3", 630, barTop, 85, 30, "生成EXCEL");
    BitBtn4 = NewControl<TBitBtn>(this, this, "BitBtn4", 720, barTop, 64, 30);
    BitBtn4->SetGlyph(ProgramPicture("button_close.png"));
}

// Builds one label per help text, named from Label20 upward: Label20–Label31 for rent-out and
// Label20–Label25 for return.
void TDocumentWindow::MakeHelpPanel() {
    const int rowHeight = 24;
    const int rows = static_cast<int>(rules.helpTexts.size());
    Panel1 = NewControl<TPanel>(this, this, "Panel1", 150, 140, 500, rows * rowHeight + 64);
    Panel1->SetVisible(false);
    // Lines from this index onward are red. With 12 texts and 2 red lines, indexes 10 and 11.
    const int firstRed = rows - rules.redHelpLines;
    for (int i = 0; i < rows; ++i) {
        auto* label = NewControl<TLabel>(this, Panel1, ("Label" + std::to_string(20 + i)).c_str(), 16,
                                         16 + i * rowHeight, 468, 13, rules.helpTexts[i]);
        if (i >= firstRed) {
            label->Font().SetColor(clWhite);
            label->SetColor(clRed);
        }
        helpLabels.push_back(label);
    }
    // Centred: (500 − 75) / 2 = 212. Its top, rows × 24 + 28, lies 12 pixels below the last
    // label's top.
    Button3 = NewControl<TButton>(this, Panel1, "Button3", (500 - 75) / 2, rows * rowHeight + 28, 75, 25, "关闭");
}

// PrepareForCurrentContract sets the line date to today again on each opening.
void TDocumentWindow::FormCreate(TObject*) {
    lineDate->SetDate(Date());
}

// The table belongs to LineTables and is chosen by rules.lineTable; the window only borrows it.
TTable& TDocumentWindow::Lines() const {
    return LineTables->Table(rules.lineTable);
}

// Two read-only columns, document number m20 and date m8, over Query1 through DataSource1.
TDBGrid* TDocumentWindow::MakeDocumentList() {
    auto* grid = NewControl<TDBGrid>(this, this, rules.listGridName, 8, 120, 776, 370);
    const std::tuple<const char*, const char*, int> columns[] = {{"m20", "单据号", 140}, {"m8", rules.listDateTitle, 100}};
    for (const auto& [field, title, width] : columns) {
        TColumn* column = grid->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
        column->SetWidth(width);
    }
    grid->SetReadOnly(true);
    grid->SetDataSource(DataSource1.get());
    return grid;
}

// The column order is fixed by LineColumn: 0 code, 1 date, 2 name, 4 pieces, 5 quantity.
// Reordering breaks the kDateColumn checks and the pick-list indexes in FillPickLists.
TDBGrid* TDocumentWindow::MakeLineGrid() {
    auto* grid = NewControl<TDBGrid>(this, this, rules.lineGridName, 8, 120, 776, 370);
    const char* const columns[][2] = {
        {"M1", "编号"},          {"M8", rules.dateTitle}, {"M2", "名称"},  {"M3", "规格"},
        {rules.pieces, "件数"},  {rules.quantity, "数量"}, {"M4", "单位"},  {"M6", "日租金"},
        {"M9", "费用单价"},      {"M13", "其它应收"},      {"M19", "备注"},
    };
    for (const auto& [field, title] : columns) {
        TColumn* column = grid->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
    }
    // Columns 0 and 2 are the ones whose pick lists FillPickLists fills.
    grid->Columns()[0]->DropDownRows = 30;
    grid->Columns()[2]->DropDownRows = 20;
    // Column 10 is the remark M19. The return window offers 12 remarks with 9 rows dropped down;
    // rent-out offers 6.
    TColumn* remark = grid->Columns()[10];
    if (rules.kind == lkReturn) {
        remark->PickList.Assign({"修理费", "运费", "卸车费", "调直修理", "缺失修理", "打眼处理", "清理上油",
                                 "清理灰尘", "报废理赔", "缺档", "缺螺丝", "其它"});
        remark->DropDownRows = 9;
    } else {
        remark->PickList.Assign({"运费", "装车费", "清理上油", "袋子费", "打包带", "其它"});
    }
    // Named from the rules (DataSource2 or DataSource4) and set over the borrowed line table.
    lineSource = std::make_unique<TDataSource>(rules.lineSourceName);
    lineSource->SetDataSet(&Lines());
    grid->SetDataSource(lineSource.get());
    return grid;
}

// Every way out of a line stores it in the shown document or drops it when it holds nothing typed; every
// way then completes it as leaving its column does (closing not from the date column, which only the date
// buttons write), before any move of the cursor. Insert is 插入.
LineRules TDocumentWindow::LineRulesOfWindow() {
    LineRules lineRules;
    // Nothing is completed while 显示小计 is checked, or when closing from the date column.
    lineRules.complete = [this](LineExit way) {
        // The read-only subtotal view has nothing to complete; leaving its column says so when typed into.
        if (CheckBox1->Checked() || (way == LineExit::Close && lineGrid->SelectedIndex() == kDateColumn))
            return;
        CompleteLine();
    };
    // All five exits complete the line, so no way of leaving a line skips its completion.
    lineRules.completesOn = {LineExit::Click, LineExit::Key, LineExit::Command, LineExit::OtherDocument,
                             LineExit::Close};
    lineRules.insertButton = SpeedButton3;
    // A code picked and erased again leaves nothing typed, as typed text erased does.
    lineRules.holdsNothing = [this] {
        for (int c = 0; c < lineGrid->Columns().Count(); ++c)
            if (const TField* f = lineGrid->Columns()[c]->Field(); f && !f->AsString().empty()) return false;
        return true;
    };
    return lineRules;
}

void TDocumentWindow::LineGridKeyDown(WORD& key, TShiftState shift) {
    // Esc takes back what was typed into the cell, or the whole line's change: with the stored value back
    // there is nothing left to complete. Tab (also the one Enter stands for) over a line in which nothing
    // was changed, as typing into the read-only subtotal view, leaves nothing to complete either.
    const bool typing = lineGrid->EditorModified(), changed = lineGrid->DataSet()->Modified();
    // Esc clears the change unless both the cell editor and the record are modified; in that case
    // it only reverts the cell. Tab clears it only when neither is modified. Either way the
    // subtotal typing mark is reset.
    if ((key == VK_ESCAPE && (!typing || !changed)) || (key == VK_TAB && !typing && !changed)) {
        EnteredLine().ClearChange();
        typedIntoSubtotal = 0;
    }
    // Every key, cleared or not, goes on to gridEnterKey with the window's key flags and the
    // selected column.
    gridEnterKey(kDocumentGridKeys, KeyFlags(), Form16->RadioGroup1->ItemIndex(), lineGrid->SelectedIndex(), key,
                 shift);
}

// HeldAfterEdit's edit gate runs only while gridEditing is above 0.
void TDocumentWindow::LineGridColEnter() {
    LineTables->gridEditing = 1;
}

void TDocumentWindow::LineGridKeyPress(char32_t key) {
    // The subtotal view takes no typing; leaving it then tells the clerk why.
    if (CheckBox1->Checked() && (key >= 0x20 || key == 8)) typedIntoSubtotal = 1;
    // Set for every key, whether or not it is read aloud.
    LineTables->gridEditing = 1;
    if (!CheckBox2->Checked()) return;
    // A sound that cannot be played is reported; the key still types.
    try {
        readAloudDigit(key, Form45->MediaPlayer1, ProgramFolder());
    } catch (...) {
        Application->HandleException();
    }
}

// DBGrid1 and DBGrid2 are the base class's list and line grid under this window's names. The grid
// events are wired here because the handler names differ between the windows.
TForm18::TForm18(TComponent* owner) : TDocumentWindow(owner, "Form18", "出租单", kRentOutRules) {
    DBGrid1 = documentList;
    DBGrid2 = lineGrid;
    DBGrid2->OnColExit = [this](TObject* s) { DBGrid2ColExit(s); };
    DBGrid2->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid2KeyDown(s, k, sh); };
    DBGrid2->OnCellClick = [this](TColumn* c) { DBGrid2CellClick(c); };
    DBGrid2->OnColEnter = [this](TObject* s) { DBGrid2ColEnter(s); };
    DBGrid2->OnKeyPress = [this](TObject* s, char32_t& k) { DBGrid2KeyPress(s, k); };
    // Asks Form2 for a contract pick for this window, passing its pendingRentOut.
    SpeedButton13->OnClick = [this](TObject* s) { SpeedButton13Click(s); };
    SpeedButton11->OnClick = [this](TObject* s) { SpeedButton11Click(s); };
    SpeedButton10->OnClick = [this](TObject* s) { SpeedButton10Click(s); };
    DBGrid1->OnDblClick = [this](TObject* s) { DBGrid1DblClick(s); };
}

// In the rent-out window this is the change-all-dates button.
void TForm18::SpeedButton10Click(TObject*) {
    ChangeAllDates();
}

void TForm18::SpeedButton13Click(TObject*) {
    Form2->RequestContractPick(*this, Form2->pendingRentOut);
}

void TForm18::DBGrid1DblClick(TObject*) {
    DocumentListDblClick();
}

// Leaving a column completes the line directly; the completion's own column moves complete
// nothing.
void TForm18::DBGrid2ColExit(TObject*) {
    CompleteLine();
}

void TForm18::DBGrid2KeyDown(TObject*, WORD& key, TShiftState shift) {
    LineGridKeyDown(key, shift);
}

// Passes both movedByKey and skipNextEnter, so a click also resets how the last column was left.
void TForm18::DBGrid2CellClick(TColumn*) {
    gridCellClick(KeyFlags());
}

void TForm18::DBGrid2ColEnter(TObject*) {
    LineGridColEnter();
}

void TForm18::DBGrid2KeyPress(TObject*, char32_t& key) {
    LineGridKeyPress(key);
}

// Mirrors TForm18 with the grids swapped: DBGrid1 holds the lines and DBGrid2 the document list.
TForm19::TForm19(TComponent* owner) : TDocumentWindow(owner, "Form19", "退租单", kReturnRules) {
    DBGrid1 = lineGrid;
    DBGrid2 = documentList;
    DBGrid1->OnColExit = [this](TObject* s) { DBGrid1ColExit(s); };
    DBGrid1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid1KeyDown(s, k, sh); };
    DBGrid1->OnCellClick = [this](TColumn* c) { DBGrid1CellClick(c); };
    DBGrid1->OnColEnter = [this](TObject* s) { DBGrid1ColEnter(s); };
    DBGrid1->OnKeyPress = [this](TObject* s, char32_t& k) { DBGrid1KeyPress(s, k); };
    SpeedButton13->OnClick = [this](TObject* s) { SpeedButton13Click(s); };
    SpeedButton10->OnClick = [this](TObject* s) { SpeedButton10Click(s); };
    SpeedButton11->OnClick = [this](TObject* s) { SpeedButton11Click(s); };
    DBGrid2->OnDblClick = [this](TObject* s) { DBGrid2DblClick(s); };
}

// In the return window this is the change-all-dates button.
void TForm19::SpeedButton11Click(TObject*) {
    ChangeAllDates();
}

// Same pick as the rent-out window's, but for pendingReturn.
void TForm19::SpeedButton13Click(TObject*) {
    Form2->RequestContractPick(*this, Form2->pendingReturn);
}

void TForm19::DBGrid2DblClick(TObject*) {
    DocumentListDblClick();
}

// Same completion on column exit as the rent-out grid.
void TForm19::DBGrid1ColExit(TObject*) {
    CompleteLine();
}

void TForm19::DBGrid1KeyDown(TObject*, WORD& key, TShiftState shift) {
    LineGridKeyDown(key, shift);
}

// Unlike the rent-out grid's, the click leaves movedByKey to the Enter it injects.
void TForm19::DBGrid1CellClick(TColumn*) {
    gridCellClick({nullptr, &skipNextEnter});
}

void TForm19::DBGrid1ColEnter(TObject*) {
    LineGridColEnter();
}

void TForm19::DBGrid1KeyPress(TObject*, char32_t& key) {
    LineGridKeyPress(key);
}
