// The statistics workbench: layout, listings, the terminated-mark filter, ticking, the list's edit gate,
// the four date rows and closing.
#include "stats/statistics_window.h"

#include "common/alternate_row_colours.h"
#include "common/edit_password_gate.h"
#include "common/flag_during.h"
#include "contracts/change_locks.h"
#include "contracts/contract_register_window.h"
#include "contracts/current_contract.h"
#include "contracts/shared_line_tables.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/sys/exception.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/layout.h"
#include "stats/rent_breakdown_window.h"
#include "stats/statistics_help_window.h"
#include "stats/unreturned_quantities_window.h"
#include "stock/sales_window.h"

// A global pointer to the workbench, null until something assigns it.
TForm27* Form27 = nullptr;

namespace {

// Empties M0 only on rows with m15<1 whose m6 lies within the bound range. Rows outside the range
// keep their marks.
const char* const kClearTicksInRange = "update tavo3 set M0='' where m15<1 and m6>=:date1 and m6<=:date2";
// A row with an empty m20 is listed as 租出合同, so it never appears under 租入合同.
const char* const kRentOutList = "select m0,m1,m2,m6,m14,m11 from tavo3 where m15<1 and m6>=:date1 and "
                                 "m6<=:date2 and (m20='租出合同' or  m20='')";
const char* const kRentInList =
    "select m0,m1,m2,m6,m14,m11 from tavo3 where m15<1 and m6>=:date1 and m6<=:date2 and m20='租入合同'";

// One date row: its label, then the year edit with its up-down, the month combo and the day edit.
TLabel* DateRow(TForm27* form, int left, int top, const char* caption, const char* labelName,
                const DateRowNames& names, DateRowControls& row) {
    // The label sits 4 pixels below the row's top and is 84 wide. The fields start right after it,
    // for example at 88 for a left of 4.
    auto* label = NewControl<TLabel>(form, form->Panel1, labelName, left, top + 4, 84, 12, caption);
    row = MakeDateRow(form, form->Panel1, {left + 84, top, 40, 40, 28, 20, false}, names);
    return label;
}

// A contract keeps its number, and its money changes only through the settlement, the payments and the
// statistics pass: those columns take nothing typed here.
struct ListColumn {
    const char* field;
    const char* title;
    int width;
    bool readOnly = false;
};
// The order here is relied on by index. Column 0 (m0) holds the tick, BitBtn6 reads the number
// from column 1 (m1), column 4 (m11) gets the 是/否 pick list, and column 5 (M14) is hidden.
const ListColumn kListColumns[] = {
    {"m0", "  ", 20},
    {"m1", "合同号 ", 70, true},
    {"m2", "客户名称", 140},
    {"m6", "建账日期", 74},
    {"m11", "是否终结", 56},
    {"M14", "最后结算日期", 80},
    {"M16", "应收总额", 80, true},
    {"m2u", "实收总额", 80, true},
    {"m9", "应收租金", 80, true},
    {"m10", "实收租金", 80, true},
    {"M12", "应收赔偿", 70, true},
    {"M13", "实收赔偿", 70, true},
    {"m17", "其它应收(含赔偿)", 110, true},
    {"m18", "假期退费", 70, true},
};

} // namespace

TForm27::TForm27(TComponent* owner) : TForm(owner) {
    Name = "Form27";
    SetCaption("报表统计");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetColor(clSkyBlue);
    Font().SetName("宋体");
    Font().SetSize(9); // 12 px
    // These are only the first bounds, since FormShow resizes the window to the screen on every
    // show.
    SetBounds(0, 132, 800, 440);

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 0, 0, 800, 76);
    Panel1->SetAlign(alTop);
    // DateRow fills these temporaries. AssignTo copies the controls into the named members, and
    // the rows are then handed to the DateEntryTriple objects below.
    DateRowControls openingStartRow{}, openingEndRow{}, periodStartRow{}, periodEndRow{};
    Label3 = DateRow(this, 4, 4, "建账起始日期：", "Label3", {"Edit5", "UpDown2", "ComboBox2", "Edit6"},
                     openingStartRow);
    openingStartRow.AssignTo(Edit5, UpDown2, ComboBox2, Edit6);
    Label4 = DateRow(this, 4, 28, "建账截止日期：", "Label4", {"Edit7", "UpDown3", "ComboBox3", "Edit8"},
                     openingEndRow);
    openingEndRow.AssignTo(Edit7, UpDown3, ComboBox3, Edit8);
    Button2 = NewControl<TButton>(this, Panel1, "Button2", 224, 3, 60, 22, "筛选");
    Button3 = NewControl<TButton>(this, Panel1, "Button3", 224, 27, 60, 22, "全部");
    Label1 = DateRow(this, 393, 4, "结算起始日期：", "Label1", {"Edit1", "UpDown1", "ComboBox1", "Edit2"},
                     periodStartRow);
    periodStartRow.AssignTo(Edit1, UpDown1, ComboBox1, Edit2);
    Edit1->SetText("0");
    Label5 = DateRow(this, 393, 28, "结算截止日期：", "Label5", {"Edit9", "UpDown4", "ComboBox4", "Edit10"},
                     periodEndRow);
    periodEndRow.AssignTo(Edit9, UpDown4, ComboBox4, Edit10);
    CheckBox3 = NewControl<TCheckBox>(this, Panel1, "CheckBox3", 612, 5, 72, 17, "最早日期");
    BitBtn2 = NewControl<TBitBtn>(this, Panel1, "BitBtn2", 688, 2, 54, 22, "帮  助");
    BitBtn1 = NewControl<TBitBtn>(this, Panel1, "BitBtn1", 744, 2, 54, 22, "关  闭");
    BitBtn6 = NewControl<TBitBtn>(this, Panel1, "BitBtn6", 612, 26, 80, 22, "选中/取消");
    BitBtn5 = NewControl<TBitBtn>(this, Panel1, "BitBtn5", 696, 26, 80, 22, "开始统计");
    RadioButton1 = NewControl<TRadioButton>(this, Panel1, "RadioButton1", 4, 55, 76, 17, "租出合同");
    RadioButton1->SetChecked(true);
    RadioButton2 = NewControl<TRadioButton>(this, Panel1, "RadioButton2", 82, 55, 76, 17, "租入合同");
    CheckBox1 = NewControl<TCheckBox>(this, Panel1, "CheckBox1", 162, 55, 96, 17, "显示已结帐单");
    CheckBox2 = NewControl<TCheckBox>(this, Panel1, "CheckBox2", 260, 55, 96, 17, "显示未结账单");
    CheckBox2->SetChecked(true);
    CheckBox5 = NewControl<TCheckBox>(this, Panel1, "CheckBox5", 358, 55, 80, 17, "全选/取消");
    CheckBox4 = NewControl<TCheckBox>(this, Panel1, "CheckBox4", 440, 55, 64, 17, "增强色");
    Button4 = NewControl<TButton>(this, Panel1, "Button4", 508, 51, 104, 22, "租赁费明细统计");
    Button5 = NewControl<TButton>(this, Panel1, "Button5", 616, 51, 92, 22, "未退数量统计");
    BitBtn7 = NewControl<TBitBtn>(this, Panel1, "BitBtn7", 712, 51, 86, 22, "生成Excel");
    // Edit3 and Edit4 are hidden and hold the opening range as joined texts. Relist, ClearTicks
    // and StartReport read the range only from them, and 全部 empties them.
    Edit3 = NewControl<TEdit>(this, Panel1, "Edit3", 230, 52, 80, 20);
    Edit3->SetVisible(false);
    Edit4 = NewControl<TEdit>(this, Panel1, "Edit4", 314, 52, 80, 20);
    Edit4->SetVisible(false);
    // Hidden. CheckBox3Click sets DateTimePicker2 to 1900-01-01 when 最早日期 is ticked.
    DateTimePicker2 = NewControl<TDateTimePicker>(this, Panel1, "DateTimePicker2", 400, 52, 90, 20);
    DateTimePicker2->SetVisible(false);
    DateTimePicker1 = NewControl<TDateTimePicker>(this, Panel1, "DateTimePicker1", 494, 52, 90, 20);
    DateTimePicker1->SetVisible(false);
    // Hidden. Button1 is reached through BitBtn1Click, which calls its handler directly.
    Button1 = NewControl<TButton>(this, this, "Button1", 700, 40, 75, 25, "确定");
    Button1->SetVisible(false);

    Query1 = std::make_unique<TQuery>("Query1");
    Query1->SetRowsOnDemand(true); // a list of every contract keeps only what is shown
    Query2 = std::make_unique<TQuery>("Query2");
    Query3 = std::make_unique<TQuery>("Query3");
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Query1.get());
    // With Panel1 aligned to the top at 76 high, the grid takes the rest of the client area.
    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 0, 76, 800, 364);
    DBGrid1->SetAlign(alClient);
    DBGrid1->SetDataSource(DataSource1.get());
    DBGrid1->Line().SetRules({}); // no command adds a line here: Insert adds none either
    CloseBoxButton = BitBtn1;
    for (const ListColumn& shown : kListColumns) {
        TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(shown.field);
        column->Title.SetCaption(shown.title);
        column->SetWidth(shown.width);
        column->SetReadOnly(shown.readOnly);
    }
    // Starting at 1 leaves the tick column out of the loop. Column 1 gets the info colour and the
    // others get button face, and then column 0 is set to the window colour.
    for (int i = 1; i < DBGrid1->Columns().Count(); ++i) {
        DBGrid1->Columns()[i]->SetColor(i == 1 ? clInfoBk : clBtnFace);
        DBGrid1->Columns()[i]->Title.SetColor(clInfoBk);
    }
    DBGrid1->Columns()[0]->SetColor(clWindow);
    // With PickListOnly, m11 can only take 是 or 否, the same values ApplyTerminatedFilter filters
    // on.
    DBGrid1->Columns()[4]->PickList.Add("是");
    DBGrid1->Columns()[4]->PickList.Add("否");
    DBGrid1->Columns()[4]->PickListOnly = true;
    DBGrid1->Columns()[5]->SetVisible(false);

    // Over the grid, under the row that opened them; only their Top moves.
    MonthCalendar1 = NewControl<TMonthCalendar>(this, this, "MonthCalendar1", 0, Label3->Top() + 20, 191, 154);
    MonthCalendar2 = NewControl<TMonthCalendar>(this, this, "MonthCalendar2", 393, Label1->Top() + 20, 191, 154);
    // Each calendar is shared by a pair of rows: the opening rows use MonthCalendar1 and the
    // period rows use MonthCalendar2. All four triples share the same dateTripleLoading flag.
    openingCalendar = std::make_unique<DateCalendar>(MonthCalendar1, &dateTripleLoading);
    periodCalendar = std::make_unique<DateCalendar>(MonthCalendar2, &dateTripleLoading);
    // Places a calendar 20 pixels below its label's top. Label3's top is 8, giving 28, and
    // Label4's is 32, giving 52.
    auto under = [](TLabel* label) {
        return DateTripleOptions{.place = {{}, label->Top() + 20}, .dayToOneWhenInvalid = true};
    };
    openingStart = std::make_unique<DateEntryTriple>(openingStartRow, *openingCalendar, under(Label3));
    openingEnd = std::make_unique<DateEntryTriple>(openingEndRow, *openingCalendar, under(Label4));
    DateTripleOptions periodStartOptions = under(Label1);
    periodStartOptions.changeHandling = false; // its own handlers below
    periodStart = std::make_unique<DateEntryTriple>(periodStartRow, *periodCalendar, periodStartOptions);
    periodEnd = std::make_unique<DateEntryTriple>(periodEndRow, *periodCalendar, under(Label5));
    // 最早日期 starts checked, and the start row is disabled by hand. CheckBox3's OnClick is attached
    // only further down, so CheckBox3Click does not run here.
    CheckBox3->SetChecked(true);
    for (TControl* control : std::initializer_list<TControl*>{Edit1, UpDown1, ComboBox1, Edit2})
        control->SetEnabled(false);

    // Every handler is attached after the texts and checks above are set, so none of those
    // settings fire a handler.
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
    RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    CheckBox2->OnClick = [this](TObject* s) { CheckBox2Click(s); };
    BitBtn6->OnClick = [this](TObject* s) { BitBtn6Click(s); };
    DBGrid1->OnCellClick = [this](TColumn* c) { DBGrid1CellClick(c); };
    CheckBox5->OnClick = [this](TObject* s) { CheckBox5Click(s); };
    Query1->BeforeEdit = [this](TDataSet* d) { Query1BeforeEdit(d); };
    Query1->OnNewRecord = [this](TDataSet* d) { Query1NewRecord(d); };
    DBGrid1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid1KeyDown(s, k, sh); };
    DBGrid1->OnDrawColumnCell = [this](TObject* s, const TRect& r, int d, TColumn* c, TGridDrawState st) {
        DBGrid1DrawColumnCell(s, r, d, c, st);
    };
    CheckBox4->OnClick = [this](TObject* s) { CheckBox4Click(s); };
    CheckBox3->OnClick = [this](TObject* s) { CheckBox3Click(s); };
    Edit1->OnChange = [this](TObject* s) { Edit1Change(s); };
    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
    BitBtn5->OnClick = [this](TObject* s) { BitBtn5Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    BitBtn7->OnClick = [this](TObject* s) { BitBtn7Click(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

// ---- Listing

void TForm27::Relist(const std::string& sql) {
    // Closes first so the SQL text can be replaced. Dates are bound only when the SQL names
    // :date1, and both come from the texts in Edit3 and Edit4.
    Query1->Close();
    Query1->SetSQL(sql);
    if (sql.find(":date1") != std::string::npos) {
        const OpeningRange range = RangeOfTexts(Edit3->Text(), Edit4->Text());
        Query1->ParamByName("date1").SetAsDate(range.from);
        Query1->ParamByName("date2").SetAsDate(range.to);
    }
    Query1->Open();
}

void TForm27::ClearTicks(const std::string& sql) {
    // Query3 is a scratch query shared with BitBtn6Click, and it is closed before each new
    // statement.
    TQuery& scratch = *Query3;
    scratch.Close();
    scratch.SetSQL(sql);
    if (sql.find(":date1") != std::string::npos) {
        const OpeningRange range = RangeOfTexts(Edit3->Text(), Edit4->Text());
        scratch.ParamByName("date1").SetAsDate(range.from);
        scratch.ParamByName("date2").SetAsDate(range.to);
    }
    scratch.ExecSQL();
}

// 建账起始日期 := the earliest opening date of the query's contracts (today without one); 建账截止日期 := today.
void TForm27::SetOpeningStartFrom(const char* sql) {
    // The SQL must name its column m6, which is why the min() in Button3Click is aliased.
    TQuery& earliest = *Query2;
    earliest.Close();
    earliest.SetSQL(sql);
    earliest.Open();
    TField* first = earliest.FieldByName("m6");
    // min() over no rows still returns one row, holding NULL, so an empty table falls back to
    // today.
    openingStart->SetDate(first->IsNull() ? Date() : first->AsDateTime());
    openingEnd->SetDate(Date());
}

// Both triples are checked first, so an invalid one changes neither range, ticks nor list.
void TForm27::Button2Click(TObject*) {
    for (const DateEntryTriple* triple : {openingStart.get(), openingEnd.get()}) {
        TDateTime date;
        if (!triple->TryDate(date)) {
            ShowMessage(triple->InvalidDateText());
            return;
        }
    }
    Edit3->SetText(openingStart->JoinedText());
    Edit4->SetText(openingEnd->JoinedText());
    // The marks are cleared before the list is reopened, so the new list shows none ticked in its
    // range.
    ClearTicks(kClearTicksInRange);
    // The grid binds its columns by field name, so the order of m11 and m14 here does not matter
    // to it.
    Relist("select m0,m1,m2,m6,m11,m14 from tavo3 where m15<1 and M6>=:date1 and M6<=:date2");
}

void TForm27::Button3Click(TObject*) {
    // 全部 clears the marks of every m15<1 row, empties the range texts, and lists only rows whose
    // m1 is not empty. It then sets the opening start from the earliest m6 of those rows.
    ClearTicks("update tavo3 set M0='' where m15<1");
    Edit3->SetText("");
    Edit4->SetText("");
    Relist("select m0,m1,m2,m6,m14,m11 from tavo3 where m1<>'' and m15<1");
    SetOpeningStartFrom("select min(m6) as m6 from tavo3 where m1<>'' and m15<1");
}

// A new direction unticks its whole list, each row through the edit gate.
void TForm27::RadioButton1Click(TObject*) {
    Relist(kRentOutList);
    SetEveryTick("");
}

void TForm27::RadioButton2Click(TObject*) {
    Relist(kRentInList);
    SetEveryTick("");
}

// ---- Filter

void TForm27::ApplyTerminatedFilter() {
    // Both boxes checked leaves the filter empty and shows every row. Only the first gives
    // m11='是', only the second gives m11='否', and neither shows just the rows whose m11 is empty.
    const bool settled = CheckBox1->Checked(), unsettled = CheckBox2->Checked();
    std::string filter;
    if (settled && !unsettled) filter = "m11='是'";
    if (!settled && unsettled) filter = "m11='否'";
    if (!settled && !unsettled) filter = "m11=''";
    // The row shown stays current when the new filter keeps it (the opening has just located it).
    const std::string current =
        Query1->Active() && !Query1->IsEmpty() ? Query1->FieldByName("m1")->AsString() : "";
    // Filtering is switched off and back on so the new text takes effect.
    Query1->SetFiltered(false);
    Query1->SetFilter(filter);
    Query1->SetFiltered(true);
    // If the old row fails the new filter, Locate does not find it and the cursor stays where the
    // filter left it.
    if (!current.empty() && !Query1->IsEmpty()) Query1->Locate("m1", {Variant(current)});
}

void TForm27::CheckBox1Click(TObject*) {
    ApplyTerminatedFilter();
}

void TForm27::CheckBox2Click(TObject*) {
    ApplyTerminatedFilter();
}

void TForm27::FormShow(TObject*) {
    // Reset on each show, so the first report after a show runs 开始统计 again through StartReport.
    statisticsDone = 0;
    if (CheckBox3->Checked()) {
        Edit1->SetText("");
        for (TControl* control : std::initializer_list<TControl*>{Edit1, UpDown1, ComboBox1, Edit2})
            control->SetEnabled(false);
    }
    ApplyTerminatedFilter();
    // The window spans the screen width from y 132, at the screen height minus 160. For example, a
    // 1024×768 screen gives 1024×608, ending at 740.
    SetBounds(0, 132, Screen->Width(), Screen->Height() - 160);
}

// ---- Ticking

void TForm27::ReopenOn(int recNo) {
    // After reopening, the old position is clamped into 1..RecordCount. With 10 rows, 12 becomes
    // 10 and 0 becomes 1.
    Query1->Close();
    Query1->Open();
    if (!Query1->IsEmpty()) Query1->SetRecNo(std::min(std::max(recNo, 1), Query1->RecordCount()));
}

// Flips the mark of the current contract through SQL rather than through the grid, then reopens
// the list to show the change.
void TForm27::BitBtn6Click(TObject*) {
    if (!Query1->Active() || Query1->IsEmpty()) return;
    const std::string number = DBGrid1->Columns()[1]->Field()->AsString();
    const bool ticked = DBGrid1->Columns()[0]->Field()->AsString() == kContractTick;
    const int recNo = Query1->RecNo();
    TQuery& tick = *Query3;
    tick.Close();
    // Every row with this m1 gets the mark, including rows the filter hides.
    tick.SetSQL("update tavo3 set m0=:mark where m1=:number");
    tick.ParamByName("mark").SetAsString(ticked ? "" : kContractTick);
    tick.ParamByName("number").SetAsString(number);
    tick.ExecSQL();
    ReopenOn(recNo);
}

void TForm27::DBGrid1CellClick(TColumn*) {
    if (!Query1->Active() || Query1->IsEmpty()) return;
    // A click only ever sets the mark. The Edit goes through Query1BeforeEdit, so a refused gate
    // aborts before Post.
    DBGrid1->Line().Open(); // the clicked line is the one the clerk ticks
    Query1->Edit();
    DBGrid1->Columns()[0]->Field()->SetAsString(kContractTick);
    Query1->Post();
}

// The edit gate is passed once, before the batch opens: a prompt waiting for a person inside it would
// keep the tables locked against every other program. A refusal changes nothing; the rows go to the disk
// by their row ids in one commit, through one statement, and the list is read again once, when the walk
// ends. A walk that fails, or whose commit is refused, leaves the list read again too, showing what the
// table holds.
void TForm27::SetEveryTick(const std::string& mark) {
    if (!Query1->Active()) return;
    if (!editPasswordGate(Locks->editLock, GateKind::FullCheck)) {
        savedRecNo = Query1->RecNo();
        return;
    }
    const int recNo = Query1->RecNo();
    try {
        TDatabase& db = Query1->Database();
        TWriteBatch batch(db);
        const std::string path = db.FindFile("tavo3.DB");
        if (path.empty()) TableMissing("tavo3.DB");
        // The statement addresses rows by row id and is built once, then rebound for each row of
        // the walk.
        TStatement tick(db, "UPDATE " + db.QualifiedTable(path) + " SET m0=? WHERE rowid=?", {path});
        const Variant value(mark);
        Query1->DisableControls();
        for (Query1->First(); !Query1->Eof(); Query1->Next()) {
            const long long rowid = Query1->CurrentRowId();
            if (rowid == 0 || !Query1->CanModify()) Query1->Edit(); // refuses as an edit of the row does
            tick.Bind(1, value);
            tick.Bind(2, Variant(rowid));
            // Step writes the current row, and Reset lets the same statement be bound again for
            // the next one.
            tick.Step();
            tick.Reset();
        }
        db.Touch(path);
    } catch (...) {
        ReadAgainAfterFailure(recNo);
        throw;
    }
    // Controls are enabled only on success. On failure ReadAgainAfterFailure enables them.
    Query1->EnableControls();
    ReopenOn(recNo);
}

void TForm27::ReadAgainAfterFailure(int recNo) {
    // A failure can come before DisableControls, for example in FindFile or TableMissing. That is
    // why the controls are enabled only when they are actually disabled.
    if (Query1->ControlsDisabled()) Query1->EnableControls();
    try {
        ReopenOn(recNo);
    } catch (...) {
        // the first failure is the one on its way to the user
    }
}

void TForm27::CheckBox5Click(TObject*) {
    if (!Query1->Active() || Query1->IsEmpty()) return;
    const int recNo = Query1->RecNo();
    // On a refusal SetEveryTick returns without reopening, so the list keeps its rows.
    SetEveryTick(CheckBox5->Checked() ? kContractTick : "");
    Query1->SetRecNo(recNo);
}

// ---- List events

// A refusal vetoes the edit silently: the row keeps its stored values and the list stays live on it.
void TForm27::Query1BeforeEdit(TDataSet* dataSet) {
    if (editPasswordGate(Locks->editLock, GateKind::FullCheck)) return;
    savedRecNo = dataSet->RecNo();
    Abort();
}

// The list never adds a contract: the new row is dropped at once.
void TForm27::Query1NewRecord(TDataSet*) {
    Abort();
}

void TForm27::DBGrid1KeyDown(TObject*, WORD& key, TShiftState shift) {
    // Ctrl+Delete is swallowed by zeroing the key, so the grid deletes no record.
    if (key == VK_DELETE && (shift & ssCtrl)) key = 0;
}

void TForm27::DBGrid1DrawColumnCell(TObject*, const TRect& rect, int dataCol, TColumn* column,
                                    TGridDrawState state) {
    // The 增强色 box is read on every paint, so CheckBox4Click only needs to repaint.
    alternateRowColours(*DBGrid1, rect, dataCol, column, state, CheckBox4->Checked());
}

void TForm27::CheckBox4Click(TObject*) {
    DBGrid1->Invalidate();
}

// ---- Dates

void TForm27::CheckBox3Click(TObject*) {
    // When checked, the start row is emptied and disabled and the picker goes to 1900-01-01. When
    // unchecked, the row is enabled and filled from the end row.
    const bool earliest = CheckBox3->Checked();
    if (earliest) {
        UpDown1->SetPosition(0);
        Edit1->SetText("");
        // These texts fire the change handlers, and PeriodStartChange returns at once because 最早日期
        // is checked.
        ComboBox1->SetText("");
        Edit2->SetText("");
    }
    for (TControl* control : std::initializer_list<TControl*>{Edit1, UpDown1, ComboBox1, Edit2})
        control->SetEnabled(!earliest);
    if (earliest) {
        DateTimePicker2->SetDate(EncodeDate(1900, 1, 1));
        return;
    }
    // The period then starts on the first day of the end month.
    UpDown1->SetPosition(UpDown4->Position());
    ComboBox1->SetText(ComboBox4->Text());
    Edit2->SetText("1");
}

void TForm27::Edit1Change(TObject*) {
    PeriodStartChange(true);
}

void TForm27::ComboBox1Change(TObject*) {
    PeriodStartChange(false);
}

// Nothing under 最早日期; an empty day first takes the end row's year and month and the day 1.
void TForm27::PeriodStartChange(bool year) {
    // dateTripleLoading is 1 while this method fills the row. The FlagDuring below sets it for its
    // scope, so the texts it sets do not call back in here.
    if (dateTripleLoading == 1 || CheckBox3->Checked()) return;
    if (Edit2->Text().empty()) {
        FlagDuring loading(dateTripleLoading, 1);
        periodStart->UpDown->SetPosition(UpDown4->Position());
        ComboBox1->SetText(ComboBox4->Text());
        Edit2->SetText("1");
    }
    // The flag only picks which part of the triple reacts: year for Edit1, month for ComboBox1.
    if (year)
        periodStart->YearChange();
    else
        periodStart->MonthChange();
}

// ---- Window

void TForm27::BitBtn1Click(TObject* sender) {
    // With deleteLock at 1, editLock is set to 1 before Button1Click runs, so a pending change is
    // cancelled rather than written.
    if (Locks->deleteLock == 1) Locks->editLock = 1;
    // Hides the window that BitBtn2 shows.
    Form32->Hide();
    Button1Click(sender);
}

// A change still pending in the grid is written back unless editing is locked.
void TForm27::Button1Click(TObject*) {
    LineTables->gridEditing = 0;
    if (Query1->Active() && !Query1->IsEmpty()) {
        // A false from WriteOnClose cancels the pending change. The guard flags below are set
        // whether the change was written or cancelled.
        if (Locks->editLock != 1 && !WriteOnClose([this] {
                const LineEntry::Writing storing(DBGrid1->Line(), {Query1->GetBookmark()});
                Query1->Edit();
                Query1->Post();
            }))
            Query1->Cancel();
        Current->contractStampGuard = 1;
        Form5->salesDocumentShown = 1;
    }
    // Hiding runs after the data handling, whether or not the list has rows.
    Hide();
}

void TForm27::BitBtn2Click(TObject*) {
    Form32->Show();
}

// ---- Reports

std::optional<OpeningRange> TForm27::StartReport() {
    // The first report since the last show runs 开始统计 with statisticsDone already at 1. If it is 0
    // afterwards, the report ends with no range.
    if (statisticsDone == 0) {
        statisticsDone = 1;
        BitBtn5Click(BitBtn5);
        if (statisticsDone == 0) return std::nullopt;
    }
    if (Query1->Active() && !Query1->IsEmpty()) {
        try {
            // Writes back a pending line before the reports read the table. Only EAbort is caught,
            // so any other failure propagates to the caller.
            const LineEntry::Writing storing(DBGrid1->Line(), {Query1->GetBookmark()});
            Query1->Edit();
            Query1->Post();
        } catch (const EAbort&) {
            return std::nullopt; // the gate refused: it has said so
        }
    }
    // Closes the datasets of any result window that exists, so the next report reads its rows
    // anew.
    for (TStatisticsResultWindow* window : {static_cast<TStatisticsResultWindow*>(Form26),
                                            static_cast<TStatisticsResultWindow*>(Form28)}) {
        if (!window) continue;
        window->Query1->Close();
        window->Table1->Close();
    }
    // The range comes from the texts in Edit3 and Edit4, the last range applied with 筛选.
    return RangeOfTexts(Edit3->Text(), Edit4->Text());
}
