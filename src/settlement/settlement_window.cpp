// The settlement window: layout, the shared state at creation and the switch between the parameters and
// the manual sheet.
#include "settlement/settlement_window.h"

#include "common/flag_during.h"
#include "contracts/current_contract.h"
#include "contracts/shared_line_tables.h"
#include "platform/sys/datetime.h"
#include "platform/vcl/layout.h"
#include "settlement/manual_sheet.h"
#include "shell/main_window.h"
#include "shell/program_pictures.h"

// Builds the settlement window in code and switches it between the period parameters and the
// manual sheet. It also maps the algorithm buttons to their stored codes. The constructor lays out
// both panels over the same rectangle, so only one shows at a time: Panel2 by default, with Panel1
// (the sheet) hidden. Period entry goes through two DateEntryTriple objects that share one
// calendar, while hidden date pickers carry the period as settlement state. At creation the sheet
// grid is bound to the shared sheet lines and the form registers as their holder; FormCreate then
// fills the default period under the loading flag, so no change rule fires.
TForm1* Form1 = nullptr;

namespace {

// A period row: year (moved by the arrows only), month and day, with the unit labels.
DateRowControls MakePeriodRow(TForm1* form, int top, const DateRowNames& names) {
    // The same geometry serves both rows and only `top` differs, so the start and end rows stay
    // aligned column by column.
    DateRowControls row = MakeDateRow(form, form->Panel2, {110, top, 45, 45, 35, 21, true}, names);
    row.year->SetReadOnly(true);
    return row;
}

// The manual sheet's columns, in the order of SheetColumn.
void AddSheetColumns(TDBGrid* grid) {
    // Each pair is field name, then caption; the position in this array is the column index the
    // kSheet constants select, so reordering entries needs the SheetColumn order changed with it.
    const char* const columns[][2] = {{"M1", "编号"}, {"M14", "出库日期"}, {"M8", "退库日期"},
                                      {"M2", "名称"}, {"M3", "规格"},      {"M11", "件数"},
                                      {"M5", "数量"}, {"M4", "单位"},      {"M6", "日租金"},
                                      {"M7", "金额"}, {"M13", "赔付额"},   {"M12", "备注"}};
    for (const auto& [field, title] : columns) {
        TColumn* column = grid->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
        column->Title.SetColor(clYellow);
    }
    // Indexing by the SheetColumn constants is valid only after the loop has added all twelve
    // columns.
    grid->Columns()[kSheetCode]->SetColor(clInfoBk);
    grid->Columns()[kSheetUnit]->PickList.Assign({"M2", "吨", "块", "M", "根", "个"});
    grid->Columns()[kSheetRemark]->SetReadOnly(true);
    grid->Columns()[kSheetAmount]->SetMoney(true);
    grid->Columns()[kSheetCompensation]->SetMoney(true);
}

} // namespace

// Creation order matters: Panel2 and its rows must exist before the DateEntryTriple objects,
// periodCalendar before both triples that take it by reference, and all controls before the event
// handlers assigned at the end.
TForm1::TForm1(TComponent* owner) : TForm(owner) {
    Name = "Form1";
    SetCaption("租赁结算单");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    Font().SetName("宋体");
    SetClientWidth(792);
    SetClientHeight(473);

    Label4 = NewControl<TLabel>(this, this, "Label4", 12, 14, 64, 13, "客户名称：");
    Edit1 = NewControl<TEdit>(this, this, "Edit1", 78, 10, 260, 21);
    Edit1->SetReadOnly(true);
    Label5 = NewControl<TLabel>(this, this, "Label5", 356, 14, 64, 13, "合 同 号：");
    Edit3 = NewControl<TEdit>(this, this, "Edit3", 422, 10, 150, 21);
    // The customer box is read-only and the contract box disabled; both are filled by
    // Current->ShowIn at the end of the constructor, not typed in.
    Edit3->SetEnabled(false);
    SpeedButton13 = NewControl<TSpeedButton>(this, this, "SpeedButton13", 588, 7, 80, 27, "选择合同");
    SpeedButton13->SetFlat(true);

    RadioButton5 = NewControl<TRadioButton>(this, this, "RadioButton5", 16, 44, 90, 17, "累计算法");
    RadioButton2 = NewControl<TRadioButton>(this, this, "RadioButton2", 120, 44, 90, 17, "倒扣算法");
    RadioButton6 = NewControl<TRadioButton>(this, this, "RadioButton6", 224, 44, 110, 17, "自动直列算法");
    // Hidden, yet ChosenAlgorithm still tests this button first, and the code table maps it to 6.
    RadioButton6->SetVisible(false);
    RadioButton1 = NewControl<TRadioButton>(this, this, "RadioButton1", 344, 44, 90, 17, "手动直列");

    // Parameters: the period, its two rules and the settle commands.
    Panel2 = NewControl<TPanel>(this, this, "Panel2", 7, 70, 778, 345);
    Label6 = NewControl<TLabel>(this, Panel2, "Label6", 20, 39, 84, 13, "结算开始日期：");
    // MakePeriodRow returns the row's controls, and AssignTo stores them in the form's named
    // fields, so the rest of the window reaches Edit5, UpDown1, ComboBox1 and Edit6 directly.
    const DateRowControls start = MakePeriodRow(this, 35, {"Edit5", "UpDown1", "ComboBox1", "Edit6"});
    start.AssignTo(Edit5, UpDown1, ComboBox1, Edit6);
    Label7 = NewControl<TLabel>(this, Panel2, "Label7", 20, 69, 84, 13, "结算截止日期：");
    const DateRowControls end = MakePeriodRow(this, 65, {"Edit7", "UpDown2", "ComboBox2", "Edit8"});
    end.AssignTo(Edit7, UpDown2, ComboBox2, Edit8);
    MonthCalendar1 = NewControl<TMonthCalendar>(this, Panel2, "MonthCalendar1", 290, 35, 191, 154);
    // One calendar for both ends; it stands at the row it was opened from.
    periodCalendar = std::make_unique<DateCalendar>(MonthCalendar1, &dateLoadingFlag);
    // The start box runs StartBoxChanged after a typed change and after a calendar pick alike, so
    // both paths share one follow-up.
    periodStart = std::make_unique<DateEntryTriple>(
        start, *periodCalendar,
        DateTripleOptions{.place = {{}, 35},
                          .afterChange = [this] { StartBoxChanged(); },
                          .afterPick = [this] { StartBoxChanged(); }});
    // The end box differs from the start: emptyMonthToOne is set, and a calendar pick only copies
    // the box into DateTimePicker1; EndBoxChanged runs on typed changes only.
    periodEnd = std::make_unique<DateEntryTriple>(
        end, *periodCalendar,
        DateTripleOptions{.place = {{}, 65},
                          .emptyMonthToOne = true,
                          .afterChange = [this] { EndBoxChanged(); },
                          .afterPick = [this] { BoxIntoPicker(*periodEnd, DateTimePicker1); }});
    RadioGroup1 = NewControl<TRadioGroup>(this, Panel2, "RadioGroup1", 20, 110, 300, 45);
    RadioGroup1->SetColumns(2);
    RadioGroup1->Items().Assign({"最早", "接上次结算日期"});
    RadioGroup3 = NewControl<TRadioGroup>(this, Panel2, "RadioGroup3", 20, 165, 300, 45);
    RadioGroup3->SetColumns(2);
    RadioGroup3->Items().Assign({"截止到上月", "截止到本月"});
    BitBtn3 = NewControl<TBitBtn>(this, Panel2, "BitBtn3", 520, 270, 100, 33, "假期报停");
    BitBtn4 = NewControl<TBitBtn>(this, Panel2, "BitBtn4", 640, 270, 100, 33, "结   算");

    // State of the settlement that the user never sees.
    DateTimePicker2 = NewControl<TDateTimePicker>(this, Panel2, "DateTimePicker2", 520, 20, 110, 21);
    // DateTimePicker2 and DateTimePicker1 carry the period start and end, and FormCreate sets them
    // to match the boxes.
    DateTimePicker1 = NewControl<TDateTimePicker>(this, Panel2, "DateTimePicker1", 520, 45, 110, 21);
    DateTimePicker3 = NewControl<TDateTimePicker>(this, Panel2, "DateTimePicker3", 520, 70, 110, 21);
    Edit4 = NewControl<TEdit>(this, Panel2, "Edit4", 640, 20, 110, 21);
    // Disabled as well as hidden: it holds the contract's date rule rather than a choice made
    // here.
    RadioGroup2 = NewControl<TRadioGroup>(this, Panel2, "RadioGroup2", 520, 100, 230, 70, "日期算法");
    RadioGroup2->SetColumns(2);
    RadioGroup2->Items().Assign({"只算头", "只算尾", "算两头", "两头都不算"});
    RadioGroup2->SetEnabled(false);
    Label2 = NewControl<TLabel>(this, Panel2, "Label2", 520, 184, 64, 13, "是否结账：");
    RadioButton3 = NewControl<TRadioButton>(this, Panel2, "RadioButton3", 590, 182, 40, 17, "是");
    RadioButton4 = NewControl<TRadioButton>(this, Panel2, "RadioButton4", 640, 182, 40, 17, "否");
    for (TControl* hidden :
         std::initializer_list<TControl*>{DateTimePicker2, DateTimePicker1, DateTimePicker3, Edit4,
                                          RadioGroup2, Label2, RadioButton3, RadioButton4})
        hidden->SetVisible(false);

    // The manual settlement sheet, in the same place.
    Panel1 = NewControl<TPanel>(this, this, "Panel1", 7, 70, 778, 345);
    Panel1->SetVisible(false);
    Label3 = NewControl<TLabel>(this, Panel1, "Label3", 8, 8, 60, 13, "结算单：");
    DBGrid3 = NewControl<TDBGrid>(this, Panel1, "DBGrid3", 8, 34, 762, 268);
    Label1 = NewControl<TLabel>(this, Panel1, "Label1", 8, 316, 400, 13,
                                "应付租赁费总额（租赁费金额合计＋丢损赔付额合计）：");
    Edit2 = NewControl<TEdit>(this, Panel1, "Edit2", 410, 312, 120, 21);
    Button1 = NewControl<TButton>(this, Panel1, "Button1", 540, 310, 75, 25, "计算");
    Button4 = NewControl<TButton>(this, Panel1, "Button4", 300, 4, 75, 25, "汇总统计");
    Button3 = NewControl<TButton>(this, Panel1, "Button3", 380, 4, 75, 25, "打印预览");
    Button5 = NewControl<TButton>(this, Panel1, "Button5", 460, 4, 75, 25, "打印");
    Button7 = NewControl<TButton>(this, Panel1, "Button7", 540, 4, 75, 25, "帮助");
    // The help overlay sits inside the sheet panel and starts hidden; Button8 is its close button.
    Panel3 = NewControl<TPanel>(this, Panel1, "Panel3", 150, 60, 480, 200);
    Panel3->SetVisible(false);
    Memo1 = NewControl<TMemo>(this, Panel3, "Memo1", 8, 8, 464, 150);
    Memo1->SetReadOnly(true);
    Memo1->Lines().Assign({"", "自由算法中只需在此输入器材编号、出库日期、结算日期和数量即可算", "",
                           "出本次租赁费额，并可以汇总合计，它与出租单和退租单无关，是一种", "",
                           "直观灵活简单快捷的计算方式，可以快速计算某几笔单据的租赁费额。", "",
                           "可与其它算法对照。"});
    Button8 = NewControl<TButton>(this, Panel3, "Button8", 200, 166, 75, 25, "关闭");

    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 358, 428, 75, 38);
    BitBtn1->SetGlyph(ProgramPicture("button_ok.png"));
    BitBtn1->ClosesWindow = true; // the sheet saved, or the settlement started: the window closes
    WirePeriodHandlers();

    // Cumulative is the default. The click handlers are assigned only at the end of the
    // constructor, so this check runs none of them, and Panel2 is already the visible panel.
    RadioButton5->SetChecked(true);

    Query1 = std::make_unique<TQuery>("Query1");
    DataSource3 = std::make_unique<TDataSource>("DataSource3");
    // The grid shows the shared sheet lines owned by LineTables. The form only borrows them, and
    // Hold registers it as their holder, whose Held* methods answer the lines' events.
    DataSource3->SetDataSet(&LineTables->SheetLines());
    AddSheetColumns(DBGrid3);
    DBGrid3->SetDataSource(DataSource3.get());
    LineTables->Hold(SharedTable::Sheet, *this);
    ConnectSheetEvents();
    // The customer and contract boxes show the current contract; the destructor clears that link
    // with nullptrs.
    Current->ShowIn(Edit1, Edit3);

    // The handlers go last, so none of them can fire while the constructor is still setting checks
    // and dates.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    BitBtn3->OnClick = [this](TObject* s) { BitBtn3Click(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    BitBtn4->OnClick = [this](TObject* s) { BitBtn4Click(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
    RadioButton5->OnClick = [this](TObject* s) { RadioButton5Click(s); };
    RadioButton6->OnClick = [this](TObject* s) { RadioButton6Click(s); };
    SpeedButton13->OnClick = [this](TObject* s) { SpeedButton13Click(s); };
}

// Passing nullptrs detaches the boxes given to ShowIn in the constructor; the test skips this when
// Current is already gone.
TForm1::~TForm1() {
    if (Current) Current->ShowIn(nullptr, nullptr);
}

// Example: on the 17th of a month, the start box gets day 1 and the end box day 17 of that month
// and year, and the two hidden pickers get the same two days.
void TForm1::FormCreate(TObject*) {
    // The default period: from the first of this month to today.
    int year, month, day;
    DecodeDate(Date(), year, month, day);
    // The boxes' change rules would mark the start as typed; nothing has been set yet.
    const FlagDuring loading(dateLoadingFlag, 1, 0);
    periodStart->SetDate(year, month, 1);
    periodEnd->SetDate(year, month, day);
    // The pickers are set by hand to the same two days, so the hidden state agrees with the boxes
    // from the start.
    DateTimePicker2->SetDate(EncodeDate(year, month, 1));
    DateTimePicker1->SetDate(EncodeDate(year, month, day));
}

// The three computed algorithms' buttons land here; it only swaps the panels and touches neither
// dates nor sheet lines.
void TForm1::ShowParameters() {
    Panel2->Show();
    Panel1->Hide();
}

void TForm1::SpeedButton13Click(TObject*) {
    // Form2 must exist when this button is clicked; the pick goes through it with this window as
    // the requester.
    Form2->RequestContractPick(*this, Form2->pendingSettlement);
}

void TForm1::RadioButton2Click(TObject*) {
    ShowParameters();
}

void TForm1::RadioButton5Click(TObject*) {
    ShowParameters();
}

void TForm1::RadioButton6Click(TObject*) {
    ShowParameters();
}

// Manual is the fallback: it is returned when RadioButton1 is checked and also when none of the
// four is.
SettlementAlgorithm TForm1::ChosenAlgorithm() const {
    if (RadioButton6->Checked()) return SettlementAlgorithm::StraightListing;
    if (RadioButton5->Checked()) return SettlementAlgorithm::Cumulative;
    if (RadioButton2->Checked()) return SettlementAlgorithm::Deduction;
    return SettlementAlgorithm::Manual;
}

namespace {
// Pairs each stored algorithm code with a pointer to the member holding its button, so one table
// serves both directions of the mapping for any TForm1.
struct AlgorithmCodeButton {
    int code;
    TRadioButton* TForm1::*button;
};
constexpr AlgorithmCodeButton kAlgorithmCodes[] = {{2, &TForm1::RadioButton2},
                                                   {5, &TForm1::RadioButton5},
                                                   {6, &TForm1::RadioButton6},
                                                   {1, &TForm1::RadioButton1}};
} // namespace

// Code 1 is skipped in the loop and returned as the fallback, so 手动直列 checked and no button
// checked both give 1; with RadioButton2 checked, the first entry returns 2. The table tests 2, 5
// and then 6, an order unlike ChosenAlgorithm's.
int TForm1::AlgorithmCode() const {
    for (const auto& [code, button] : kAlgorithmCodes)
        if (code != 1 && (this->*button)->Checked()) return code;
    return 1;
}

// Passing 1 checks RadioButton1 through the same table, which is why that entry stays in
// kAlgorithmCodes even though AlgorithmCode skips it.
void TForm1::ChooseAlgorithm(int code) {
    for (const auto& [known, button] : kAlgorithmCodes)
        if (known == code) (this->*button)->SetChecked(true);
}
