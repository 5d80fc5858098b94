// The contract details window driven as a user: 新建合同 and 确定 with its refusals, the rent-in mark, and
// changes that go into the contract the window was opened for.
#include <gtest/gtest.h>

#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_numbering.h"
#include "contracts/current_contract.h"
#include "data/table_defs.h"
#include "platform/db/table.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"
#include "stats/statistics_window.h"
#include "support/app_fixture.h"
#include "support/edit_password_home.h"
#include "support/older_tables.h"
#include "support/password_answer.h"
#include "support/table_rows.h"

namespace {

// Fixture whose folder holds three contracts and one document line. ABC1 is a live rent-out
// contract marked 是 in M11. DEL7 is marked with M15 1. HT9 is a rent-in contract that a tavo21
// line names in M10. Every test starts with the edit password set to Ab1 and the main window
// shown, and the helpers below drive the details window the way a user would.
class ContractDetailsTest : public AppTest {
protected:
    void PrepareFolder() override {
        // ABC1 carries an address and a 是 in M11 so the change tests can see both overwritten, and
        // its date 2024-01-02 is what the change window reads back.
        AddRow("tavo3.DB", {{"M1", "ABC1"},
                            {"M2", "甲公司"},
                            {"M4", "甲地址"},
                            {"M15", 0},
                            {"M11", "是"},
                            {"M20", "租出合同"},
                            {"M6", "2024-01-02"},
                            {"M19", 0}});
        // Only M15 1 marks DEL7 as deleted, yet its number still blocks a new contract typed as
        // del7.
        AddRow("tavo3.DB", {{"M1", "DEL7"}, {"M2", "已删除"}, {"M15", 1}});
        AddRow("tavo3.DB", {{"M1", "HT9"}, {"M2", "乙公司"}, {"M15", 0}, {"M20", "租入合同"}});
        // This document line makes HT9 a contract with documents, whose number can no longer
        // change.
        AddRow("tavo21.DB", {{"M10", "HT9"}});
    }
    // The base SetUp runs first because the password home needs Folder(), and Ab1 is the password
    // the lock tests answer with.
    void SetUp() override {
        AppTest::SetUp();
        home.emplace(Folder());
        home->Set("Ab1");
        Form2->SetWidth(800);
        Form2->Show();
    }
    void TearDown() override {
        // Drops the password home before the base fixture tears down, the reverse of SetUp.
        home.reset();
        AppTest::TearDown();
    }

    // The numbering mode is set in Form16 before the click because the proposal in Edit7 depends
    // on it. An ASSERT failure here returns only from this helper, so the calling test goes on and
    // reports its own expectations.
    void NewContract(int mode) {
        Form16->RadioGroup3->SetItemIndex(mode);
        UserInput::Click(Form2->SpeedButton5);
        ASSERT_TRUE(Form15->Visible());
    }
    // FillForChange reads the row Table1 is on at that moment, and the tests later move Table1
    // elsewhere to show that the save still targets this contract. Free entry is the mode under
    // which the tests then type a new number into Edit7.
    void OpenForChange(const std::string& number) {
        ASSERT_TRUE(Form15->Table1->Locate("M1", {Variant(number)}));
        Form16->RadioGroup3->SetItemIndex(cnFreeEntry);
        Form15->FillForChange();
        Form15->Show();
    }
    // BitBtn1 is the window's 确定, and every refusal leaves the window open for another try.
    void Confirm() { UserInput::Click(Form15->BitBtn1); }

    // Gives an empty map when no row has that number, which the tests use to show nothing was
    // stored.
    std::map<std::string, std::string> Stored(const std::string& number) {
        return StoredRow("tavo3.DB", "M1", number);
    }
    int ContractRows() { return StoredRowCount("tavo3.DB"); }

    std::optional<EditPasswordHome> home;
};

TEST_F(ContractDetailsTest, NewContractWithEmptyNameIsStoredAndBecomesCurrent) {
    // Z mode proposes Z1 because none of ABC1, DEL7 or HT9 starts with Z, and the number box is
    // locked in that mode.
    NewContract(cnZSequence);
    EXPECT_EQ(Form15->Edit7->Text(), "Z1");
    EXPECT_FALSE(Form15->Edit7->Enabled());
    EXPECT_EQ(Form15->Edit4->Text(), "2024-05-07");
    EXPECT_EQ(Form15->RadioGroup2->ItemIndex(), 2); // the settings' default date rule
    EXPECT_TRUE(Form15->Edit5->Focused());
    Confirm();

    // No message box at all: an empty name is not a refusal.
    EXPECT_TRUE(Boxes().empty());
    auto row = Stored("Z1");
    // The empty name is stored as 新客户, and M8 joins the name with the number in brackets.
    EXPECT_EQ(row["M2"], "新客户");
    EXPECT_EQ(row["M8"], "新客户(Z1)");
    EXPECT_EQ(row["M3"], "0.00");
    EXPECT_EQ(row["M11"], "否");
    EXPECT_EQ(row["M15"], "0");
    // M19 stores the RadioGroup2 index, 2 here.
    EXPECT_EQ(row["M19"], "2");
    EXPECT_EQ(row["M20"], "租出合同");
    EXPECT_EQ(row["M6"], "2024-05-07");
    EXPECT_FALSE(Form15->Visible());
    // Saving makes Z1 current: the main window, the settlement window and Table1's cursor all move
    // to it.
    EXPECT_EQ(Form2->Edit1->Text(), "Z1");
    EXPECT_EQ(Form1->Edit3->Text(), "Z1");
    EXPECT_EQ(Form1->Edit1->Text(), "新客户");
    EXPECT_EQ(Form15->Table1->FieldByName("M1")->AsString(), "Z1");
    EXPECT_EQ(Current->dayAdjustment, 1); // 算两头
    // CheckBox1 is hidden after a new contract but shown in the change tests below.
    EXPECT_FALSE(Form15->CheckBox1->Visible());
}

TEST_F(ContractDetailsTest, RefusalsStoreNothing) {
    struct Case {
        const char* number;
        const char* date;
        const char* message;
    };
    // Two refusals show that the duplicate check ignores letter case (abc1 against ABC1) and
    // includes deleted contracts (del7 against DEL7). A date written with dots is refused, while
    // the slash form is accepted in a later test.
    const Case cases[] = {
        {"", "2024-05-07", "合同号必须输入！"},
        {"abc1", "2024-05-07", "合同号重复，不能与已有的或已删除的合同号相同！"},
        {"del7", "2024-05-07", "合同号重复，不能与已有的或已删除的合同号相同！"},
        {"NEW1", "2024.3.5", "请输入正确的日期格式!"},
    };
    // Counted once: every refused case has to leave the table at this count.
    const int rows = ContractRows();
    for (const Case& c : cases) {
        NewContract(cnFreeEntry);
        UserInput::Type(Form15->Edit7, c.number);
        UserInput::Type(Form15->Edit4, c.date);
        Confirm();
        EXPECT_EQ(LastBox().text, c.message) << c.number;
        EXPECT_EQ(LastBox().kind, BoxKind::ShowMessage) << c.number; // the program's title as caption
        EXPECT_TRUE(Form15->Visible());
        EXPECT_EQ(ContractRows(), rows);
        // BitBtn2 closes the window, so the next NewContract starts from a fresh proposal.
        UserInput::Click(Form15->BitBtn2);
    }
}

TEST_F(ContractDetailsTest, BoxesTakeWhatTheirColumnsHoldAndALongerNumberIsRefusedBeforeAnyWrite) {
    NewContract(cnFreeEntry);
    // Exactly 20 characters, all single-byte, so it fills the column to its limit.
    const std::string number = "HT-20240305-00000001"; // the column's 20 bytes
    UserInput::Type(Form15->Edit7, number + "9");
    EXPECT_NE(Form15->Edit7->Text(), number + "9"); // the box refuses it whole
    UserInput::Type(Form15->Edit5, std::string(30, '-') + "名"); // 32 bytes: fits the customer's 60
    EXPECT_EQ(Form15->Edit5->Text(), std::string(30, '-') + "名");
    UserInput::Type(Form15->Edit8, "11010119900101123X9"); // 19 bytes into the ID number's 18
    EXPECT_EQ(Form15->Edit8->Text(), "");

    const int rows = ContractRows();
    // SetText skips the box's typing limit, so the 21-byte number reaches 确定. There, storing
    // raises an exception box before any row is written.
    Form15->Edit7->SetText(number + "9"); // a number put there by code is checked as it is stored
    Confirm();
    EXPECT_EQ(LastBox().kind, BoxKind::Exception);
    EXPECT_NE(LastBox().text.find("最多 20 个字节"), std::string::npos) << LastBox().text;
    EXPECT_EQ(ContractRows(), rows);
    // Back in browse state: the attempted insert leaves no pending row in Table1.
    EXPECT_EQ(Form15->Table1->State(), dsBrowse);
    EXPECT_TRUE(Form15->Visible());

    // With exactly 20 bytes the same window stores the contract, and the 32-byte name typed
    // earlier arrives unchanged.
    Form15->Edit7->SetText(number);
    Confirm();
    EXPECT_EQ(Stored(number)["M2"], std::string(30, '-') + "名");
    EXPECT_EQ(ContractRows(), rows + 1);
}

TEST_F(ContractDetailsTest, SlashDateAndBlanksInTheNameAreKept) {
    NewContract(cnFreeEntry);
    // The last existing number in text order is HT9, and its trailing digit run 9 plus one gives
    // HT10.
    EXPECT_EQ(Form15->Edit7->Text(), "HT10"); // the last number in text order counted on
    UserInput::Type(Form15->Edit5, "  丙公司");
    // A slash date with single-digit month and day is stored padded, as 2024-03-05.
    UserInput::Type(Form15->Edit4, "2024/3/5");
    Confirm();
    auto row = Stored("HT10");
    EXPECT_EQ(row["M6"], "2024-03-05");
    EXPECT_EQ(row["M2"], "  丙公司");
    // The leading blanks survive into M8 too, ahead of the bracketed number.
    EXPECT_EQ(row["M8"], "  丙公司(HT10)");
}

TEST_F(ContractDetailsTest, DirectionMarksTheNumber) {
    NewContract(cnDateSequence);
    // Date mode builds yymmdd for 2024-05-07, giving 240507, then adds the sequence 1. Rent-in
    // inserts R before the sequence, and rent-out takes it out again.
    EXPECT_EQ(Form15->Edit7->Text(), "2405071");
    UserInput::Click(Form15->RadioButton2);
    EXPECT_EQ(Form15->Edit7->Text(), "240507R1");
    EXPECT_EQ(Form15->Edit6->Text(), "租入合同");
    UserInput::Click(Form15->RadioButton1);
    EXPECT_EQ(Form15->Edit7->Text(), "2405071");
    UserInput::Click(Form15->BitBtn2);

    NewContract(cnZSequence);
    UserInput::Click(Form15->RadioButton2);
    // In Z mode the mark goes after the Z, and the stored direction text is 租入合同.
    EXPECT_EQ(Form15->Edit7->Text(), "ZR1");
    Confirm();
    EXPECT_EQ(Stored("ZR1")["M20"], "租入合同");

    // Typed in free entry under one direction, then the other direction clicked.
    struct Case {
        const char* typed;
        bool toRentIn;
        const char* expected;
    };
    // For rent-out, ZR5 loses the R after Z while a lower-case r stays. For rent-in, Z5 gains R
    // after Z and a six-digit 123456 gains R at the end, while 12345 and the already marked ZR7
    // stay as typed.
    const Case free[] = {
        {"12345", false, "12345"}, {"R2024A1", false, "R2024A"},
        {"ZR5", false, "Z5"},      {"240507r2", false, "240507r2"}, // only the capital R is the mark
        {"12345", true, "12345"},  {"ZR7", true, "ZR7"},
        {"Z5", true, "ZR5"},       {"123456", true, "123456R"},
    };
    for (const Case& c : free) {
        NewContract(cnFreeEntry);
        // Rent-out cases first switch to rent-in, so the later click on RadioButton1 is a real
        // change of direction that runs the mark removal.
        if (!c.toRentIn) UserInput::Click(Form15->RadioButton2);
        UserInput::Type(Form15->Edit7, c.typed);
        UserInput::Click(c.toRentIn ? Form15->RadioButton2 : Form15->RadioButton1);
        EXPECT_EQ(Form15->Edit7->Text(), c.expected) << c.typed;
        UserInput::Click(Form15->BitBtn2);
    }
}

TEST_F(ContractDetailsTest, ProposalsCountDeletedContracts) {
    // Deleted numbers occupy their sequence whatever their M15 value, 1 or 2, so the date proposal
    // moves on to 2405072 and the Z proposal to Z2.
    AddRow("tavo3.DB", {{"M1", "2405071"}, {"M15", 1}});
    AddRow("tavo3.DB", {{"M1", "Z1"}, {"M15", 2}});
    const std::pair<int, const char*> cases[] = {{cnDateSequence, "2405072"}, {cnZSequence, "Z2"}};
    for (const auto& [mode, expected] : cases) {
        NewContract(mode);
        EXPECT_EQ(Form15->Edit7->Text(), expected) << mode;
        UserInput::Click(Form15->BitBtn2);
    }

    // Free entry counts on the last number, ZR12; the rent-out window shows it without the mark and tests
    // that number.
    AddRow("tavo3.DB", {{"M1", "ZR12"}, {"M15", 0}, {"M20", "租入合同"}});
    AddRow("tavo3.DB", {{"M1", "Z13"}, {"M15", 1}});
    // In text order ZR12 sorts after Z13 because R comes after 1, so free entry counts on ZR12 to
    // make ZR13. Without the mark that is Z13, already taken by a deleted contract, so 确定 refuses
    // it.
    NewContract(cnFreeEntry);
    EXPECT_EQ(Form15->Edit7->Text(), "Z13");
    Confirm();
    EXPECT_EQ(LastBox().text, "合同号重复，不能与已有的或已删除的合同号相同！");
}

TEST_F(ContractDetailsTest, ChangeGoesIntoTheContractItWasOpenedFor) {
    OpenForChange("ABC1");
    EXPECT_EQ(Form15->Edit5->Text(), "甲公司");
    EXPECT_EQ(Form15->Edit4->Text(), "2024-01-02");
    EXPECT_TRUE(Form15->CheckBox1->Visible());
    // Another window picks another contract meanwhile.
    ASSERT_TRUE(Form15->Table1->Locate("M1", {Variant("HT9")}));
    UserInput::Type(Form15->Edit1, "新地址");
    Confirm();

    EXPECT_TRUE(Boxes().empty());
    // Only ABC1 gets the new address, while HT9 keeps its own values and ABC1 stays the current
    // contract.
    EXPECT_EQ(Stored("ABC1")["M4"], "新地址");
    EXPECT_EQ(Stored("ABC1")["M11"], "否"); // saving ends the termination
    EXPECT_EQ(Stored("HT9")["M2"], "乙公司");
    EXPECT_EQ(Form2->Edit1->Text(), "ABC1");
}

TEST_F(ContractDetailsTest, ChangeOfAContractDeletedMeanwhileWritesNoOtherRow) {
    OpenForChange("ABC1");
    {
        // A separate table object marks ABC1 deleted and is closed at the end of the block, before
        // the window rereads its data.
        TTable contracts;
        contracts.SetTableName("tavo3.DB");
        contracts.Open();
        ASSERT_TRUE(contracts.Locate("M1", {Variant("ABC1")}));
        contracts.Edit();
        contracts.FieldByName("M15")->SetAsInteger(1);
        contracts.Post();
    }
    // Refresh lets Table1 see the deletion. Table1 is then moved to HT9 to check that the refusal
    // writes nothing to the row under the cursor.
    Form15->Table1->Refresh();
    ASSERT_TRUE(Form15->Table1->Locate("M1", {Variant("HT9")}));
    UserInput::Type(Form15->Edit1, "新地址");
    Confirm();

    // The refusal keeps the window open, and neither HT9 nor ABC1 receives the new address.
    EXPECT_EQ(LastBox().text, "库中无此合同号！");
    EXPECT_TRUE(Form15->Visible());
    EXPECT_EQ(Stored("HT9")["M4"], "");
    EXPECT_EQ(Stored("ABC1")["M4"], "甲地址");
}

TEST_F(ContractDetailsTest, NumberOfAContractWithDocumentsCannotChange) {
    OpenForChange("HT9");
    EXPECT_EQ(Form15->Edit7->Text(), "HT9"); // a rent-in number is shown as stored
    // HT9 has the tavo21 line added in PrepareFolder, so its new number is refused and no HT10 row
    // appears.
    UserInput::Type(Form15->Edit7, "HT10");
    Confirm();
    EXPECT_EQ(LastBox().text, "此合同已有单据，不能更改合同号！");
    EXPECT_TRUE(Stored("HT10").empty());
    EXPECT_EQ(Stored("HT9")["M2"], "乙公司");
    UserInput::Click(Form15->BitBtn2);

    OpenForChange("ABC1");
    // ht9 collides with HT9 despite the letter case.
    UserInput::Type(Form15->Edit7, "ht9");
    Confirm();
    EXPECT_EQ(LastBox().text, "合同号重复，不能与已有的或已删除的合同号相同！");
    // ABC1 has no documents, so ABC2 is accepted and renames the existing row.
    UserInput::Type(Form15->Edit7, "ABC2");
    Confirm();
    EXPECT_TRUE(Stored("ABC1").empty());
    EXPECT_EQ(Stored("ABC2")["M2"], "甲公司");
    EXPECT_EQ(ContractRows(), 3); // the row got the new number, no row was added

    // The lines of a deleted document still belong to the contract: an undo brings them back.
    AddRow("tavo21.DB", {{"M10", "*ABC2"}});
    // The * before the number in M10 still ties that line to ABC2.
    OpenForChange("ABC2");
    UserInput::Type(Form15->Edit7, "ABC3");
    Confirm();
    EXPECT_EQ(LastBox().text, "此合同已有单据，不能更改合同号！");
    EXPECT_TRUE(Stored("ABC3").empty());
    UserInput::Click(Form15->BitBtn2);

    // A manual settlement sheet counts as documents too, and so does a change of letter case only.
    AddRow("tavo2.DB", {{"M10", "ABC2"}});
    // A tavo2 row naming ABC2 is enough, and even abc2, the same number in lower case, is refused.
    OpenForChange("ABC2");
    UserInput::Type(Form15->Edit7, "abc2");
    Confirm();
    EXPECT_EQ(LastBox().text, "此合同已有单据，不能更改合同号！");
    EXPECT_EQ(Stored("ABC2")["M2"], "甲公司");
}

TEST_F(ContractDetailsTest, EditLockOnlyPrompts) {
    // With only the edit lock set, 确定 asks for the password. Even when Ab1 is given, it stores
    // nothing and leaves the window open.
    Locks->editLock = 1;
    NewContract(cnZSequence);
    AnswerPasswordPrompt(backend, "Ab1");
    Confirm();
    EXPECT_TRUE(Stored("Z1").empty());
    EXPECT_TRUE(Form15->Visible());
}

TEST_F(ContractDetailsTest, DeleteLockChecksThePassword) {
    Locks->deleteLock = 1;
    NewContract(cnZSequence);
    // The password check is case-sensitive: ab1 is refused with 密码错误!, and the right password on a
    // second 确定 stores Z1.
    AnswerPasswordPrompt(backend, "ab1");
    Confirm();
    EXPECT_EQ(LastBox().text, "密码错误!");
    EXPECT_TRUE(Stored("Z1").empty());
    AnswerPasswordPrompt(backend, "Ab1");
    Confirm();
    EXPECT_FALSE(Stored("Z1").empty());
}

TEST_F(ContractDetailsTest, AddLockGuardsTheNewContractCommand) {
    Locks->addLock = 1;
    // A cancelled prompt on the add lock keeps the details window closed and shows no message box.
    AnswerPasswordPrompt(backend, std::nullopt);
    UserInput::Click(Form2->SpeedButton5);
    EXPECT_FALSE(Form15->Visible());
    EXPECT_TRUE(Boxes().empty());
}

// A contract table as an older version left it: 新建合同 adds the later columns first, through the
// statistics window's list query, and keeps the contracts.
class ContractDetailsOlderTableTest : public ContractDetailsTest {
protected:
    // The older table is made first, lacking M0, M2u and M21, and the base rows are then added to
    // it.
    void PrepareFolder() override {
        MakeOlderTable(Folder().string(), ContractTableDef(), {"M0", "M2u", "M21"}, {});
        ContractDetailsTest::PrepareFolder();
    }
};

TEST_F(ContractDetailsOlderTableTest, NewContractAddsTheLaterColumnsFirst) {
    ASSERT_EQ(Form15->Table1->FindField("M21"), nullptr);
    NewContract(cnFreeEntry);
    for (const char* column : {"M0", "M2u", "M21"})
        EXPECT_NE(Form15->Table1->FindField(column), nullptr) << column;
    // Form27's query is left holding the statement that added M21, an 18-character column.
    EXPECT_EQ(Form27->Query1->SQL(), "alter table tavo3 add M21 varchar (18)");
    // Two records remain, ABC1 and HT9, which are the added rows other than the deleted DEL7, so
    // the column changes keep the contracts.
    EXPECT_EQ(Form15->Table1->RecordCount(), 2);
}

} // namespace
