// The document windows: frame, header, date triples, document list, line grid and the grid's keys.
#include "contracts/document_window.h"

#include "common/read_aloud.h"
#include "platform/vcl/layout.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"
#include "shell/video_window.h"

TForm18* Form18 = nullptr;
TForm19* Form19 = nullptr;

namespace {

const DocumentRules kRentOutRules{
    .kind = lkRentOut,
    .lineGridName = "DBGrid2",
    .listGridName = "DBGrid1",
    .lines = &TForm1::Table2,
    .lineSource = &TForm1::DataSource2,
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
};

const DocumentRules kReturnRules{
    .kind = lkReturn,
    .lineGridName = "DBGrid1",
    .listGridName = "DBGrid2",
    .lines = &TForm1::Table5,
    .lineSource = &TForm1::DataSource4,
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
};

const int kLineDateLeft = 16;
const int kRangeLabelLeft = 470;

} // namespace

TDocumentWindow::TDocumentWindow(TComponent* owner, const char* name, const char* caption,
                                 const DocumentRules& documentRules)
    : TForm(owner), rules(documentRules) {
    Name = name;
    SetCaption(caption);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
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
    Edit2 = NewControl<TEdit>(this, this, "Edit2", 700, 4, 80, 21);
    Edit4 = NewControl<TEdit>(this, this, "Edit4", 700, 28, 80, 21);
    Edit2->SetVisible(false);
    Edit4->SetVisible(false);

    RadioGroup1 = NewControl<TRadioGroup>(this, this, "RadioGroup1", 300, 62, 280, 38);
    RadioGroup1->SetColumns(3);
    RadioGroup1->Items().Assign({"汇总显示", "分单显示 ", "合并显示"});
    RadioGroup1->SetItemIndex(1);
    CheckBox1 = NewControl<TCheckBox>(this, this, "CheckBox1", 600, 72, 80, 17, "显示小计");
    CheckBox2 = NewControl<TCheckBox>(this, this, "CheckBox2", 600, 96, 80, 17, "朗读数字");

    Query1 = std::make_unique<TQuery>("Query1");
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Query1.get());
    // The list lies under the line grid; hiding the line grid reveals it.
    documentList = MakeDocumentList();
    lineGrid = MakeLineGrid();

    MonthCalendar1 = NewControl<TMonthCalendar>(this, this, "MonthCalendar1", kLineDateLeft, 96, 191, 154);
    MonthCalendar1->SetVisible(false);
    calendar = std::make_unique<DateCalendar>(MonthCalendar1);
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

    OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TDocumentWindow::FormCreate(TObject*) {
    lineDate->SetDate(Date());
}

TTable& TDocumentWindow::Lines() const {
    return *(Form1->*rules.lines);
}

TDBGrid* TDocumentWindow::MakeDocumentList() {
    auto* grid = NewControl<TDBGrid>(this, this, rules.listGridName, 8, 120, 776, 370);
    for (const auto& [field, title] : {std::pair{"m20", "单据号"}, std::pair{"m8", rules.listDateTitle}}) {
        TColumn* column = grid->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
    }
    grid->SetReadOnly(true);
    grid->SetDataSource(DataSource1.get());
    return grid;
}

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
    grid->Columns()[0]->DropDownRows = 30;
    grid->Columns()[2]->DropDownRows = 20;
    TColumn* remark = grid->Columns()[10];
    if (rules.kind == lkReturn) {
        remark->PickList.Assign({"修理费", "运费", "卸车费", "调直修理", "缺失修理", "打眼处理", "清理上油",
                                 "清理灰尘", "报废理赔", "缺档", "缺螺丝", "其它"});
        remark->DropDownRows = 9;
    } else {
        remark->PickList.Assign({"运费", "装车费", "清理上油", "袋子费", "打包带", "其它"});
    }
    grid->SetDataSource((Form1->*rules.lineSource).get());
    return grid;
}

void TDocumentWindow::LineGridKeyDown(WORD& key, TShiftState shift) {
    gridEnterKey(kDocumentGridKeys, KeyFlags(), Form16->RadioGroup1->ItemIndex(), lineGrid->SelectedIndex(), key,
                 shift);
}

void TDocumentWindow::LineGridColEnter() {
    Form1->gridEditing = 1;
}

void TDocumentWindow::LineGridKeyPress(char32_t key) {
    lineModified = 1;
    Form1->gridEditing = 1;
    if (CheckBox2->Checked()) readAloudDigit(key, Form45->MediaPlayer1, Form1->programFolder);
}

TForm18::TForm18(TComponent* owner) : TDocumentWindow(owner, "Form18", "出租单", kRentOutRules) {
    DBGrid1 = documentList;
    DBGrid2 = lineGrid;
    DBGrid2->OnColExit = [this](TObject* s) { DBGrid2ColExit(s); };
    DBGrid2->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid2KeyDown(s, k, sh); };
    DBGrid2->OnCellClick = [this](TColumn* c) { DBGrid2CellClick(c); };
    DBGrid2->OnColEnter = [this](TObject* s) { DBGrid2ColEnter(s); };
    DBGrid2->OnKeyPress = [this](TObject* s, char32_t& k) { DBGrid2KeyPress(s, k); };
    SpeedButton13->OnClick = [this](TObject* s) { SpeedButton13Click(s); };
}

void TForm18::SpeedButton13Click(TObject*) {
    Form2->RequestContractPick(*this, Form2->pendingRentOut);
}

void TForm18::DBGrid2ColExit(TObject*) {
    CompleteLine();
}

void TForm18::DBGrid2KeyDown(TObject*, WORD& key, TShiftState shift) {
    LineGridKeyDown(key, shift);
}

void TForm18::DBGrid2CellClick(TColumn*) {
    gridCellClick(KeyFlags());
}

void TForm18::DBGrid2ColEnter(TObject*) {
    LineGridColEnter();
}

void TForm18::DBGrid2KeyPress(TObject*, char32_t& key) {
    LineGridKeyPress(key);
}

TForm19::TForm19(TComponent* owner) : TDocumentWindow(owner, "Form19", "退租单", kReturnRules) {
    DBGrid1 = lineGrid;
    DBGrid2 = documentList;
    DBGrid1->OnColExit = [this](TObject* s) { DBGrid1ColExit(s); };
    DBGrid1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid1KeyDown(s, k, sh); };
    DBGrid1->OnCellClick = [this](TColumn* c) { DBGrid1CellClick(c); };
    DBGrid1->OnColEnter = [this](TObject* s) { DBGrid1ColEnter(s); };
    DBGrid1->OnKeyPress = [this](TObject* s, char32_t& k) { DBGrid1KeyPress(s, k); };
    SpeedButton13->OnClick = [this](TObject* s) { SpeedButton13Click(s); };
}

void TForm19::SpeedButton13Click(TObject*) {
    Form2->RequestContractPick(*this, Form2->pendingReturn);
}

void TForm19::DBGrid1ColExit(TObject*) {
    CompleteLine();
}

void TForm19::DBGrid1KeyDown(TObject*, WORD& key, TShiftState shift) {
    LineGridKeyDown(key, shift);
}

// Unlike the rent-out grid's, the click leaves movedByKey to the Enter it injects.
void TForm19::DBGrid1CellClick(TColumn*) {
    gridCellClick({nullptr, nullptr, &skipNextEnter});
}

void TForm19::DBGrid1ColEnter(TObject*) {
    LineGridColEnter();
}

void TForm19::DBGrid1KeyPress(TObject*, char32_t& key) {
    LineGridKeyPress(key);
}
