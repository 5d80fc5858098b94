// The holiday suspension window: layout, opening for a contract, the periods with their password
// guards, and the refund computation's writes.
#include "settlement/holiday_window.h"

#include "billing/bill_window.h"
#include "common/edit_password_gate.h"
#include "common/grid_enter_key.h"
#include "common/please_wait.h"
#include "contracts/change_locks.h"
#include "contracts/current_contract.h"
#include "platform/db/database.h"
#include "platform/db/filter.h"
#include "platform/sys/datetime.h"
#include "platform/sys/exception.h"
#include "platform/sys/numbers.h"
#include "platform/vcl/layout.h"
#include "settlement/holiday_refund.h"
#include "settlement/settlement_window.h"
#include "settlement/statement_tables.h"

// Read by TForm1::BitBtn3Click to open the window, and by TForm49's constructor to bind its report
// to Table1.
TForm14* Form14 = nullptr;

namespace {

// The wait text shown both when the settlement window opens this one and when Button1Click
// recomputes.
const char* const kComputing = "  正在计算，请稍等...";

struct GridColumn {
    const char* field;
    const char* title;
    int width;
};

// Appends the grid columns in the order given, one per entry, with field, title and width.
void AddColumns(TDBGrid* grid, std::initializer_list<GridColumn> columns) {
    for (const auto& [field, title, width] : columns) {
        TColumn* column = grid->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
        column->SetWidth(width);
    }
}

// Puts an empty string between consecutive texts, so the eight texts become fifteen memo lines
// with a blank line between each pair.
std::vector<std::string> HelpLines() {
    const char* const texts[] = {"    ",
                                 "    输入起始日期和截止日期后，点添加按钮即可设置完成",
                                 "。正常情况从假期开始到假期结束期间在租数量是不变的，",
                                 "所以，计算出的报停期间的租赁费是按照截至假期开始那天",
                                 "的在租数量和报停天数计算的。选择允许报停期出退库后，",
                                 "如果中间有出库情况，明细内会增加一个出库到假期结束的",
                                 "时间段，如有退库则增加一个退库日期到假期结束天数是负",
                                 "数的时间段。"};
    std::vector<std::string> lines;
    for (const char* text : texts) {
        if (!lines.empty()) lines.push_back("");
        lines.push_back(text);
    }
    return lines;
}

} // namespace

// Builds the controls, the two tables and their data sources, and wires every event. It opens both
// tables before any contract is set.
TForm14::TForm14(TComponent* owner) : TForm(owner) {
    Name = "Form14";
    SetCaption("假期报停");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    Font().SetName("宋体");
    SetClientWidth(792);
    SetClientHeight(559);

    Label4 = NewControl<TLabel>(this, this, "Label4", 12, 16, 64, 13, "客户名称：");
    Edit1 = NewControl<TEdit>(this, this, "Edit1", 78, 12, 240, 21);
    Edit1->SetEnabled(false);
    Label5 = NewControl<TLabel>(this, this, "Label5", 340, 16, 64, 13, "合 同 号：");
    Edit3 = NewControl<TEdit>(this, this, "Edit3", 406, 12, 150, 21);
    Edit3->SetEnabled(false);

    Label6 = NewControl<TLabel>(this, this, "Label6", 12, 50, 64, 13, "起始日期：");
    DateTimePicker1 = NewControl<TDateTimePicker>(this, this, "DateTimePicker1", 78, 46, 110, 21);
    Label7 = NewControl<TLabel>(this, this, "Label7", 206, 50, 64, 13, "截至日期：");
    DateTimePicker2 = NewControl<TDateTimePicker>(this, this, "DateTimePicker2", 272, 46, 110, 21);
    SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1", 400, 43, 60, 27, "添加");
    SpeedButton1->SetHint("添加");
    SpeedButton2 = NewControl<TSpeedButton>(this, this, "SpeedButton2", 466, 43, 60, 27, "删除");
    SpeedButton2->SetHint("删除");
    SpeedButton4 = NewControl<TSpeedButton>(this, this, "SpeedButton4", 532, 43, 60, 27, "帮助");

    DBGrid2 = NewControl<TDBGrid>(this, this, "DBGrid2", 12, 80, 400, 170);
    AddColumns(
        DBGrid2,
        {{"M1", "", 40}, {"M2", "起始日期", 100}, {"M3", "截至日期", 100}, {"M4", "应退租赁费额", 150}});
    // M1 is bound but hidden; the user sees only the start, end and refund.
    DBGrid2->Columns()[0]->SetVisible(false);
    for (int i = 1; i < 4; ++i)
        DBGrid2->Columns()[i]->Title.SetColor(clInfoBk);
    DBGrid2->SetReadOnly(true);

    Label1 = NewControl<TLabel>(this, this, "Label1", 432, 90, 70, 13, "合    计：");
    Label1->Font().SetStyle(fsBold);
    Edit2 = NewControl<TEdit>(this, this, "Edit2", 504, 86, 150, 21);
    CheckBox1 = NewControl<TCheckBox>(this, this, "CheckBox1", 432, 126, 180, 17, "报停期允许出退库");
    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 432, 212, 100, 30, "打印预览");
    BitBtn2 = NewControl<TBitBtn>(this, this, "BitBtn2", 542, 212, 100, 30, "打   印");
    BitBtn3 = NewControl<TBitBtn>(this, this, "BitBtn3", 652, 212, 100, 30, "生成EXCEL");

    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 12, 262, 768, 246);
    AddColumns(DBGrid1, {{"M2", "名称", 100},
                         {"M3", "规格", 80},
                         {"M8", "起始日期", 90},
                         {"M14", "截至日期", 90},
                         {"M16", "天数", 45},
                         {"M11", "件数", 65},
                         {"M5", "数量", 85},
                         {"M4", "单位", 45},
                         {"M6", "日租金", 60},
                         {"M7", "金额", 90}});
    DBGrid1->SetReadOnly(true);

    BitBtn4 = NewControl<TBitBtn>(this, this, "BitBtn4", 358, 520, 80, 30, "确定");
    Button1 = NewControl<TButton>(this, this, "Button1", 700, 520, 75, 25, "Button1");
    Button1->SetVisible(false);

    // The help panel stays hidden until 帮助 shows it and 关闭 hides it.
    Panel1 = NewControl<TPanel>(this, this, "Panel1", 160, 100, 470, 320);
    Panel1->SetVisible(false);
    Memo1 = NewControl<TMemo>(this, Panel1, "Memo1", 8, 8, 454, 266);
    Memo1->SetReadOnly(true);
    Memo1->Lines().Assign(HelpLines());
    Button2 = NewControl<TButton>(this, Panel1, "Button2", 198, 284, 75, 25, "关闭");

    // Holds the periods. As the code uses them, M2 is the start, M3 the end, M4 the refund and M5
    // the contract number.
    Table2 = std::make_unique<TTable>("Table2", "tavojr.DB");
    Table2->SetFiltered(true);
    Table2->SetFilterOptions(foNoPartialCompare); // a contract number is matched whole, "*" included
    Table1 = std::make_unique<TTable>("Table1", "tavojrt.DB");
    DataSource2 = std::make_unique<TDataSource>("DataSource2");
    DataSource2->SetDataSet(Table2.get());
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Table1.get());
    DBGrid2->SetDataSource(DataSource2.get());
    DBGrid1->SetDataSource(DataSource1.get());
    // Only the period grid gets an insert button; the refund-line grid gets empty rules.
    LineRules lineRules; // Insert is 添加
    lineRules.insertButton = SpeedButton1;
    DBGrid2->Line().SetRules(std::move(lineRules));
    DBGrid1->Line().SetRules({}); // lines come only from 确定

    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
    BitBtn3->OnClick = [this](TObject* s) { BitBtn3Click(s); };
    BitBtn4->OnClick = [this](TObject* s) { BitBtn4Click(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    DBGrid2->OnKeyPress = [this](TObject* s, char32_t& k) { DBGrid2KeyPress(s, k); };
    DBGrid2->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid2KeyDown(s, k, sh); };
    // These handlers put password gates on Table2 itself, so deletes, new rows and edits are
    // checked whatever starts them.
    Table2->BeforeDelete = [this](TDataSet* d) { Table2BeforeDelete(d); };
    Table2->OnNewRecord = [this](TDataSet* d) { Table2NewRecord(d); };
    Table2->BeforeEdit = [this](TDataSet* d) { Table2BeforeEdit(d); };

    // Every period of every contract until a contract is chosen.
    Table2->Open();
    Table1->Open();
}

// The settlement window's button. It shows the wait text first; Button1Click, reached through
// OpenFor, hides Form29 at its end.
void TForm1::BitBtn3Click(TObject*) {
    ShowPleaseWait(kComputing);
    Form14->OpenFor(Current->Number(), Current->Customer());
}

void TForm14::OpenFor(const std::string& contractNumber, const std::string& customer) {
    contractNumber_ = contractNumber;
    // Takes a snapshot of the settlement window's date-rule choice. It is passed to
    // ComputeHolidayWindowRefund, where it decides the extra day for rent-out rows.
    dateRule_ = Form1->RadioGroup2->ItemIndex();
    // The contract's lines are copied into Form11's Table3 inside a write batch, and the returned
    // lines are kept for every later recomputation.
    TTable& copy = *Form11->Table3;
    {
        TWriteBatch batch(copy.Database());
        equipmentLines_ = CopyContractLinesInto(copy, contractNumber, true);
    }
    // Reopens the periods table if it is not active before filtering it.
    if (!Table2->Active()) Table2->Open();
    FilterPeriods();
    Edit1->SetText(customer);
    Edit3->SetText(contractNumber);
    // Proposes a one-day period, from yesterday to today, for the next 添加.
    DateTimePicker1->SetDate(Date() - 1);
    DateTimePicker2->SetDate(Date());
    // Computes before Show, so the grids and the total already reflect this contract when the
    // window appears.
    Button1Click(this);
    Show();
}

// Matches M5 against the quoted contract number. The foNoPartialCompare option set in the
// constructor makes the whole value match.
void TForm14::FilterPeriods() {
    Table2->SetFilter("M5=" + QuotedStr(contractNumber_));
    Table2->SetFiltered(true);
}

void TForm14::Button1Click(TObject*) {
    if (!Form29->Visible()) ShowPleaseWait(kComputing);
    // The window's own contract again, should another feature have filtered the periods since.
    FilterPeriods();
    // Both loops below move the cursor, so the current period is saved and restored afterwards,
    // but only when positive.
    const int current = Table2->RecNo();
    std::vector<HolidayPeriod> periods;
    // Collects the periods in table order. The refunds come back in that same order, and the write
    // loop below relies on the table yielding the same rows again.
    for (Table2->First(); !Table2->Eof(); Table2->Next()) {
        HolidayPeriod& period = periods.emplace_back();
        period.start = Table2->FieldByName("M2")->AsDateTime();
        period.end = Table2->FieldByName("M3")->AsDateTime();
    }
    const HolidayWindowRefund refund =
        ComputeHolidayWindowRefund(periods, equipmentLines_, CheckBox1->Checked(), dateRule_);
    {
        TWriteBatch batch(Table2->Database());
        // Writes the computed rows, total row last, into the refund-line table.
        WriteRefundLines(*Table1, refund.rows);
        // Makes Table2BeforeEdit return at once, so writing M4 asks for no password. It is cleared
        // on an exception as well, so later user edits stay gated.
        writingRefunds_ = true;
        // The periods' refunds are computed, not entered: every period gets its own.
        const TDataSet::Writes computed(Table2.get(), TDataSet::Writes::AnyRow);
        try {
            size_t index = 0;
            for (Table2->First(); !Table2->Eof(); Table2->Next()) {
                Table2->Edit();
                // Each row gets its own period's refund; with two periods the first row gets
                // periodRefunds[0] and the second periodRefunds[1].
                Table2->FieldByName("M4")->SetAsFloat(refund.periodRefunds[index++]);
                Table2->Post();
            }
        } catch (...) {
            writingRefunds_ = false;
            throw;
        }
        writingRefunds_ = false;
    }
    // Refreshes so DBGrid1 shows the lines just written.
    Table1->Refresh();
    if (current > 0) Table2->SetRecNo(current);
    // Shows the sum of every period's refund, formatted by MoneyText.
    Edit2->SetText(MoneyText(refund.total));
    Form29->Hide();
}

void TForm14::SpeedButton1Click(TObject*) {
    // Checks the edit lock before appending. Append then triggers Table2NewRecord, which also
    // checks the add lock and aborts if refused.
    if (!editPasswordGate(Locks->editLock, GateKind::FullCheck)) return;
    Table2->Append(); // a refused new row stops here
    DBGrid2->Line().Open(); // the new period is the line being entered
    Table2->FieldByName("M2")->SetAsDateTime(DateTimePicker1->Date());
    Table2->FieldByName("M3")->SetAsDateTime(DateTimePicker2->Date());
    // Stores the contract number so the new row falls inside this window's filter.
    Table2->FieldByName("M5")->SetAsString(Edit3->Text());
    Table2->Post();
    // Recomputes so the new period gets its refund in M4.
    Button1Click(this);
}

// Checks the edit lock. Delete then triggers Table2BeforeDelete, which checks the delete lock.
void TForm14::SpeedButton2Click(TObject*) {
    if (!editPasswordGate(Locks->editLock, GateKind::FullCheck)) return;
    try {
        const LineEntry::Writing writing(DBGrid2->Line(), {Table2->GetBookmark()});
        Table2->Delete();
    } catch (const EAbort&) {
        // On a refused delete, the handler saved the record number before raising EAbort. The
        // cursor returns there and no recomputation runs.
        Table2->SetRecNo(savedRecNo);
        return;
    }
    Button1Click(this);
}

// Toggling 报停期允许出退库 recomputes, adding or dropping the in-period rent-out and return rows.
void TForm14::CheckBox1Click(TObject*) {
    Button1Click(this);
}

void TForm14::BitBtn4Click(TObject*) {
    // Cleared first so the closing Edit below passes Table2BeforeEdit without a password
    // (gridEditing != 1).
    gridEditing = 0;
    // When periods exist, WriteOnClose runs an Edit and Post of the current row. If it reports
    // false, the row's pending changes are cancelled; the window hides either way.
    if (!Table2->IsEmpty() && !WriteOnClose([this] {
            const LineEntry::Writing writing(DBGrid2->Line(), {Table2->GetBookmark()});
            Table2->Edit();
            Table2->Post();
        }))
        Table2->Cancel();
    Hide();
}

// Closing goes through 确定; canClose is left as given.
void TForm14::FormCloseQuery(TObject*, bool&) {
    BitBtn4Click(this);
}

void TForm14::SpeedButton4Click(TObject*) {
    Panel1->Show();
}

void TForm14::Button2Click(TObject*) {
    Panel1->Hide();
}

// Any key typed in the period grid arms the edit gate in Table2BeforeEdit until 确定 clears it.
void TForm14::DBGrid2KeyPress(TObject*, char32_t&) {
    gridEditing = 1;
}

void TForm14::DBGrid2KeyDown(TObject*, WORD& key, TShiftState shift) {
    gridEnterKey(kPlainGridKeys, {}, 0, DBGrid2->SelectedIndex(), key, shift);
}

// If the delete lock passes, the delete proceeds. Otherwise the position is saved for
// SpeedButton2Click and Abort raises EAbort.
void TForm14::Table2BeforeDelete(TDataSet* periods) {
    if (editPasswordGate(Locks->deleteLock, GateKind::FullCheck)) return;
    savedRecNo = periods->RecNo();
    Abort();
}

void TForm14::Table2NewRecord(TDataSet*) {
    // Every new period, however it starts, needs the add lock; if refused, the append is aborted.
    editPasswordGateOrAbort(Locks->addLock);
}

void TForm14::Table2BeforeEdit(TDataSet* periods) {
    // The gate applies only to a user's typing, not to the computation's writes, and only once M4
    // holds a refund. For example, a period still being entered with an empty M4 edits freely.
    if (writingRefunds_ || gridEditing != 1 || periods->FieldByName("M4")->AsString().empty()) return;
    if (editPasswordGate(Locks->editLock, GateKind::FullCheck)) return;
    savedRecNo = periods->RecNo();
    Abort();
}
