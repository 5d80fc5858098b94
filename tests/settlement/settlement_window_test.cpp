// The settlement window as the shell needs it: its state at creation, the default period, the open data
// sets and the switch back to the parameters panel.
#include <gtest/gtest.h>

#include "contracts/change_locks.h"
#include "contracts/current_contract.h"
#include "contracts/document_window.h"
#include "platform/sys/files.h"
#include "settlement/settlement_window.h"
#include "support/app_fixture.h"

namespace {

class SettlementWindowTest : public AppTest {};

// Each group of counters is summed into one assertion, so a failure shows only the total and not
// which counter is off.
TEST_F(SettlementWindowTest, StateAtCreation) {
    EXPECT_EQ(Form1->Caption(), "租赁结算单");
    EXPECT_EQ(Form1->ClientWidth(), 792);
    EXPECT_EQ(Form1->ClientHeight(), 473);
    EXPECT_EQ(Form1->startMode, -1); // the end rule restored at start-up marks the start as set by hand
    EXPECT_EQ(Locks->deleteLock + Locks->editLock + Locks->addLock, 0);
    EXPECT_EQ(LineTables->gridEditing + LineTables->documentNumberMode, 0);
    EXPECT_EQ(Current->contractStampGuard + Current->dayAdjustment + Form1->savedRecNo, 0);

    // 累计算法 is the checked algorithm at creation, which is why the parameters panel Panel2 is shown
    // and Panel1 is hidden; OtherAlgorithmsBringBackTheParameters depends on the same pairing.
    EXPECT_TRUE(Form1->RadioButton5->Checked());
    EXPECT_FALSE(Form1->RadioButton6->Visible());
    EXPECT_TRUE(Form1->Panel2->Visible());
    EXPECT_FALSE(Form1->Panel1->Visible());
    EXPECT_TRUE(Form1->Edit1->ReadOnly());
    EXPECT_FALSE(Form1->Edit3->Enabled());
    EXPECT_FALSE(Form1->Edit4->Visible());
    EXPECT_FALSE(Form1->RadioGroup2->Enabled());
    // The four date rules are already listed in this order while RadioGroup2 is still disabled.
    EXPECT_EQ(Form1->RadioGroup2->Items().Values(),
              (std::vector<std::string>{"只算头", "只算尾", "算两头", "两头都不算"}));
}

// One table pairs each control with its exact caption, full-width punctuation and inner spaces
// included; BitBtn1 must have no caption at all.
TEST_F(SettlementWindowTest, TextsOfItsControls) {
    const std::pair<TControl*, const char*> captions[] = {
        {Form1->Label4, "客户名称："},
        {Form1->Label5, "合 同 号："},
        {Form1->SpeedButton13, "选择合同"},
        {Form1->RadioButton5, "累计算法"},
        {Form1->RadioButton2, "倒扣算法"},
        {Form1->RadioButton6, "自动直列算法"},
        {Form1->RadioButton1, "手动直列"},
        {Form1->BitBtn3, "假期报停"},
        {Form1->BitBtn4, "结   算"},
        {Form1->RadioGroup2, "日期算法"},
        {Form1->Label2, "是否结账："},
        {Form1->RadioButton3, "是"},
        {Form1->RadioButton4, "否"},
        {Form1->Label3, "结算单："},
        {Form1->Button1, "计算"},
        {Form1->Button3, "打印预览"},
        {Form1->Button5, "打印"},
        {Form1->Button4, "汇总统计"},
        {Form1->Button7, "帮助"},
        {Form1->Button8, "关闭"},
        {Form1->BitBtn1, ""},
        {Form1->Label1, "应付租赁费总额（租赁费金额合计＋丢损赔付额合计）："},
    };
    // The control's Name is streamed with each failure, so a wrong caption names its control.
    for (const auto& [control, caption] : captions)
        EXPECT_EQ(control->Caption(), caption) << control->Name;
    // The order matters: the period tests pick these items by index, 0 for 最早 and 1 for 接上次结算日期,
    // and 0 for 截止到上月 and 1 for 截止到本月.
    EXPECT_EQ(Form1->RadioGroup1->Items().Values(), (std::vector<std::string>{"最早", "接上次结算日期"}));
    EXPECT_EQ(Form1->RadioGroup3->Items().Values(), (std::vector<std::string>{"截止到上月", "截止到本月"}));
}

// The start is the first of today's month and the end is today. The boxes show numbers without
// leading zeros: 2024-05-07 gives month "5" and days "1" and "7".
TEST_F(SettlementWindowTest, DefaultPeriodIsThisMonthUpToToday) {
    // The virtual clock stands at 2024-05-07.
    EXPECT_EQ(Form1->DateTimePicker2->Date(), EncodeDate(2024, 5, 1));
    EXPECT_EQ(Form1->DateTimePicker1->Date(), EncodeDate(2024, 5, 7));
    EXPECT_EQ(Form1->Edit5->Text(), "2024");
    EXPECT_EQ(Form1->ComboBox1->Text(), "5");
    EXPECT_EQ(Form1->Edit6->Text(), "1");
    EXPECT_EQ(Form1->Edit7->Text(), "2024");
    EXPECT_EQ(Form1->Edit8->Text(), "7");
}

TEST_F(SettlementWindowTest, PeriodRowsShareOneCalendarByItsHeight) {
    Form1->Show();
    struct Row {
        TEdit* year;
        TComboBox* month;
        TEdit* day;
        int left, calendarTop;
    };
    // Both rows share the year left 110, month left 188 and day left 251; only the calendar top
    // differs, 35 for the start row and 65 for the end row, so the one MonthCalendar1 moves to the
    // row whose day box was clicked.
    for (const Row& row : {Row{Form1->Edit5, Form1->ComboBox1, Form1->Edit6, 110, 35},
                           Row{Form1->Edit7, Form1->ComboBox2, Form1->Edit8, 110, 65}}) {
        EXPECT_TRUE(row.year->ReadOnly()) << "moved by the arrows only";
        EXPECT_TRUE(row.day->ReadOnly());
        EXPECT_EQ(row.year->Left(), row.left);
        EXPECT_EQ(row.month->Left(), 188);
        EXPECT_EQ(row.day->Left(), 251);
        // The start row is clicked first and the end row second, so after the loop the calendar
        // belongs to the end.
        UserInput::Click(row.day);
        EXPECT_TRUE(Form1->MonthCalendar1->Visible());
        EXPECT_EQ(Form1->MonthCalendar1->Top(), row.calendarTop);
    }
    // The calendar was last opened from the end: a pick there writes the end only.
    UserInput::PickDay(Form1->MonthCalendar1, EncodeDate(2024, 5, 3));
    EXPECT_EQ(Form1->Edit8->Text(), "3");
    EXPECT_EQ(Form1->Edit6->Text(), "1");
    EXPECT_FALSE(Form1->MonthCalendar1->Visible());
    // An impossible day after a month change is clamped.
    Form1->periodEnd->SetDate(2024, 3, 31);
    UserInput::Pick(Form1->ComboBox2, 1);
    EXPECT_EQ(Form1->Edit8->Text(), "29");
}

// The four shared line tables must be open and filtered before any window uses them.
TEST_F(SettlementWindowTest, SharedDataSetsAreOpen) {
    for (TTable* table : {&LineTables->Catalogue(), &LineTables->RentOutLines(), &LineTables->ReturnLines(),
                          &LineTables->SheetLines()}) {
        EXPECT_TRUE(table->Active()) << table->Name;
        EXPECT_TRUE(table->Filtered()) << table->Name;
    }
    // The catalogue hides rows whose m2 is '*'. The sheet shows only the lines of contract
    // '000001', the contract the sheet tests write their line for.
    EXPECT_EQ(LineTables->Catalogue().Filter(), "m2<>'*'");
    EXPECT_EQ(LineTables->SheetLines().Filter(), "m10='000001'");
    // The rent-out window reads the shared rent-out table and the return window reads the shared
    // return table, not copies of their own.
    EXPECT_EQ(Form18->lineSource->DataSet(), &LineTables->RentOutLines());
    EXPECT_EQ(Form19->lineSource->DataSet(), &LineTables->ReturnLines());
    EXPECT_FALSE(Form1->Query1->Active());
    EXPECT_TRUE(Form1->Query1->SQL().empty());
}

// Before each button the panels and 手动直列 are reset to the manual state, so every button is checked
// on its own switch back to Panel2.
TEST_F(SettlementWindowTest, OtherAlgorithmsBringBackTheParameters) {
    for (TRadioButton* button : {Form1->RadioButton2, Form1->RadioButton5, Form1->RadioButton6}) {
        Form1->Panel2->Hide();
        Form1->Panel1->Show();
        Form1->RadioButton1->SetChecked(true);
        button->SetChecked(true); // in code, as the settings restore does
        EXPECT_TRUE(Form1->Panel2->Visible()) << button->Name;
        EXPECT_FALSE(Form1->Panel1->Visible()) << button->Name;
    }
}

} // namespace

namespace {

TEST_F(SettlementWindowTest, ManualSheetGridColumns) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"M1", "编号"},   {"M14", "出库日期"}, {"M8", "退库日期"}, {"M2", "名称"},
        {"M3", "规格"},   {"M11", "件数"},     {"M5", "数量"},     {"M4", "单位"},
        {"M6", "日租金"}, {"M7", "金额"},      {"M13", "赔付额"},  {"M12", "备注"}};
    TDBGrid* grid = Form1->DBGrid3;
    // The count is asserted first, so the index loop below never reads past the expected list.
    ASSERT_EQ(grid->Columns().Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < grid->Columns().Count(); ++i) {
        EXPECT_EQ(grid->Columns()[i]->FieldName(), expected[i].first);
        EXPECT_EQ(grid->Columns()[i]->Title.Caption(), expected[i].second);
        EXPECT_NE(grid->Columns()[i]->Field(), nullptr) << expected[i].first << " is a field of tavo2.DB";
    }
    // Index 5 is pinned separately, so a reorder that moves the pieces column fails with its own
    // message.
    EXPECT_EQ(grid->Columns()[5]->FieldName(), "M11") << "the pieces column";
    // The grid edits the same filtered SheetLines table that SharedDataSetsAreOpen checks.
    EXPECT_EQ(grid->DataSet(), &LineTables->SheetLines());
}

} // namespace
