// The manual settlement sheet as a user types it: completion on leaving a column and before leaving a line,
// the contract stamp, the edit password, 计算, 汇总统计, help, the switch to the sheet and its saving.
#include <gtest/gtest.h>

#include "billing/rent_summary_window.h"
#include "contracts/change_locks.h"
#include "contracts/current_contract.h"
#include "platform/sys/numbers.h"
#include "settlement/sheet_fixture.h"
#include "support/edit_password_home.h"
#include "support/exact_rows.h"
#include "support/password_answer.h"

namespace {

TEST_F(SheetTest, ChoosingTheSheetShowsTheContractsLinesAndStoredTotal) {
    EXPECT_TRUE(Form1->Panel1->Visible());
    EXPECT_FALSE(Form1->Panel2->Visible());
    EXPECT_EQ(Sheet().Filter(), "m10='C1'");
    EXPECT_EQ(Form1->Edit2->Text(), "250.00");
    UserInput::Click(Form1->Button7);
    EXPECT_TRUE(Form1->Panel3->Visible());
    UserInput::Click(Form1->Button8);
    EXPECT_FALSE(Form1->Panel3->Visible());
}

TEST_F(SheetTest, ANewCodeLeftGetsTheDefaultsTheStampAndTheCatalogueItem) {
    TypeCell(kSheetCode, "ab01");
    EXPECT_EQ(StoredLines(), 1);
    ExpectCompletedAb01();
    EXPECT_EQ(Cell("M3"), "1.5平");
    EXPECT_EQ(Cell("M4"), "平米");
    EXPECT_EQ(Cell("M6"), "0.02");
    for (const char* zero : {"M5", "M7", "M12"})
        EXPECT_EQ(Cell(zero), "0") << zero;

    // Typed again, in another spelling: the name comes back, what the user changed stays. The code's own
    // text typed over it changes nothing.
    TypeCell(kSheetName, "别名");
    TypeCell(kSheetSize, "特制");
    TypeCell(kSheetRent, "0.05");
    TypeCell(kSheetCode, "AB01");
    EXPECT_EQ(Cell("M2"), "别名");
    TypeCell(kSheetCode, "ab01");
    EXPECT_EQ(Cell("M2"), "钢模板");
    EXPECT_EQ(Cell("M3"), "特制");
    EXPECT_EQ(Cell("M6"), "0.05");

    // A code the catalogue lacks keeps what was typed.
    TypeCell(kSheetCode, "XX9");
    EXPECT_EQ(Cell("M1"), "XX9");
    EXPECT_EQ(Cell("M2"), "钢模板");
}

TEST_F(SheetTest, TheAmountCountsTheDaysByTheDateRule) {
    TypeCell(kSheetCode, "AB01");
    TypeCell(kSheetOutDate, "2024-03-01");
    TypeCell(kSheetReturnDate, "2024-03-10");
    struct Case {
        const char* rule;
        int tag;
        const char* amount;
    };
    for (const Case& c : {Case{"只算头, 只算尾", 0, "18.00"}, Case{"算两头", 1, "20.00"}, Case{"两头都不算", -1, "16.00"}}) {
        SCOPED_TRACE(c.rule);
        Current->dayAdjustment = c.tag;
        // The cell's own value typed again is no change: the quantity is typed anew.
        TypeCell(kSheetQuantity, "1");
        TypeCell(kSheetQuantity, "100");
        EXPECT_EQ(Money("M7"), c.amount);
        EXPECT_EQ(Cell("M12"), "0");
    }
    // An earlier return date gives a negative amount; columns outside the pricing ones compute nothing.
    TypeCell(kSheetReturnDate, "2024-02-29");
    EXPECT_EQ(Money("M7"), "-4.00");
    Current->dayAdjustment = 0;
    for (int column : {kSheetName, kSheetUnit, kSheetAmount, kSheetCompensation})
        TypeCell(column, column == kSheetUnit ? "M2" : "1");
    EXPECT_EQ(Money("M7"), "1.00");
}

TEST_F(SheetTest, PiecesMakeTheQuantityByTheUnitAndTheItemsFactor) {
    TypeCell(kSheetCode, "AB01");
    struct Case {
        const char* unit;
        const char* quantity;
    };
    for (const Case& c : {Case{"平米", "15"}, Case{"根", "10"}, Case{"副", "7"}, Case{"吨", "7"}}) {
        SCOPED_TRACE(c.unit);
        TypeCell(kSheetUnit, c.unit);
        TypeCell(kSheetQuantity, "7");
        TypeCell(kSheetPieces, "1"); // the pieces typed anew: their own value again is no change
        TypeCell(kSheetPieces, "10");
        EXPECT_EQ(Cell("M5"), c.quantity);
    }
    // Leaving the quantity derives no pieces.
    TypeCell(kSheetQuantity, "4");
    EXPECT_EQ(Cell("M11"), "10");
}

TEST_F(SheetTest, ALossLineChargesItsCompensationOnceInEveryTotal) {
    Current->dayAdjustment = 0;
    TypeCell(kSheetCode, "AB01");
    TypeCell(kSheetOutDate, "2024-03-01");
    TypeCell(kSheetReturnDate, "2024-03-10");
    TypeCell(kSheetQuantity, "100");
    DBGridInput::PressKey(Grid(), VK_DOWN);
    TypeCell(kSheetCode, "AB01");
    TypeCell(kSheetSize, "丢失");
    EXPECT_EQ(Cell("M12"), "") << "no 赔付额 yet";
    TypeCell(kSheetCompensation, "50");
    EXPECT_EQ(Cell("M12"), "") << "leaving 赔付额 computes nothing";
    TypeCell(kSheetQuantity, "3");
    EXPECT_EQ(Money("M7"), "0.00");
    EXPECT_EQ(Money("M12"), "150.00");

    UserInput::Click(Form1->Button1);
    EXPECT_EQ(Form1->Edit2->Text(), "￥168.00");
    EXPECT_EQ(StoredTotal(), "￥168.00");
}

TEST_F(SheetTest, CompletionBeforeLeavingALine) {
    TypeCell(kSheetCode, "AB01");
    // Typed, not left: moving to another line completes it first.
    DBGridInput::ClickCell(Grid(), 0, kSheetQuantity);
    DBGridInput::TypeText(Grid(), "100");
    DBGridInput::PressKey(Grid(), VK_DOWN);
    Sheet().First();
    EXPECT_EQ(Money("M7"), "2.00");

    // An empty remark of a line only passed through stays empty.
    Sheet().Edit();
    Sheet().FieldByName("M12")->Clear();
    Sheet().Post();
    DBGridInput::ClickCell(Grid(), 0, kSheetRemark);
    DBGridInput::PressKey(Grid(), VK_DOWN);
    Sheet().First();
    EXPECT_EQ(Cell("M12"), "");
}

TEST_F(SheetTest, TheBottomButtonAndClosingStoreTheTypedLine) {
    auto storedName = [] {
        TTable lines;
        lines.SetTableName("tavo2.DB");
        lines.Open();
        return lines.FieldByName("M2")->AsString();
    };
    TypeCell(kSheetCode, "AB01");
    DBGridInput::ClickCell(Grid(), 0, kSheetName);
    DBGridInput::TypeText(Grid(), "改名");
    UserInput::Click(Form1->BitBtn1);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(LineTables->gridEditing, 0);
    EXPECT_EQ(storedName(), "改名");

    UserInput::Click(Form2->SpeedButton6);
    TypeCell(kSheetSize, "特制");
    DBGridInput::ClickCell(Grid(), 0, kSheetName);
    DBGridInput::TypeText(Grid(), "再改");
    DBGridInput::PressKey(Grid(), VK_DOWN); // a new line, nothing typed into it
    UserInput::CloseBox(Form1);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(storedName(), "再改");
    EXPECT_EQ(StoredLines(), 1) << "the untouched new line is not stored";
}

TEST_F(SheetTest, TheFirstKeyStampsTheContractIntoTheLine) {
    Current->contractStampGuard = 0; // as 新建合同 leaves it
    UserInput::Focus(Grid());
    DBGridInput::PressKey(Grid(), VK_RIGHT);
    EXPECT_EQ(Current->contractStampGuard, 1);
    EXPECT_EQ(Sheet().State(), dsInsert);
    EXPECT_EQ(Cell("M10"), "C1");
    Sheet().Cancel();
    DBGridInput::PressKey(Grid(), VK_RIGHT);
    EXPECT_EQ(Sheet().State(), dsBrowse) << "only once";
}

// 计算 with a code still being typed: the line is stored completed, as leaving it would store it.
TEST_F(SheetTest, TotallingStoresTheLineBeingTypedCompleted) {
    DBGridInput::ClickCell(Grid(), 0, kSheetCode);
    DBGridInput::TypeText(Grid(), "ab01");
    UserInput::Click(Form1->Button1);
    EXPECT_EQ(Sheet().State(), dsBrowse);
    EXPECT_EQ(StoredLines(), 1);
    ExpectCompletedAb01();
    EXPECT_EQ(Form1->Edit2->Text(), "￥0.00");
}

// On a sheet that already has lines, the first key writes nothing into the stored line under the cursor:
// it already carries the shown contract.
TEST_F(SheetTest, TheFirstKeyOnASheetWithLinesChangesNoStoredLine) {
    TypeCell(kSheetCode, "AB01");
    DBGridInput::PressKey(Grid(), VK_UP);
    const std::vector<std::string> stored = ExactRows("tavo2.DB");
    Current->contractStampGuard = 0;
    DBGridInput::PressKey(Grid(), VK_RIGHT);
    EXPECT_EQ(Sheet().State(), dsBrowse);
    DBGridInput::PressKey(Grid(), VK_DOWN);
    EXPECT_EQ(ExactRows("tavo2.DB"), stored);
}

TEST_F(SheetTest, AnEmptySheetTotalsToZeroAndAddsNoLine) {
    UserInput::Click(Form1->Button1);
    EXPECT_EQ(Form1->Edit2->Text(), "￥0.00");
    EXPECT_EQ(StoredTotal(), "￥0.00");
    EXPECT_EQ(StoredLines(), 0);
}

TEST_F(SheetTest, TheSummaryShowsTheSheetByCodeInPlaceOfTheWindow) {
    TypeCell(kSheetCode, "AB01");
    TypeCell(kSheetQuantity, "100");
    UserInput::Click(Form1->Button4);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(Form22->Visible());
    EXPECT_EQ(Form22->openedFromBill, 0);
    EXPECT_TRUE(Form22->RadioButton1->Checked());
    EXPECT_TRUE(Form22->DBGrid1->Visible());
    Form22->Table1->First();
    EXPECT_EQ(Form22->Table1->FieldByName("M1")->AsString(), "AB01");
    EXPECT_EQ(FormatFixed(Form22->Table1->FieldByName("mpje")->AsFloat(), 2), "2.00");
    UserInput::Click(Form22->BitBtn1);
    EXPECT_TRUE(Form1->Visible());
}

class SheetGateTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        home.emplace(Folder() / "home");
        home->Set("pw");
    }
    void TearDown() override {
        home.reset();
        SheetTest::TearDown();
    }
    std::optional<EditPasswordHome> home;
};

TEST_F(SheetGateTest, TypingIntoALineWithPiecesAsksTheEditPassword) {
    TypeCell(kSheetCode, "AB01");
    TypeCell(kSheetPieces, "10");
    Locks->editLock = 1;
    for (const auto& [answer, kept] : {std::pair<std::optional<std::string>, bool>{std::nullopt, true},
                                       {std::string("x"), true},
                                       {std::string("pw"), false}}) {
        SCOPED_TRACE(answer.value_or("cancelled"));
        AnswerPasswordPrompt(backend, answer);
        TypeCell(kSheetName, "改");
        DBGridInput::PressKey(Grid(), VK_UP); // the line is stored when it is left
        TTable lines;
        lines.SetTableName("tavo2.DB");
        lines.Open();
        EXPECT_EQ(lines.FieldByName("M2")->AsString(), kept ? "钢模板" : "改");
    }
}

} // namespace

namespace {

// 手动直列 kept in the settings file: chosen at start-up, and the settlement window opens on the sheet.
class RememberedSheetTest : public SheetTest {
protected:
    void PrepareFolder() override {
        SheetTest::PrepareFolder();
        WriteFile("vsxut.db", "[sec1]\nzlsf=1\n");
    }
    void SetUp() override {
        AppTest::SetUp();
        Form2->Show();
        UserInput::Type(Form2->Edit1, "C1");
        UserInput::PressKey(Form2->Edit1, VK_RETURN);
    }
};

TEST_F(RememberedSheetTest, OpensOnTheCurrentContractsSheet) {
    EXPECT_TRUE(Form1->RadioButton1->Checked());
    UserInput::Click(Form2->SpeedButton6);
    EXPECT_TRUE(Form1->Panel1->Visible());
    EXPECT_FALSE(Form1->Panel2->Visible());
    EXPECT_EQ(Sheet().Filter(), "m10='C1'");
    EXPECT_EQ(Form1->Edit2->Text(), "250.00");
}

// Tab and Enter out of every column of stored lines as they were agreed (a code in another case, no dates,
// an amount and a quantity the sheet would not compute, an empty 备注): nothing was typed, so every line
// stays as stored, also when the sheet is saved.
TEST_F(SheetTest, KeysAloneChangeNoStoredLine) {
    for (const char* code : {"ab01", "gg6"}) {
        Sheet().Append();
        Sheet().FieldByName("M1")->SetAsString(code);
        Sheet().FieldByName("M10")->SetAsString("C1");
        Sheet().FieldByName("M11")->SetAsFloat(4);
        Sheet().FieldByName("M5")->SetAsFloat(5);
        Sheet().FieldByName("M6")->SetAsFloat(0.5);
        Sheet().FieldByName("M7")->SetAsFloat(123);
        Sheet().Post();
    }
    const std::vector<std::string> stored = ExactRows("tavo2.DB");
    for (int column = 0; column < Grid()->Columns().Count(); ++column) {
        for (const WORD key : {WORD(VK_TAB), WORD(VK_RETURN)}) {
            SCOPED_TRACE("column " + std::to_string(column) + (key == VK_TAB ? ", Tab" : ", Enter"));
            DBGridInput::ClickCell(Grid(), 0, column);
            DBGridInput::PressKey(Grid(), key);
            ASSERT_EQ(ExactRows("tavo2.DB"), stored);
            ASSERT_TRUE(Boxes().empty()) << LastBox().text;
        }
    }
    DBGridInput::ClickCell(Grid(), 0, kSheetCode);
    UserInput::Click(Form1->BitBtn1);
    EXPECT_EQ(ExactRows("tavo2.DB"), stored);
}

} // namespace
