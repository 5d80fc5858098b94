// The payments window: layout, the payments table and the date boxes.
#include "billing/payments_window.h"

#include "platform/db/filter.h"
#include "platform/vcl/layout.h"
#include "shell/program_pictures.h"

TForm36* Form36 = nullptr;

// Builds the filter text for one contract's payments, e.g. contract A01 gives m7='A01'. The
// constructor passes an empty contract so the table is filtered before OpenFor sets the real one.
std::string PaymentsFilter(const std::string& contract) {
    return "m7=" + QuotedStr(contract);
}

TForm36::TForm36(TComponent* owner) : TForm(owner) {
    Name = "Form36";
    SetCaption("收款管理");
    SetBorderStyle(bsSingle);
    // There are no border icons, so the window is left through BitBtn1. BitBtn1's click closes it,
    // which runs FormCloseQuery, which stores the open row and writes the contract's received
    // totals.
    SetBorderIcons(0);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(560);
    SetClientHeight(420);

    Label1 = NewControl<TLabel>(this, this, "Label1", 8, 12, 52, 13, "合同号：");
    Label8 = NewControl<TLabel>(this, this, "Label8", 60, 12, 150, 13);
    Label2 = NewControl<TLabel>(this, this, "Label2", 220, 12, 76, 13, "付款方名称：");
    Label9 = NewControl<TLabel>(this, this, "Label9", 296, 12, 250, 13);
    Label12 = NewControl<TLabel>(this, this, "Label12", 8, 42, 64, 13, "收款日期：");
    // The four date controls are made as one row and handed to the members in the order year,
    // up-down, month, day. The row value is kept because paymentDate is built from it further
    // down.
    const DateRowControls row =
        MakeDateRow(this, this, {72, 38, 45, 45, 35, 21, false}, {"Edit6", "UpDown1", "ComboBox1", "Edit7"});
    row.AssignTo(Edit6, UpDown1, ComboBox1, Edit7);
    SpeedButton6 = NewControl<TSpeedButton>(this, this, "SpeedButton6", 280, 36, 60, 25, "更改");
    SpeedButton6->SetHint("更改");
    SpeedButton6->SetGlyph(ProgramPicture("button_edit.png"));
    SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1", 350, 36, 60, 25, "添加");
    SpeedButton2 = NewControl<TSpeedButton>(this, this, "SpeedButton2", 415, 36, 60, 25, "删除");

    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 8, 68, 544, 250);
    // The grid's column index follows this order: 0 is the kind (M4) and 2 is the amount (M3). The
    // Columns() indexes below and the kind and amount column constants of the payments entry code
    // rely on this.
    const char* const columns[][2] = {
        {"M4", "类型"}, {"M1", "日期"}, {"M3", "实收金额"}, {"M5", "收款方式"}, {"M6", "备注"}};
    for (const auto& [field, title] : columns) {
        TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
    }
    DBGrid1->Columns()[2]->SetMoney(true);
    // ClassifyPayment matches these kinds as text. For example, 丢失赔偿费 counts as compensation
    // because it contains 赔偿, and 减免租金 counts as a waiver because it contains 免.
    DBGrid1->Columns()[0]->PickList.Assign(
        {"押金", "预付租金", "租金", "丢失赔偿费", "损坏赔偿费", "运费", "其它杂费", "退押金", "退租金", "减免租金"});
    // With 押-租, a 退押金 row moves money from deposit to rent. A refund of -500 gives deposits -500
    // and rent +500, so the received total stays the same, as the help text says.
    DBGrid1->Columns()[3]->PickList.Assign({"现金", "转账", "押-租"});

    struct Total {
        TLabel*& label;
        TEdit*& box;
        const char* labelName;
        const char* boxName;
        const char* caption;
    };
    const Total totals[] = {{Label3, Edit1, "Label3", "Edit1", "押金合计："},
                            {Label4, Edit2, "Label4", "Edit2", "租金合计："},
                            {Label5, Edit3, "Label5", "Edit3", "赔偿合计："},
                            {Label6, Edit4, "Label6", "Edit4", "杂费合计："},
                            {Label7, Edit5, "Label7", "Edit5", "实收总额："},
                            {Label10, Edit8, "Label10", "Edit8", "减免合计："}};
    for (int i = 0; i < 6; ++i) {
        // Three totals go on each row, 184 pixels apart, with rows 28 apart: i = 4 gives left 192
        // and top 358. Each label sits 4 lower than its box, which starts 64 to the right.
        const int left = 8 + (i % 3) * 184;
        const int top = 330 + (i / 3) * 28;
        totals[i].label = NewControl<TLabel>(this, this, totals[i].labelName, left, top + 4, 64, 13, totals[i].caption);
        totals[i].box = NewControl<TEdit>(this, this, totals[i].boxName, left + 64, top, 100, 21);
    }
    BitBtn3 = NewControl<TBitBtn>(this, this, "BitBtn3", 296, 386, 80, 27, "汇总");
    BitBtn2 = NewControl<TBitBtn>(this, this, "BitBtn2", 384, 386, 80, 27, "帮  助");
    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 472, 386, 80, 27, "关    闭");
    // The help panel stays hidden until BitBtn2 is clicked. Memo1 and Button1 have it as parent,
    // so they show and hide with it.
    Panel1 = NewControl<TPanel>(this, this, "Panel1", 60, 110, 440, 190);
    Panel1->SetVisible(false);
    Memo1 = NewControl<TMemo>(this, Panel1, "Memo1", 8, 8, 424, 140);
    Memo1->SetReadOnly(true);
    Memo1->Lines().Assign({"", "    退押金时如果收款方式选“押-租”（押金转租金），则押金减少同", "",
                           "时实收租金相应增加，实收总额不变，相当于一笔退押金和一笔收租金。", "",
                           "同样减免租金只影响累计欠款，不影响实收总额。"});
    Button1 = NewControl<TButton>(this, Panel1, "Button1", 182, 156, 75, 25, "关闭");

    // Pops up under the date boxes; a pick in another month writes year and month without the change
    // handling clamping the picked day on the way.
    MonthCalendar1 = NewControl<TMonthCalendar>(this, this, "MonthCalendar1", 72, 60, 191, 154);
    MonthCalendar1->SetVisible(false);
    // The calendar is made before paymentDate, which is given it. The header declares calendar
    // first, so paymentDate is destroyed before it.
    calendar = std::make_unique<DateCalendar>(MonthCalendar1);
    paymentDate = std::make_unique<DateEntryTriple>(row, *calendar);

    // The table is opened already filtered, and OpenFor only swaps the filter text.
    Table1 = std::make_unique<TTable>("Table1", "taget.db");
    Table1->SetFilter(PaymentsFilter(""));
    Table1->SetFiltered(true);
    Table1->Open();
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Table1.get());
    DBGrid1->SetDataSource(DataSource1.get());
    // A new row for which NewRowHoldsNothing holds is not stored. Leaving a row in one of
    // kStoringWays first runs LeaveLineOfColumn, so the stamp and sign rules of the column being
    // left still apply.
    LineRules lineRules;
    lineRules.insertButton = SpeedButton1; // Insert is 添加
    lineRules.holdsNothing = [this] { return NewRowHoldsNothing(); };
    lineRules.complete = [this](LineExit) { LeaveLineOfColumn(); };
    lineRules.completesOn = kStoringWays;
    DBGrid1->Line().SetRules(std::move(lineRules));
    CloseBoxButton = BitBtn1;

    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton6->OnClick = [this](TObject* s) { SpeedButton6Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    BitBtn3->OnClick = [this](TObject* s) { BitBtn3Click(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    DBGrid1->OnColExit = [this](TObject* s) { DBGrid1ColExit(s); };
    DBGrid1->OnColEnter = [this](TObject* s) { DBGrid1ColEnter(s); };
    DBGrid1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid1KeyDown(s, k, sh); };
    DBGrid1->OnKeyPress = [this](TObject* s, char32_t& k) { DBGrid1KeyPress(s, k); };
    DBGrid1->OnCellClick = [this](TColumn* c) { DBGrid1CellClick(c); };
    // The table's hooks give each new row the boxes' date and the contract, and pass adds, edits
    // and deletes through the password gates.
    Table1->OnNewRecord = [this](TDataSet* d) { Table1NewRecord(d); };
    Table1->AfterEdit = [this](TDataSet* d) { Table1AfterEdit(d); };
    Table1->BeforePost = [this](TDataSet* d) { Table1BeforePost(d); };
    Table1->BeforeDelete = [this](TDataSet* d) { Table1BeforeDelete(d); };
}
