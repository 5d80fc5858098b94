// The contract register: layout, its list commands, the grid's gates, deleting, the pick and the openers of
// the details, termination, undelete and clean-data windows.
#include "contracts/contract_register_window.h"

#include "common/edit_password_gate.h"
#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "contracts/current_contract.h"
#include "contracts/shared_line_tables.h"
#include "contracts/termination_window.h"
#include "platform/db/db_error.h"
#include "platform/sys/text.h"
#include "platform/vcl/layout.h"
#include "shell/clean_data_window.h"
#include "shell/deleted_contracts_window.h"
#include "shell/main_window.h"
#include "shell/program_pictures.h"
#include "stock/sales_window.h"

TForm23* Form23 = nullptr;

namespace {

const char* const kContractGone = "所选合同已被其它程序删除，合同列表已重新读取！";

// Every register list starts from this text; OpenContractList and Search only append " and ..."
// conditions to it. m15<1 keeps live rows and m1<>'' keeps rows that have a number.
const char* const kListSql = "select m1,m2,m4,m5,m6,m14,m7,m15,m11,m20,m21 from tavo3 where m15<1 and m1<>''";

// Rent-out also takes rows whose m20 is blank. Both appends nothing, so both directions are
// listed.
const char* DirectionCondition(ListDirection direction) {
    switch (direction) {
    case ListDirection::RentOut:
        return " and (m20='租出合同' or  m20='')";
    case ListDirection::RentIn:
        return " and m20='租入合同'";
    case ListDirection::Both:
        break;
    }
    return "";
}

// The typed text as a LIKE pattern that matches any name containing it, wildcards taken literally.
std::string ContainsPattern(const std::string& text) {
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

} // namespace

OpeningRange RangeOfTexts(const std::string& from, const std::string& to) {
    // The default start is built with the separator dateSeparatorProbe returns, so StrToDate reads
    // it as it reads the typed texts.
    const std::string separator = dateSeparatorProbe();
    return {StrToDate(from.empty() ? "1900" + separator + "01" + separator + "01" : from),
            to.empty() ? Date() : StrToDate(to)};
}

void OpenContractList(TQuery& query, ListDirection direction, const std::optional<OpeningRange>& range) {
    query.Close();
    std::string sql = std::string(kListSql) + DirectionCondition(direction);
    // The parameters can only be bound after SetSQL has installed the text that names them.
    if (range) sql += " and m6>=:date1 and m6<=:date2";
    query.SetSQL(sql);
    if (range) {
        query.ParamByName("date1").SetAsDate(range->from);
        query.ParamByName("date2").SetAsDate(range->to);
    }
    query.Open();
}

std::string CurrentContractShown() {
    // Reads the first sub-item of the list's first item, so the list must hold at least one item.
    return Form2->ListView2->Items(0).SubItems()[0];
}

TForm23::TForm23(TComponent* owner) : TForm(owner) {
    Name = "Form23";
    SetCaption("合同管理");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(792);
    SetClientHeight(520);

    RadioButton1 = NewControl<TRadioButton>(this, this, "RadioButton1", 12, 12, 80, 17, "租出合同");
    RadioButton1->SetChecked(true);
    RadioButton2 = NewControl<TRadioButton>(this, this, "RadioButton2", 96, 12, 80, 17, "租入合同");
    Label1 = NewControl<TLabel>(this, this, "Label1", 196, 14, 64, 13, "合 同 号：");
    Edit1 = NewControl<TEdit>(this, this, "Edit1", 262, 10, 130, 21);
    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 396, 8, 56, 25, "搜索");
    Label2 = NewControl<TLabel>(this, this, "Label2", 472, 14, 64, 13, "客户名称：");
    Edit2 = NewControl<TEdit>(this, this, "Edit2", 538, 10, 180, 21);
    BitBtn2 = NewControl<TBitBtn>(this, this, "BitBtn2", 722, 8, 56, 25, "搜索");

    Label3 = NewControl<TLabel>(this, this, "Label3", 12, 46, 84, 13, "建帐起始日期：");
    const DateRowControls start =
        MakeDateRow(this, this, {98, 42, 44, 36, 28, 21, false}, {"Edit5", "UpDown2", "ComboBox2", "Edit6"});
    start.AssignTo(Edit5, UpDown2, ComboBox2, Edit6);
    Label4 = NewControl<TLabel>(this, this, "Label4", 262, 46, 64, 13, "截止日期：");
    const DateRowControls end =
        MakeDateRow(this, this, {326, 42, 44, 36, 28, 21, false}, {"Edit7", "UpDown3", "ComboBox3", "Edit8"});
    end.AssignTo(Edit7, UpDown3, ComboBox3, Edit8);
    Button2 = NewControl<TButton>(this, this, "Button2", 490, 40, 64, 25, "筛选");
    Button3 = NewControl<TButton>(this, this, "Button3", 562, 40, 64, 25, "全部");
    Edit3 = NewControl<TEdit>(this, this, "Edit3", 640, 42, 60, 21);
    Edit4 = NewControl<TEdit>(this, this, "Edit4", 704, 42, 60, 21);
    Edit3->SetVisible(false);
    Edit4->SetVisible(false);

    Query1 = std::make_unique<TQuery>("Query1");
    Query1->SetRowsOnDemand(true); // a list of every contract keeps only what is shown
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Query1.get());
    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 8, 74, 776, 392);
    DBGrid1->SetDataSource(DataSource1.get());
    DBGrid1->Line().SetRules({}); // no command adds a line here: Insert adds none either
    const char* const columns[][2] = {{"M1", "合同号"},        {"M2", "客户名称"},    {"M4", "地址"},
                                      {"M5", "电话"},          {"M21", "身份证号码"}, {"M6", "建帐日期"},
                                      {"M14", "最后结算日期"}, {"M20", "合同类型"},   {"M11", "是否终结"}};
    for (const auto& [field, title] : columns) {
        TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
    }
    // Only the number column (M1) is read-only and greyed; the grid can still edit the other
    // columns through Query1AfterEdit's gate.
    DBGrid1->Columns()[0]->SetReadOnly(true);
    DBGrid1->Columns()[0]->SetColor(clBtnFace);
    // The loop indexes this array by the column count, so every column added above needs a width
    // here too.
    const int widths[] = {64, 126, 96, 80, 112, 74, 78, 64, 56}; // all within the grid, no column cut
    for (int i = 0; i < DBGrid1->Columns().Count(); ++i)
        DBGrid1->Columns()[i]->SetWidth(widths[i]);

    // The calendar over the grid, below the two range rows; it opens under the row's label.
    MonthCalendar1 = NewControl<TMonthCalendar>(this, this, "MonthCalendar1", Label3->Left(), 66, 191, 154);
    MonthCalendar1->SetVisible(false);
    rangeCalendar = std::make_unique<DateCalendar>(MonthCalendar1);
    rangeStart = std::make_unique<DateEntryTriple>(
        start, *rangeCalendar, DateTripleOptions{.place = {Label3->Left(), {}}, .dayToOneWhenInvalid = true});
    // The end triple opens the shared calendar 147 pixels to the right of the start triple's
    // place.
    rangeEnd = std::make_unique<DateEntryTriple>(
        end, *rangeCalendar,
        DateTripleOptions{.place = {Label3->Left() + 147, {}}, .dayToOneWhenInvalid = true});

    Button1 = NewControl<TButton>(this, this, "Button1", 12, 480, 80, 28, "合同修改");
    Button4 = NewControl<TButton>(this, this, "Button4", 100, 480, 80, 28, "删除");
    Button5 = NewControl<TButton>(this, this, "Button5", 188, 480, 80, 28, "恢复");
    Button6 = NewControl<TButton>(this, this, "Button6", 276, 480, 80, 28, "合同终结");
    Button7 = NewControl<TButton>(this, this, "Button7", 364, 480, 80, 28, "数据清理");
    BitBtn4 = NewControl<TBitBtn>(this, this, "BitBtn4", 700, 476, 75, 36);
    BitBtn4->SetGlyph(ProgramPicture("button_pick.png"));
    BitBtn4->ClosesWindow = true; // the pick ends with the window closed

    RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
    RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
    DBGrid1->OnKeyPress = [this](TObject* s, char32_t& k) { DBGrid1KeyPress(s, k); };
    // These three dataset events are the grid's gates. Edits pass only the password check, while
    // inserts and deletes are always stopped.
    Query1->AfterEdit = [this](TDataSet* d) { Query1AfterEdit(d); };
    Query1->BeforeDelete = [this](TDataSet* d) { Query1BeforeDelete(d); };
    Query1->OnNewRecord = [this](TDataSet* d) { Query1NewRecord(d); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    BitBtn4->OnClick = [this](TObject* s) { BitBtn4Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button6->OnClick = [this](TObject* s) { Button6Click(s); };
    Button7->OnClick = [this](TObject* s) { Button7Click(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
}

// Neither button is ticked only after Search unticks both.
ListDirection TForm23::TickedDirection() const {
    if (RadioButton1->Checked()) return ListDirection::RentOut;
    if (RadioButton2->Checked()) return ListDirection::RentIn;
    return ListDirection::Both;
}

OpeningRange TForm23::HiddenRange() const {
    return RangeOfTexts(Edit3->Text(), Edit4->Text());
}

// Range start := the opening date of the list's first row (today without one); range end := today.
void TForm23::SetRangeFromList() {
    // Today is used when the list is closed or empty, or when the first row has no opening date.
    // Reading the first row moves the cursor there.
    TDateTime first = Date();
    if (Query1->Active() && !Query1->IsEmpty()) {
        Query1->First();
        if (!Query1->FieldByName("m6")->IsNull()) first = Query1->FieldByName("m6")->AsDateTime();
    }
    rangeStart->SetDate(first);
    rangeEnd->SetDate(Date());
}

void TForm23::ListBy(ListDirection direction) {
    OpenContractList(*Query1, direction);
    SetRangeFromList();
}

void TForm23::ShowDirectionList() {
    ListBy(RadioButton1->Checked() ? ListDirection::RentOut : ListDirection::RentIn);
    // Locate leaves the cursor where it was when the shown contract is not in this list.
    if (!Query1->IsEmpty()) Query1->Locate("m1", {Variant(CurrentContractShown())}, loCaseInsensitive);
}

void TForm23::RadioButton1Click(TObject*) {
    ListBy(ListDirection::RentOut);
}

void TForm23::RadioButton2Click(TObject*) {
    ListBy(ListDirection::RentIn);
}

void TForm23::Button3Click(TObject*) {
    // Clearing the hidden texts makes HiddenRange span 1900-01-01 to today, which the later delete
    // relist and termination window then use.
    Edit3->SetText("");
    Edit4->SetText("");
    ListBy(TickedDirection());
}

void TForm23::Button2Click(TObject*) {
    // The hidden texts are set before parsing, so HiddenRange keeps whatever was typed even when
    // the filter fails.
    Edit3->SetText(rangeStart->JoinedText());
    Edit4->SetText(rangeEnd->JoinedText());
    TDateTime from = 0, to = 0;
    // Both ends must parse; an exception from opening the list is treated as the same date error.
    bool listed = TryStrToDate(Edit3->Text(), from) && TryStrToDate(Edit4->Text(), to);
    if (listed) {
        try {
            OpenContractList(*Query1, TickedDirection(), OpeningRange{from, to});
        } catch (const std::exception&) {
            listed = false;
        }
    }
    if (listed) return;
    Query1->Close(); // empty until the next list command
    ShowMessage("日期格式错误!");
}

void TForm23::Search(const char* condition, const std::string& value) {
    Query1->Close();
    Query1->SetSQL(std::string(kListSql) + condition);
    // Every condition Search gets must name the :value parameter.
    Query1->ParamByName("value").SetAsString(value);
    Query1->Open();
    // The ticked direction is saved before unticking so FormCloseQuery can tick it again. A second
    // search with nothing ticked keeps the saved value.
    if (RadioButton1->Checked()) directionBeforeSearch = 1;
    if (RadioButton2->Checked()) directionBeforeSearch = 2;
    // Unticking runs no list command.
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
}

// Numbers are compared as the program upper-cases them, so a number stored in lower case is found too.
void TForm23::BitBtn1Click(TObject*) {
    Search(" and upper(m1)=:value", UpperCase(Edit1->Text()));
}

void TForm23::BitBtn2Click(TObject*) {
    Search(" and m2 like :value escape '\\'", ContainsPattern(Trim(Edit2->Text())));
}

void TForm23::DBGrid1KeyPress(TObject*, char32_t&) {
    // Only a key typed in the grid arms the edit gate; Pick sets it back to 0 so its own
    // edit-and-post asks for nothing.
    LineTables->gridEditing = 1;
}

void TForm23::Query1AfterEdit(TDataSet* dataSet) {
    if (LineTables->gridEditing != 1) return;
    // A failed password cancels the edit and Abort ends the event quietly, so the row keeps its
    // stored values.
    if (!editPasswordGate(Locks->editLock, GateKind::FullCheck)) {
        dataSet->Cancel();
        Abort();
    }
}

// The grid never deletes a contract: the delete is vetoed silently, the cursor stays on its row.
void TForm23::Query1BeforeDelete(TDataSet*) {
    Abort();
}

// The grid never adds a contract: the new row is dropped at once.
void TForm23::Query1NewRecord(TDataSet*) {
    Abort();
}

void TForm23::Button4Click(TObject*) {
    if (!Query1->Active() || Query1->IsEmpty()) return; // no chosen row to mark
    // The delete lock is asked for with the silent check; refusing it returns without a message.
    if (!editPasswordGate(Locks->deleteLock, GateKind::SilentCheck)) return;
    // The row position is kept to put the cursor back after the relist, clamped to the new last
    // row. For example, deleting row 5 of 5 leaves 4 rows and puts the cursor on row 4.
    const int recNo = Query1->RecNo();
    // This object lives until the method returns, spanning the edit, post and relist.
    const LineEntry::Writing marking(DBGrid1->Line(), {Query1->GetBookmark()});
    Query1->Edit();
    // Setting m15 to 1 makes the row fail kListSql's m15<1, so the relist below drops it while the
    // row stays in the table.
    Query1->FieldByName("m15")->SetAsInteger(1);
    Query1->Post();
    // With nothing ticked after a search, the relist takes both directions within the hidden
    // range.
    OpenContractList(*Query1, TickedDirection(), HiddenRange());
    if (!Query1->IsEmpty()) Query1->SetRecNo(std::min(recNo, Query1->RecordCount()));
}

void TForm23::BitBtn4Click(TObject*) {
    Pick();
}

bool TForm23::Pick() {
    LineTables->gridEditing = 0; // the post below asks nothing
    if (Query1->Active() && !Query1->IsEmpty()) {
        try {
            // An edit and post with no change reaches the stored row. Only a row-gone failure is
            // handled here; any other database error goes to the caller.
            const LineEntry::Writing picking(DBGrid1->Line(), {Query1->GetBookmark()});
            Query1->Edit();
            Query1->Post();
        } catch (const EDatabaseError& error) {
            if (error.Kind() != DbFailure::RowGone) throw;
            // Cancel takes the query out of edit state before Refresh rereads it.
            Query1->Cancel();
            ShowMessage(kContractGone);
            Query1->Refresh(); // the list as the file holds it now; the window stays for another choice
            return false;
        }
        Current->contractStampGuard = 1;
        Form5->salesDocumentShown = 1;
        // The main window gets the chosen row's number from the grid's first column (M1) before
        // PanelC runs.
        Form2->Edit1->SetText(DBGrid1->Columns()[0]->Field()->AsString());
        Form2->PanelC();
    }
    // The window hides and the requests are served even when the list was empty and no contract
    // was picked.
    Hide();
    // Served in this order; the first three open modally, so each waits for the one before.
    TForm2& main = *Form2;
    const std::pair<int*, TSpeedButton*> requests[] = {{&main.pendingRentOut, main.SpeedButton4},
                                                       {&main.pendingReturn, main.SpeedButton17},
                                                       {&main.pendingReturnStatus, main.SpeedButton1},
                                                       {&main.pendingSettlement, main.SpeedButton6}};
    for (const auto& [flag, button] : requests) {
        if (!*flag) continue;
        *flag = 0;
        button->Click();
    }
    return true;
}

void TForm23::Button1Click(TObject*) {
    // A change opens only when the pick succeeded, so FillForChange reads the contract the pick
    // just made current.
    if (!Pick()) return;
    Form15->FillForChange();
    Form15->Show();
}

void TForm23::Button5Click(TObject*) {
    Form30->OpenList();
    Form30->Show();
}

void TForm23::Button6Click(TObject*) {
    // The termination window gets the range of the last filter, or the full range after 全部, and
    // the register hides before it shows.
    Form31->OpenLists(HiddenRange());
    Hide();
    Form31->Show();
}

void TForm23::Button7Click(TObject*) {
    Form33->Edit1->SetText("");
    Form33->Show();
}

void TForm23::FormShow(TObject*) {
    // Placement changes only on a screen exactly 800 wide: the window is centred across and put at
    // the top edge.
    if (Screen->Width() != 800) return;
    SetPosition(poDesigned); // the top edge stays where it is put here
    SetBounds((Screen->Width() - Width()) / 2, 0, Width(), Height());
}

void TForm23::FormCloseQuery(TObject*, bool&) {
    // Closing with nothing ticked after a search ticks the direction saved by Search again, so the
    // next showing has a direction.
    if (TickedDirection() == ListDirection::Both)
        (directionBeforeSearch == 1 ? RadioButton1 : RadioButton2)->SetChecked(true);
    // Requests not served by a pick are dropped on closing, so a later pick does not click their
    // buttons.
    Form2->pendingRentOut = 0;
    Form2->pendingReturn = 0;
    Form2->pendingReturnStatus = 0;
    Form2->pendingSettlement = 0;
}
