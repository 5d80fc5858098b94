// The holiday suspension window driven as a user would: opened from the main menu for the current
// contract, periods added and deleted behind the edit password, the refunds in the note and the total.
#include <gtest/gtest.h>

#include <optional>

#include "billing/bill_window.h"
#include "common/please_wait.h"
#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "contracts/current_contract.h"
#include "platform/db/table.h"
#include "platform/sys/exception.h"
#include "platform/vcl/user_input.h"
#include "settlement/holiday_window.h"
#include "settlement/settlement_pass.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "shell/password_prompt.h"
#include "support/app_fixture.h"
#include "support/edit_password_home.h"
#include "support/table_rows.h"

namespace {

const char* const kContract = "HT001";

TDateTime May(int day) {
    return EncodeDate(2024, 5, day);
}

class HolidayWindowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        home.emplace(Folder());
        home->Set("Ab1");
        TTable& contracts = *Form15->Table1;
        contracts.Append();
        contracts.FieldByName("M1")->SetAsString(kContract);
        contracts.FieldByName("M2")->SetAsString("客户甲");
        contracts.FieldByName("M15")->SetAsInteger(0);
        contracts.Post();
        Current->Set("客户甲", kContract);
        Form1->RadioGroup2->SetItemIndex(2); // 算两头
        Form1->Show();

        TTable lines;
        lines.SetTableName("tavo21.DB");
        lines.Open();
        AddLine(lines, kContract, 1, May(1), 100, 0);
        AddLine(lines, kContract, -1, May(7), 0, 30);
        AddLine(lines, kContract, 1, May(7), 20, 0);
        AddLine(lines, kContract, 1, May(2), 0, 0, 1); // a fee line
        AddLine(lines, "HT002", 1, May(1), 999, 0);
    }
    void TearDown() override {
        AppTest::TearDown();
        home.reset();
    }

    static void AddLine(TTable& lines, const std::string& contract, int kind, TDateTime date, double out,
                        double back, int fee = 0) {
        lines.Append();
        lines.FieldByName("M1")->SetAsString("G1");
        lines.FieldByName("M2")->SetAsString("钢管");
        lines.FieldByName("M4")->SetAsString("米");
        lines.FieldByName("M6")->SetAsFloat(0.5);
        lines.FieldByName("M8")->SetAsDateTime(date);
        lines.FieldByName("M10")->SetAsString(contract);
        lines.FieldByName("M18")->SetAsInteger(kind);
        lines.FieldByName(kind > 0 ? "M17" : "M5")->SetAsFloat(kind > 0 ? out : back);
        lines.FieldByName("mz")->SetAsInteger(fee);
        if (fee) lines.FieldByName("M13")->SetAsFloat(80);
        lines.Post();
    }

    // The password prompt's answer: nothing (cancelled) or a typed password.
    void AnswerPrompt(const std::optional<std::string>& password) {
        OnModal(Form24, [password] {
            if (!password) return UserInput::Click(Form24->Button2);
            UserInput::Type(Form24->Edit1, *password);
            UserInput::Click(Form24->Button1);
        });
    }

    // The periods as the grid lists them, with their stored refunds.
    static std::vector<std::string> Periods() {
        std::vector<std::string> periods;
        TTable& table = *Form14->Table2;
        for (table.First(); !table.Eof(); table.Next())
            periods.push_back(table.FieldByName("M2")->AsString() + "~" +
                              table.FieldByName("M3")->AsString() + "=" +
                              table.FieldByName("M4")->AsString());
        return periods;
    }
    // The note's lines: name, start, days and amount.
    static std::vector<std::string> Note() {
        std::vector<std::string> rows;
        TTable& table = *Form14->Table1;
        for (table.First(); !table.Eof(); table.Next())
            rows.push_back(table.FieldByName("M2")->AsString() + "|" + table.FieldByName("M8")->AsString() +
                           "|" + table.FieldByName("M16")->AsString() + "|" +
                           table.FieldByName("M7")->AsString());
        return rows;
    }

    std::optional<EditPasswordHome> home;
};

TEST_F(HolidayWindowTest, OpensForTheCurrentContractFromTheMainMenu) {
    Form1->Hide(); // the menu presses the button whether or not the settlement window is shown
    UserInput::Pick(Form2->N22);
    ASSERT_TRUE(Form14->Visible());
    EXPECT_FALSE(Form29->Visible());
    EXPECT_EQ(Form14->Edit1->Text(), "客户甲");
    EXPECT_EQ(Form14->Edit3->Text(), kContract);
    EXPECT_EQ(Form14->DateTimePicker1->Date(), May(6));
    EXPECT_EQ(Form14->DateTimePicker2->Date(), May(7));
    EXPECT_FALSE(Form14->CheckBox1->Checked());
    EXPECT_TRUE(Periods().empty());
    EXPECT_EQ(Note(), (std::vector<std::string>{"合计|||0"}));
    EXPECT_EQ(Form14->Edit2->Text(), "￥0.00");
    // The contract's equipment lines only: no fee line, no other contract.
    EXPECT_EQ(StoredRowCount("tavo21t.DB"), 3);
    Form14->Button2Click(Form14);
    Form14->SpeedButton4Click(Form14);
    EXPECT_TRUE(Form14->Panel1->Visible());
    EXPECT_EQ(Form14->Memo1->Lines()[2], "    输入起始日期和截止日期后，点添加按钮即可设置完成");
    UserInput::Click(Form14->Button2);
    EXPECT_FALSE(Form14->Panel1->Visible());
}

TEST_F(HolidayWindowTest, AddTickAndDeleteRecomputeAtOnce) {
    UserInput::Click(Form1->BitBtn3);
    UserInput::Click(Form14->SpeedButton1);
    // Yesterday and today: two days of the 100 in rent at 0.5.
    EXPECT_EQ(Periods(), (std::vector<std::string>{"2024-05-06~2024-05-07=100"}));
    EXPECT_EQ(Note(), (std::vector<std::string>{"钢管|2024-05-06|2|100", "合计|||100"}));
    EXPECT_EQ(Form14->Edit2->Text(), "￥100.00");

    // The movements inside the period: the rent-out counts its day under 算两头, the return none.
    UserInput::Click(Form14->CheckBox1);
    EXPECT_EQ(Note(), (std::vector<std::string>{"钢管|2024-05-06|2|100", "钢管|2024-05-07|1|10",
                                                "钢管|2024-05-07|0|0", "合计|||110"}));
    EXPECT_EQ(Form14->Edit2->Text(), "￥110.00");

    // A period that ends before it starts is kept as entered; its days count negative.
    Form14->DateTimePicker1->SetDate(May(3));
    Form14->DateTimePicker2->SetDate(May(1));
    UserInput::Click(Form14->SpeedButton1);
    EXPECT_EQ(Periods().back(), "2024-05-03~2024-05-01=-50");
    EXPECT_EQ(Form14->Edit2->Text(), "￥60.00");

    UserInput::Click(Form14->SpeedButton2);
    UserInput::Click(Form14->SpeedButton2);
    EXPECT_TRUE(Periods().empty());
    EXPECT_EQ(Note(), (std::vector<std::string>{"合计|||0"}));
    EXPECT_EQ(Form14->Edit2->Text(), "￥0.00");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(HolidayWindowTest, LocksAskForThePassword) {
    UserInput::Click(Form1->BitBtn3);
    UserInput::Click(Form14->SpeedButton1);
    const struct {
        int ChangeLocks::*lock;
        TSpeedButton* TForm14::*button;
        int changed; // periods after a right password
    } locks[] = {
        {&ChangeLocks::deleteLock, &TForm14::SpeedButton2, 0},
        {&ChangeLocks::addLock, &TForm14::SpeedButton1, 2},
        {&ChangeLocks::editLock, &TForm14::SpeedButton1, 2}, // asks, and goes on with the right one
        {&ChangeLocks::editLock, &TForm14::SpeedButton2, 0},
    };
    for (const auto& l : locks) {
        Locks->*l.lock = 1;
        const std::vector<std::string> before = Periods();
        const size_t boxes = Boxes().size();
        AnswerPrompt(std::nullopt);
        UserInput::Click(Form14->*l.button);
        EXPECT_EQ(Periods(), before);
        EXPECT_EQ(Boxes().size(), boxes);
        AnswerPrompt("ab1");
        UserInput::Click(Form14->*l.button);
        EXPECT_EQ(Periods(), before);
        EXPECT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(LastBox().text, "密码错误!");
        EXPECT_EQ(Form14->Table2->RecNo(), 1);
        AnswerPrompt("Ab1");
        UserInput::Click(Form14->*l.button);
        EXPECT_EQ(Periods().size(), static_cast<size_t>(l.changed));
        EXPECT_EQ(Form14->Edit2->Text(), l.changed ? "￥200.00" : "￥0.00");
        Locks->*l.lock = 0;
        // Back to one period for the next lock.
        while (Periods().size() > 1)
            UserInput::Click(Form14->SpeedButton2);
        if (Periods().empty()) UserInput::Click(Form14->SpeedButton1);
    }
}

TEST_F(HolidayWindowTest, TheRefundIsWrittenWhileTheEditLockIsOn) {
    UserInput::Click(Form1->BitBtn3);
    UserInput::Click(Form14->SpeedButton1);
    // Enter in the period grid moves on as Tab does and marks the grid as typed in.
    UserInput::Focus(Form14->DBGrid2);
    const int column = Form14->DBGrid2->SelectedIndex();
    UserInput::PressKey(Form14->DBGrid2, VK_RETURN);
    EXPECT_EQ(Form14->gridEditing, 1);
    EXPECT_EQ(Form14->DBGrid2->SelectedIndex(), column + 1);

    Locks->editLock = 1;
    UserInput::Click(Form14->CheckBox1); // no prompt: the computation writes its own refunds
    EXPECT_EQ(Periods(), (std::vector<std::string>{"2024-05-06~2024-05-07=110"}));

    // An edit of a period with a refund asks, and a cancelled prompt leaves it as it was.
    AnswerPrompt(std::nullopt);
    EXPECT_THROW(Form14->Table2->Edit(), EAbort);
    EXPECT_EQ(Form14->Table2->State(), dsBrowse);

    // 确定 (and the close box) commit without asking and hide the window.
    UserInput::Click(Form14->BitBtn4);
    EXPECT_EQ(Form14->gridEditing, 0);
    EXPECT_FALSE(Form14->Visible());
    UserInput::Click(Form1->BitBtn3);
    Form14->gridEditing = 1;
    UserInput::CloseBox(Form14);
    EXPECT_FALSE(Form14->Visible());
    EXPECT_EQ(Form14->gridEditing, 0);
}

TEST_F(HolidayWindowTest, KeepsItsContractWhileOthersRefillTheSharedTables) {
    UserInput::Click(Form1->BitBtn3);
    // Another feature copies another contract's lines and filters the periods to it.
    CopyContractLines("HT002");
    Form14->Table2->SetFilter("M5='HT002'");
    UserInput::Click(Form14->SpeedButton1);
    EXPECT_EQ(Periods(), (std::vector<std::string>{"2024-05-06~2024-05-07=100"}));
    EXPECT_EQ(Form14->Edit2->Text(), "￥100.00");
}

TEST_F(HolidayWindowTest, SettlingSubtractsTheRefundsOfTheContractSettled) {
    UserInput::Click(Form1->BitBtn3);
    UserInput::Click(Form14->SpeedButton1);
    Form14->DateTimePicker1->SetDate(May(20));
    Form14->DateTimePicker2->SetDate(EncodeDate(2024, 6, 5));
    UserInput::Click(Form14->SpeedButton1);
    UserInput::Click(Form14->BitBtn4);

    // What the settle command does before its period pass.
    TakeSettlementSnapshot(CopyContractLines(kContract));
    Form1->startMode = 0;
    passStartText = "2024-05-01";
    passEndText = "2024-05-31";
    // Case C takes the stored 100; case A the 20th to the 31st with 90 in rent.
    const double refund = 100 + 12 * 90 * 0.5;
    for (TRadioButton* algorithm : {Form1->RadioButton5, Form1->RadioButton2, Form1->RadioButton6}) {
        algorithm->SetChecked(true);
        Form1->jsum();
        EXPECT_DOUBLE_EQ(passTotals.holidayRefundTotal, refund) << algorithm->Name;
    }
    // The window showing another contract's periods changes nothing.
    Form14->Table2->SetFilter("M5='HT002'");
    Form1->jsum();
    EXPECT_DOUBLE_EQ(passTotals.holidayRefundTotal, refund);
}

} // namespace
