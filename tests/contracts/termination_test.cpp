// Contract termination driven as a user: the two lists of the register's range, terminating a settled and a
// never-settled contract, taking back, empty lists and the way back to the register.
#include "contracts/contract_details_window.h"
#include "contracts/current_contract.h"
#include "contracts/register_fixture.h"
#include "contracts/termination_window.h"

namespace {

// Fixture that reaches the termination window from the register as a user does. Tests expect
// Form31 to be shown and Form23 hidden once it is open.
class TerminationTest : public RegisterTest {
protected:
    // Opens the register, then clicks Button3 and then Button6; the termination tests rely on this
    // order to reach Form31.
    void OpenTermination() {
        OpenRegister();
        UserInput::Click(Form23->Button3);
        UserInput::Click(Form23->Button6);
    }
    // Chooses a row of DBGrid2, the list not yet terminated, then clicks SpeedButton1, the left
    // arrow named in the help text as the one that terminates.
    void Terminate(int row) {
        ChooseRow(Form31->DBGrid2, row);
        UserInput::Click(Form31->SpeedButton1);
    }
};

// DBGrid1 lists contracts already marked terminated. DBGrid2 lists the others in the register's
// range, including one whose mark is blank; a contract opening after today is left out.
TEST_F(TerminationTest, ListsCoverTheRegistersRangeAndABlankMarkIsNotTerminated) {
    OpenTermination();
    EXPECT_FALSE(Form23->Visible());
    EXPECT_TRUE(Form31->Visible());
    EXPECT_EQ(Listed(Form31->DBGrid1), Numbers{"ab-005"});
    EXPECT_EQ(Listed(Form31->DBGrid2), (Numbers{"HT-001", "HT-002", "RI-003"})) << "HT-006 opens after today";

    // A 筛选 range narrows both lists.
    UserInput::CloseBox(Form31);
    EXPECT_TRUE(Form23->Visible());
    // Narrowing to January 2024 with Button2 takes ab-005 out of DBGrid1 and HT-001 out of
    // DBGrid2, because both lists follow the range.
    Form23->rangeStart->SetDate(2024, 1, 1);
    Form23->rangeEnd->SetDate(2024, 2, 1);
    UserInput::Click(Form23->Button2);
    UserInput::Click(Form23->Button6);
    EXPECT_TRUE(Listed(Form31->DBGrid1).empty());
    EXPECT_EQ(Listed(Form31->DBGrid2), (Numbers{"HT-002", "RI-003"})) << "of both directions";
}

// Terminating row 0 (HT-001) only writes 是 to its M11 in tavo3.DB and moves it to DBGrid1. It
// opens no Form1 and no message box, and Form2's Edit1 then shows its number.
TEST_F(TerminationTest, ASettledContractOnlyChangesItsMark) {
    OpenTermination();
    Terminate(0);
    EXPECT_EQ(StoredRow("tavo3.DB", "M1", "HT-001")["M11"], "是");
    EXPECT_EQ(Listed(Form31->DBGrid1), (Numbers{"HT-001", "ab-005"}));
    EXPECT_EQ(Listed(Form31->DBGrid2), (Numbers{"HT-002", "RI-003"}));
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(Form2->Edit1->Text(), "HT-001");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TerminationTest, ANeverSettledContractOpensTheSettlementWindowOnIt) {
    // HT-002 gets one line of each direction (M18 1 and -1) and HT-001 one more. The record counts
    // of 1 below therefore show that only HT-002's lines are loaded.
    AddRow("tavo21.DB", {{"M10", "HT-002"}, {"M18", 1}});
    AddRow("tavo21.DB", {{"M10", "HT-002"}, {"M18", -1}});
    AddRow("tavo21.DB", {{"M10", "HT-001"}, {"M18", 1}});
    // RadioButton5 and Edit4 are set beforehand so the test can see that terminating resets them:
    // RadioButton2 and RadioButton3 end up checked and Edit4 empty.
    Form1->RadioButton5->SetChecked(true);
    Form1->Edit4->SetText("2024-04-30");
    OpenTermination();
    Terminate(1);

    EXPECT_TRUE(Form1->Visible());
    EXPECT_TRUE(Form1->RadioButton2->Checked()) << "倒扣算法";
    EXPECT_TRUE(Form1->Panel2->Visible());
    EXPECT_FALSE(Form1->Panel1->Visible());
    EXPECT_TRUE(Form1->RadioButton3->Checked());
    EXPECT_EQ(Form1->Edit4->Text(), "");
    EXPECT_EQ(Current->contractStampGuard, 1);
    EXPECT_EQ(Form1->Edit1->Text(), "乙公司");
    EXPECT_EQ(Form1->Edit3->Text(), "HT-002");
    EXPECT_EQ(Form1->Edit2->Text(), "12.00");
    EXPECT_EQ(LineTables->RentOutLines().RecordCount(), 1);
    EXPECT_EQ(LineTables->ReturnLines().RecordCount(), 1);
    EXPECT_EQ(Form2->Edit1->Text(), "HT-002");
    EXPECT_EQ(Form15->Table1->FieldByName("M1")->AsString(), "HT-002");
    // Collects the first sub-item of each of the first five rows of Form2's ListView2.
    std::vector<std::string> shown;
    for (int row = 0; row < 5; ++row)
        shown.push_back(Form2->ListView2->Items(row).SubItems()[0]);
    EXPECT_EQ(shown, (std::vector<std::string>{"HT-002", "乙公司", "地址", "5551234", "2024-01-10"}));

    EXPECT_EQ(StoredRow("tavo3.DB", "M1", "HT-002")["M11"], "是");
    EXPECT_EQ(Listed(Form31->DBGrid1), (Numbers{"HT-002", "ab-005"}));
    EXPECT_FALSE(Form23->Visible());
}

// SpeedButton2 takes ab-005 back: M11 becomes 否, M14 keeps its date, and the contract is appended
// to DBGrid2.
TEST_F(TerminationTest, TakingBackKeepsTheSettlementDate) {
    OpenTermination();
    ChooseRow(Form31->DBGrid1, 0);
    UserInput::Click(Form31->SpeedButton2);
    auto row = StoredRow("tavo3.DB", "M1", "ab-005");
    EXPECT_EQ(row["M11"], "否");
    EXPECT_EQ(row["M14"], "2024-01-31");
    EXPECT_TRUE(Listed(Form31->DBGrid1).empty());
    EXPECT_EQ(Listed(Form31->DBGrid2), (Numbers{"HT-001", "HT-002", "RI-003", "ab-005"}));
}

// With Edit3 set to 2030 both lists come up empty. Both arrow buttons must then do nothing: no box
// appears, Form1 stays hidden, and both marks stay as stored.
TEST_F(TerminationTest, ArrowsOnEmptyListsDoNothing) {
    OpenRegister();
    Form23->Edit3->SetText("2030-1-1");
    UserInput::Click(Form23->Button6);
    ASSERT_TRUE(Listed(Form31->DBGrid1).empty());
    ASSERT_TRUE(Listed(Form31->DBGrid2).empty());
    UserInput::Click(Form31->SpeedButton1);
    UserInput::Click(Form31->SpeedButton2);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(StoredRow("tavo3.DB", "M1", "HT-002")["M11"], "");
    EXPECT_EQ(StoredRow("tavo3.DB", "M1", "ab-005")["M11"], "是");
}

TEST_F(TerminationTest, BackListsTheDirectionWithoutARangeOnTheCurrentContract) {
    OpenRegister();
    Form23->rangeStart->SetDate(2024, 1, 1);
    Form23->rangeEnd->SetDate(2024, 1, 31);
    UserInput::Click(Form23->Button2);
    UserInput::Click(Form23->Button6);
    // gridEditing is set to 1 here so the test can check that BitBtn4 brings it back to 0.
    LineTables->gridEditing = 1;
    UserInput::Click(Form31->BitBtn4);
    EXPECT_FALSE(Form31->Visible());
    EXPECT_TRUE(Form23->Visible());
    // Back shows the register without the January range, with HT-001 chosen.
    EXPECT_EQ(Listed(Form23->DBGrid1), (Numbers{"HT-001", "HT-002", "ab-005", "HT-006"}));
    EXPECT_EQ(Chosen(Form23->DBGrid1), "HT-001");
    EXPECT_EQ(Form23->Edit6->Text(), "5") << "the range starts at the first row's opening date";
    EXPECT_EQ(LineTables->gridEditing, 0);
}

// SpeedButton3 shows Panel1 with the usage text, and Button2 hides it again.
TEST_F(TerminationTest, HelpPanel) {
    OpenTermination();
    UserInput::Click(Form31->SpeedButton3);
    EXPECT_TRUE(Form31->Panel1->Visible());
    EXPECT_EQ(Form31->Label3->Caption(), "选中合同号，点击左箭头进行合同终结；点右箭头重新划入未终结合同。");
    UserInput::Click(Form31->Button2);
    EXPECT_FALSE(Form31->Panel1->Visible());
}

} // namespace
