// The payments window at work: rows typed in the grid, the stamp and the refund sign, totals by kind, the
// contract's received money on close, and the password gates.
#include <gtest/gtest.h>

#include "billing/payments_window.h"
#include "contracts/change_locks.h"
#include "settlement/settlement_fixture.h"
#include "shell/password_prompt.h"
#include "support/edit_password_home.h"

namespace {

class PaymentsWindowTest : public SettlementFixture {
protected:
    void PrepareFolder() override {
        SettlementFixture::PrepareFolder();
        WriteContract({"C2", "否", ""});
        WritePayment("C2", "2024-01-02", 77, "租金");
    }
    void SetUp() override {
        SettlementFixture::SetUp();
        home.emplace(Folder());
        home->Set("Ab1");
        Form1->Hide();
        UserInput::Click(Form2->SpeedButton13);
        ASSERT_TRUE(Form36->Visible());
    }
    void TearDown() override {
        SettlementFixture::TearDown();
        home.reset();
    }
    TDBGrid* Grid() { return Form36->DBGrid1; }
    TTable& Rows() { return *Form36->Table1; }
    // Replaces a cell's text and leaves it with Enter (or another key), as the user does.
    void TypeCell(int row, int column, const std::string& text, WORD leave = VK_RETURN) {
        DBGridInput::ClickCell(Grid(), row, column);
        for (unsigned char byte : Grid()->EditorText())
            if ((byte & 0xC0) != 0x80) UserInput::TypeChar(Grid(), 8);
        DBGridInput::TypeText(Grid(), text);
        DBGridInput::PressKey(Grid(), leave);
    }
    std::string Row() {
        return Rows().FieldByName("M4")->AsString() + "|" + Rows().FieldByName("M3")->AsString() + "|" +
               Rows().FieldByName("M1")->AsString() + "|" + Rows().FieldByName("M7")->AsString();
    }
    void AnswerPrompt(const char* password) {
        OnModal(Form24, [password] {
            if (password) {
                UserInput::Type(Form24->Edit1, password);
                UserInput::Click(Form24->Button1);
            } else {
                UserInput::Click(Form24->Button2);
            }
        });
    }
    std::optional<EditPasswordHome> home;
};

TEST_F(PaymentsWindowTest, RefundsAreStoredNegativeWhenTheAmountIsLeft) {
    ASSERT_EQ(Rows().RecordCount(), 4);
    // Kind first, then the amount: the sign flips when the amount column is left.
    UserInput::Click(Form36->SpeedButton1);
    TypeCell(4, 0, "退押金");
    TypeCell(4, 2, "500");
    EXPECT_EQ(Row(), "退押金|-500|2024-05-07|C1");
    // Amount first: it stays positive until the amount column is left again.
    UserInput::Click(Form36->SpeedButton1);
    TypeCell(5, 2, "500");
    TypeCell(5, 0, "退租金");
    EXPECT_EQ(Row(), "退租金|500|2024-05-07|C1");
    TypeCell(5, 2, "500");
    EXPECT_EQ(Row(), "退租金|-500|2024-05-07|C1");
    // Kinds without 退, and amounts already negative, stay as typed.
    TypeCell(5, 2, "-200");
    TypeCell(5, 0, "减免租金");
    TypeCell(5, 2, "300");
    EXPECT_EQ(Row(), "减免租金|300|2024-05-07|C1");
}

TEST_F(PaymentsWindowTest, LeavingTheKindColumnStampsTheRow) {
    UserInput::Click(Form36->Edit7);
    UserInput::PickDay(Form36->MonthCalendar1, EncodeDate(2024, 5, 3));
    Rows().First();
    TypeCell(0, 0, "租金");
    EXPECT_EQ(Row(), "租金|1000|2024-05-03|C1");
    // A day picked in another month is taken whole, not clamped on the way (29 March 2023 from February 2024).
    Form36->paymentDate->SetDate(2024, 2, 10);
    UserInput::Click(Form36->Edit7);
    UserInput::PickDay(Form36->MonthCalendar1, EncodeDate(2023, 3, 29));
    EXPECT_EQ(Form36->paymentDate->JoinedText(), "2023-3-29");
    // 更改 stamps the current row too.
    UserInput::Click(Form36->Edit7);
    UserInput::PickDay(Form36->MonthCalendar1, EncodeDate(2024, 5, 4));
    UserInput::Click(Form36->SpeedButton6);
    EXPECT_EQ(Row(), "租金|1000|2024-05-04|C1");
}

// A row the user only passes through keeps its date, whichever way the kind column is left.
TEST_F(PaymentsWindowTest, PassingThroughTheKindColumnKeepsTheRow) {
    UserInput::Click(Form36->Edit7);
    UserInput::PickDay(Form36->MonthCalendar1, EncodeDate(2024, 5, 3));
    Rows().First();
    const std::string stored = Row();
    DBGridInput::ClickCell(Grid(), 0, 0);
    DBGridInput::ClickCell(Grid(), 0, 3);
    EXPECT_EQ(Row(), stored);
    DBGridInput::ClickCell(Grid(), 0, 0);
    DBGridInput::PressKey(Grid(), VK_TAB);
    DBGridInput::ClickCell(Grid(), 1, 0);
    DBGridInput::PressKey(Grid(), VK_DOWN);
    Rows().First();
    EXPECT_EQ(Row(), stored);
}

// 删除 with no payment left deletes nothing and says nothing.
TEST_F(PaymentsWindowTest, DeleteWithNoRowDoesNothing) {
    for (int left = Rows().RecordCount(); left > 0; --left)
        UserInput::Click(Form36->SpeedButton2);
    ASSERT_TRUE(Rows().IsEmpty());
    UserInput::Click(Form36->SpeedButton2);
    EXPECT_TRUE(Boxes().empty()) << LastBox().text;
}

// 添加 puts the keys on the new row's kind, wherever they were.
TEST_F(PaymentsWindowTest, AddedRowTakesTheNextKeysInItsKind) {
    UserInput::Focus(Form36->Edit6);
    Grid()->SetSelectedIndex(3);
    UserInput::Click(Form36->SpeedButton1);
    EXPECT_EQ(Form36->FocusedControl(), Grid());
    EXPECT_EQ(Grid()->SelectedIndex(), 0);
    EXPECT_EQ(Rows().RecNo(), Rows().RecordCount());
    const std::string year = Form36->Edit6->Text();
    UserInput::PressKey(Form36, 'A');
    EXPECT_EQ(Grid()->EditorText(), "a");
    EXPECT_EQ(Form36->Edit6->Text(), year);
}

// After 添加 the keys sit on the kind with no editor open: a paste or an input method's text goes into it
// as a typed letter does, and Enter stores the row with that kind.
TEST_F(PaymentsWindowTest, APasteOrAnInputMethodFillsTheKindAfterAdd) {
    const std::pair<const char*, std::function<void()>> enterKind[] = {
        {"paste",
         [] {
             GetBackend().SetClipboardText("押金");
             UserInput::PressKey(Form36, 'V', ssCtrl);
         }},
        {"input method", [] {
             for (char32_t ch : {U'押', U'金'})
                 UserInput::TypeChar(Form36->FocusedControl(), ch); // where the display sends it
         }}};
    for (const auto& [name, enter] : enterKind) {
        SCOPED_TRACE(name);
        UserInput::Click(Form36->SpeedButton1);
        ASSERT_FALSE(Grid()->EditorMode());
        enter();
        EXPECT_EQ(Grid()->EditorText(), "押金");
        DBGridInput::PressKey(Grid(), VK_RETURN);
        EXPECT_EQ(Rows().State(), dsBrowse);
        EXPECT_EQ(Rows().FieldByName("M4")->AsString(), "押金");
    }
}

// A row started from the grid belongs to the listed contract at once and stays in the list.
TEST_F(PaymentsWindowTest, RowsStartedInTheGridStayInTheList) {
    Rows().Last();
    DBGridInput::ClickCell(Grid(), 3, 2);
    DBGridInput::PressKey(Grid(), VK_DOWN);
    DBGridInput::TypeText(Grid(), "60");
    DBGridInput::PressKey(Grid(), VK_UP);
    EXPECT_EQ(Rows().RecordCount(), 5);
    Rows().Last();
    EXPECT_EQ(Row(), "|60|2024-05-07|C1");
}

// A row started in the grid while the date boxes form no date is never stored: leaving it, or closing the
// window, shows the date message and the row goes.
TEST_F(PaymentsWindowTest, RowsStartedWithoutADateAreNotStored) {
    const int listed = Rows().RecordCount();
    UserInput::Type(Form36->Edit6, "x");
    for (bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "moving up");
        Rows().Last();
        DBGridInput::ClickCell(Grid(), listed - 1, 2);
        DBGridInput::PressKey(Grid(), VK_DOWN);
        DBGridInput::TypeText(Grid(), "60");
        const size_t before = Boxes().size();
        if (closing)
            UserInput::Click(Form36->BitBtn1);
        else
            DBGridInput::PressKey(Grid(), VK_UP);
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_NE(Boxes().back().text.find("日期格式无效"), std::string::npos);
        EXPECT_EQ(Rows().RecordCount(), listed);
    }
    EXPECT_FALSE(Form36->Visible());
    TTable stored;
    stored.SetTableName("taget.db");
    stored.Open();
    for (stored.First(); !stored.Eof(); stored.Next())
        EXPECT_FALSE(stored.FieldByName("M1")->IsNull()) << stored.FieldByName("M3")->AsString();
}

// Bad values typed into the cells are refused once with the text as typed, however the cell is left; the
// cursor stays on the cell with the text kept for correction until Esc gives the value back, and the file
// gets only what was taken. A remark stops at what its column holds (60 bytes: 30 Chinese).
TEST_F(PaymentsWindowTest, TypedValuesTheColumnsCannotHoldAreRefused) {
    UserInput::Click(Form36->SpeedButton1);
    TypeCell(4, 0, "租金");
    TypeCell(4, 1, "2025-02-28");
    TypeCell(4, 2, "100");
    const struct {
        int column;
        const char* typed;
        WORD leave;
        const char* box;
        const char* kept;
    } cases[] = {
        {1, "2025-02-30", VK_RETURN, "“2025-02-30”不是有效的日期！", "2025-02-28"},
        {1, "2025-13-01", VK_RETURN, "“2025-13-01”不是有效的日期！", "2025-02-28"},
        {2, "abc", VK_RETURN, "“abc”不是有效的数字！", "100"},
        {2, "1e308", VK_RETURN, "“1e308”超出范围，数值的绝对值必须小于1000000000000！", "100"},
        {1, "2025-02-30", VK_TAB, "“2025-02-30”不是有效的日期！", "2025-02-28"},
        {2, "abc", VK_TAB, "“abc”不是有效的数字！", "100"},
        {1, "2025-02-30", VK_UP, "“2025-02-30”不是有效的日期！", "2025-02-28"},
        {2, "1e308", VK_DOWN, "“1e308”超出范围，数值的绝对值必须小于1000000000000！", "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " left by key " + std::to_string(c.leave));
        const size_t before = Boxes().size();
        TypeCell(4, c.column, c.typed, c.leave);
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(Boxes().back().text, c.box);
        EXPECT_EQ(Grid()->SelectedIndex(), c.column);
        EXPECT_EQ(Rows().DisplayIndex(), 4);
        EXPECT_EQ(Grid()->EditorText(), c.typed);
        EXPECT_EQ(Row(), "租金|100|2025-02-28|C1");
        DBGridInput::PressKey(Grid(), VK_ESCAPE); // the cell shows its value again
        EXPECT_EQ(Grid()->EditorText(), c.kept);
    }
    std::string remark;
    for (int i = 0; i < 31; ++i)
        remark += "备";
    const size_t before = Boxes().size();
    TypeCell(4, 4, remark);
    EXPECT_EQ(Boxes().size(), before);
    DBGridInput::PressKey(Grid(), VK_UP);

    TTable stored;
    stored.SetTableName("taget.db");
    stored.Open();
    stored.Last();
    EXPECT_EQ(stored.FieldByName("M4")->AsString() + "|" + stored.FieldByName("M3")->AsString() + "|" +
                  stored.FieldByName("M1")->AsString(),
              "租金|100|2025-02-28");
    EXPECT_EQ(stored.FieldByName("M6")->AsString(), remark.substr(0, remark.size() - 3));
}

TEST_F(PaymentsWindowTest, TotalsByKindAndTheContractsReceivedMoney) {
    UserInput::Click(Form36->SpeedButton1);
    TypeCell(4, 0, "丢失赔偿费");
    TypeCell(4, 2, "50.5");
    UserInput::Click(Form36->SpeedButton1);
    TypeCell(5, 0, "现金赔偿");
    TypeCell(5, 2, "20");
    UserInput::Click(Form36->SpeedButton1);
    TypeCell(6, 0, "预付租金");
    TypeCell(6, 2, "999");
    UserInput::Click(Form36->SpeedButton1);
    TypeCell(7, 0, "运费");
    TypeCell(7, 2, "15");
    UserInput::Click(Form36->BitBtn3);
    // 押金 1000 and 退押金 -300 by 押-租: deposits 700, rent 50 + 300; 减免租金 20 only waived.
    const std::pair<TEdit*, const char*> boxes[] = {{Form36->Edit1, "700"}, {Form36->Edit2, "350"},
                                                    {Form36->Edit3, "70.5"}, {Form36->Edit4, "15"},
                                                    {Form36->Edit5, "1135.5"}, {Form36->Edit8, "20"}};
    for (const auto& [box, text] : boxes)
        EXPECT_EQ(box->Text(), text) << box->Name;
    UserInput::Click(Form36->BitBtn1);
    EXPECT_FALSE(Form36->Visible());
    EXPECT_EQ(Contract("M10"), "350");
    EXPECT_EQ(Contract("M13"), "70.5");
}

TEST(PaymentKinds, FirstMatchingRule) {
    struct Case {
        const char* kind;
        double amount;
        const char* method;
        PaymentKindTotals expected;
    };
    const Case cases[] = {
        {"押金", 1000, "现金", {.deposits = 1000}},
        {"退押金", -300, "押-租", {.deposits = -300, .rent = 300}},
        {"退押金", -300, "现金", {.deposits = -300}},
        {"退租金", -200, "现金", {.rent = -200}},
        {"损坏赔偿费", 20, "", {.compensation = 20}},
        {"其它杂费", 5, "", {.fees = 5}},
        {"减免租金", 300, "", {.waivers = 300}},
        {"预付租金", 400, "", {}},
        {"租金补", 10, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PaymentKindTotals totals;
        ClassifyPayment(c.kind, c.amount, c.method, totals);
        EXPECT_EQ(totals.deposits, c.expected.deposits);
        EXPECT_EQ(totals.rent, c.expected.rent);
        EXPECT_EQ(totals.compensation, c.expected.compensation);
        EXPECT_EQ(totals.fees, c.expected.fees);
        EXPECT_EQ(totals.waivers, c.expected.waivers);
        EXPECT_EQ(totals.Received(), c.expected.Received());
    }
}

TEST_F(PaymentsWindowTest, LockedChangesAskAndRefuseSilently) {
    Locks->addLock = Locks->editLock = Locks->deleteLock = 1;
    AnswerPrompt(nullptr);
    UserInput::Click(Form36->SpeedButton1);
    EXPECT_EQ(Rows().RecordCount(), 4);

    Rows().First();
    AnswerPrompt(nullptr);
    UserInput::Click(Form36->SpeedButton6);
    EXPECT_EQ(Row(), "押金|1000|2024-02-20|C1");

    Rows().MoveBy(1);
    AnswerPrompt("wrong");
    UserInput::Click(Form36->SpeedButton2);
    EXPECT_EQ(LastBox().text, "密码错误!");
    EXPECT_EQ(Rows().RecordCount(), 4);
    EXPECT_EQ(Rows().RecNo(), 2);

    AnswerPrompt("Ab1");
    UserInput::Click(Form36->SpeedButton2);
    EXPECT_EQ(Rows().RecordCount(), 3);
}

// The window keeps the contract it was opened for; closing with none current writes nothing.
TEST_F(PaymentsWindowTest, CloseWritesTheContractItWasOpenedFor) {
    UserInput::Type(Form2->Edit1, "C2");
    UserInput::PressKey(Form2->Edit1, VK_RETURN);
    UserInput::Click(Form36->BitBtn1);
    EXPECT_EQ(Contract("M10"), "350");
    TTable contracts;
    contracts.SetTableName("tavo3.DB");
    contracts.Open();
    contracts.Locate("M1", {Variant(std::string("C2"))});
    EXPECT_EQ(contracts.FieldByName("M10")->AsString(), "");

    Form36->OpenFor("", "");
    const int before = contracts.RecordCount();
    Form36->Close();
    EXPECT_FALSE(Form36->Visible());
    contracts.Refresh();
    EXPECT_EQ(contracts.RecordCount(), before);
}

// A payment a rule refuses as the window closes goes with the window, by 关闭 or the close box: the change
// the refusal interrupted is not stored, and no row stays pending for the next opening.
TEST_F(PaymentsWindowTest, ARowRefusedOnClosingGoesWithTheWindow) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "关闭");
        if (!Form36->Visible()) UserInput::Click(Form2->SpeedButton13);
        LineEntry& line = Grid()->Line();
        const LineRules rules = line.Rules();
        LineRules refusing = rules;
        refusing.complete = [this](LineExit way) {
            if (way != LineExit::Close) return;
            Rows().Edit();
            Rows().FieldByName("M6")->SetAsString("拒绝");
            Abort();
        };
        line.SetRules(refusing);
        DBGridInput::ClickCell(Grid(), 0, 2);
        DBGridInput::TypeText(Grid(), "88");
        if (closeBox)
            UserInput::CloseBox(Form36);
        else
            UserInput::Click(Form36->BitBtn1);
        line.SetRules(rules);
        EXPECT_FALSE(Form36->Visible());
        EXPECT_EQ(Rows().State(), dsBrowse);
        Rows().First();
        EXPECT_EQ(Rows().FieldByName("M6")->AsString(), "") << "the refused change goes";
        EXPECT_EQ(Rows().FieldByName("M3")->AsString(), "88") << "what was typed was stored first";
    }
}

// The program folder renamed while the window is open: 关    闭 says, in Chinese, that the folder was moved,
// and the window closes all the same; opened again, its close is refused again and says so again.
TEST_F(PaymentsWindowTest, AMovedProgramFolderLeavesTheWindowClosable) {
    const size_t boxes = Boxes().size();
    const std::filesystem::path moved = Folder().string() + "-moved";
    std::filesystem::rename(Folder(), moved);
    struct MovedBack { // for the fixture to remove, whatever the outcome
        const std::filesystem::path from, to;
        ~MovedBack() {
            std::error_code ec;
            std::filesystem::rename(from, to, ec);
        }
    } back{moved, Folder()};
    UserInput::Click(Form36->BitBtn1);
    EXPECT_FALSE(Form36->Visible());
    UserInput::Click(Form2->SpeedButton13);
    ASSERT_TRUE(Form36->Visible());
    UserInput::Click(Form36->BitBtn1);
    EXPECT_FALSE(Form36->Visible());
    const std::vector<std::string> texts = BoxTexts();
    const std::string movedText = "程序所在的文件夹已被移动或改名，请关闭本程序后重新启动！";
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(boxes), texts.end()),
              (std::vector<std::string>{movedText, movedText}));
}

} // namespace
