// Making a contract current from the contract-number box: the locate, the refusals, and what the main and
// settlement windows and a window opened afterwards show.
#include <gtest/gtest.h>

#include <tuple>

#include "billing/payments_window.h"
#include "contracts/contract_details_window.h"
#include "contracts/current_contract.h"
#include "data/table_defs.h"
#include "platform/db/table.h"
#include "platform/sys/datetime.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "stats/statistics_window.h"
#include "support/app_fixture.h"
#include "support/older_tables.h"

namespace {

// One seeded contract row. number goes to M1, customer to M2 and, with 地址 appended, to M4;
// terminated goes to M11 and direction to M20.
struct Contract {
    const char* number;
    const char* customer;
    // Other values select the price list: selecting the contract filters the catalogue on m13
    // equal to this number, so HT-002's -2 gives m13='-2'.
    int priceList; // M15; 1 = deleted
    const char* terminated;
    // A set rule becomes RadioGroup2's index, as HT-002's 2 and HT-005's 0 show; an empty rule
    // gives index 1.
    const char* rule; // M19, "" = empty
    // 租入合同 marks a rent-in contract, which swaps the button sets; an empty direction means
    // rent-out.
    const char* direction;
};

class ContractSelectionTest : public AppTest {
protected:
    void PrepareFolder() override {
        // S-004 is stored as a live contract, yet the refusal test expects its selection to be
        // refused; HT-003 is deleted by its mark 1.
        const Contract contracts[] = {
            {"HT-001", "甲公司", 0, "否", "", ""}, {"HT-002", "乙公司", -2, "是", "2", "租入合同"},
            {"HT-003", "丙公司", 1, "否", "", ""}, // deleted
            {"S-004", "丁公司", 0, "否", "", ""},  {"HT-005", "戊公司", -1, "否", "0", "租入合同"},
        };
        TTable table;
        table.SetTableName("tavo3.DB");
        table.Open();
        for (const Contract& c : contracts) {
            table.Append();
            table.FieldByName("M1")->SetAsString(c.number);
            table.FieldByName("M2")->SetAsString(c.customer);
            // Every row gets the same amount, phone and opening date; 2024-03-05 is what the
            // information list shows in yyyy-MM-dd form.
            table.FieldByName("M3")->SetAsString("100.00");
            table.FieldByName("M4")->SetAsString(std::string(c.customer) + "地址");
            table.FieldByName("M5")->SetAsString("5551234");
            table.FieldByName("M6")->SetAsString("2024-03-05");
            table.FieldByName("M11")->SetAsString(c.terminated);
            table.FieldByName("M15")->SetAsInteger(c.priceList);
            // M19 is written only for a non-empty rule, since *c.rule is false for "".
            if (*c.rule) table.FieldByName("M19")->SetAsString(c.rule);
            table.FieldByName("M20")->SetAsString(c.direction);
            table.Post();
        }
    }
    void SetUp() override {
        AppTest::SetUp();
        Form2->SetWidth(800); // as the login leaves it
        Form2->Show();
    }

    // Typing alone selects nothing, as the Tab test shows; Enter in the main window's contract box
    // makes the selection.
    void Select(const std::string& typed) {
        UserInput::Type(Form2->Edit1, typed);
        UserInput::PressKey(Form2->Edit1, VK_RETURN);
    }
    // Reads the first subitem of ListView2's first five rows, which hold number, customer,
    // address, phone and opening date in that order.
    std::vector<std::string> InformationList() {
        std::vector<std::string> texts;
        for (int i = 0; i < 5; ++i)
            texts.push_back(Form2->ListView2->Items(i).SubItems()[0]);
        return texts;
    }
    // Checks that the two button pairs are alternatives, 16 with 17 and 4 with 3, never both
    // shown, and returns true when 16/17 is the visible pair, which is the pair rent-in contracts
    // get.
    bool RentInButtons() {
        EXPECT_NE(Form2->SpeedButton16->Visible(), Form2->SpeedButton4->Visible());
        EXPECT_EQ(Form2->SpeedButton16->Visible(), Form2->SpeedButton17->Visible());
        EXPECT_EQ(Form2->SpeedButton4->Visible(), Form2->SpeedButton3->Visible());
        return Form2->SpeedButton16->Visible();
    }
};

// Lower-case ht-001 finds HT-001. The box keeps what was typed while the settlement window shows
// the stored number, and the date typed into Edit4 beforehand is cleared.
TEST_F(ContractSelectionTest, OtherLetterCaseSelectsTheContractAsStored) {
    Form1->Edit4->SetText("2024-04-30");
    Select("ht-001");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Form2->Edit1->Text(), "ht-001");
    EXPECT_EQ(Form1->Edit3->Text(), "HT-001");
    EXPECT_EQ(Form1->Edit1->Text(), "甲公司");
    EXPECT_EQ(Form1->Edit2->Text(), "100.00");
    EXPECT_EQ(Form1->Edit4->Text(), "");
    EXPECT_TRUE(Form1->RadioButton4->Checked());
    EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 1); // empty rule: 只算尾
    EXPECT_FALSE(RentInButtons());                 // empty direction: rent-out
    EXPECT_EQ(InformationList(),
              (std::vector<std::string>{"HT-001", "甲公司", "甲公司地址", "5551234", "2024-03-05"}));
    // The catalogue filter takes m13 from the contract's M15 of 0 and leaves out rows whose m2 is
    // *.
    EXPECT_EQ(LineTables->Catalogue().Filter(), "m2<>'*' and m13='0'");
    EXPECT_EQ(Current->contractStampGuard, 1);
    EXPECT_EQ(Form15->Table1->FieldByName("M1")->AsString(), "HT-001");
}

// The process-wide format d/m/yyyy is in force while selecting, so 2024-03-05 is shown as 5/3/2024
// and keeps that text after the format is restored.
TEST_F(ContractSelectionTest, OpeningDateInTheProcessDateFormat) {
    SetShortDateFormat("d/m/yyyy", '/');
    Select("HT-001");
    SetShortDateFormat("yyyy-MM-dd", '-');
    EXPECT_EQ(InformationList()[4], "5/3/2024");
}

// Going from rent-in HT-002 to rent-in HT-005 keeps the rent-in buttons without swapping them
// back, and rent-out HT-001 restores the others.
TEST_F(ContractSelectionTest, RentInContractSwapsTheButtonsOnce) {
    Select("HT-002");
    EXPECT_TRUE(RentInButtons());
    EXPECT_TRUE(Form1->RadioButton3->Checked());
    EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 2);
    EXPECT_EQ(LineTables->Catalogue().Filter(), "m2<>'*' and m13='-2'");
    Select("HT-005");
    EXPECT_TRUE(RentInButtons());
    EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 0);
    EXPECT_EQ(LineTables->Catalogue().Filter(), "m2<>'*' and m13='-1'");
    Select("HT-001");
    EXPECT_FALSE(RentInButtons());
}

// HT-00 is a prefix of HT-001 and HT-002 yet finds nothing, so only whole numbers match. s-004
// shows that S-004 is refused even under the case-insensitive match.
TEST_F(ContractSelectionTest, RefusedNumbersLeaveTheCurrentContract) {
    Select("HT-002");
    for (const char* typed : {"HT-003", "S-004", "s-004", "HT-999", "HT-00"}) {
        SCOPED_TRACE(typed);
        // The box count is taken per number, so each case checks for exactly one new box.
        size_t boxes = Boxes().size();
        Current->contractStampGuard = 0;
        Select(typed);
        EXPECT_EQ(Current->contractStampGuard, 1); // set before the number is looked at
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(LastBox().text, "库中无此合同号！");
        EXPECT_EQ(LastBox().caption, "查找");
        EXPECT_EQ(Form1->Edit3->Text(), "HT-002");
        EXPECT_EQ(Form15->Table1->FieldByName("M1")->AsString(), "HT-002");
        EXPECT_EQ(InformationList()[0], "HT-002");
    }
}

// The box holds a whole contract number and no more; a longer number never selects its 20-byte namesake.
TEST_F(ContractSelectionTest, TheBoxTakesNoMoreThanANumberAndALongerOneFindsNothing) {
    // The number is 3 + 8 + 1 + 8 = 20 bytes.
    const std::string number = "HT-20240305-00000001"; // the column's 20 bytes
    TTable table;
    table.SetTableName("tavo3.DB");
    table.Open();
    table.Append();
    table.FieldByName("M1")->SetAsString(number);
    table.FieldByName("M2")->SetAsString("己公司");
    table.FieldByName("M15")->SetAsInteger(0);
    table.Post();
    Select("HT-002");

    UserInput::Type(Form2->Edit1, number + "9");
    EXPECT_EQ(Form2->Edit1->Text(), "HT-002"); // refused whole
    // Set by code, all 21 bytes reach the lookup, which does not cut them to 20 and so finds
    // nothing.
    Form2->Edit1->SetText(number + "9");       // put there by code all the same
    UserInput::PressKey(Form2->Edit1, VK_RETURN);
    EXPECT_EQ(LastBox().text, "库中无此合同号！");
    EXPECT_EQ(Form1->Edit3->Text(), "HT-002");

    // The exact 20-byte number, typed normally, selects the new contract.
    Select(number);
    EXPECT_EQ(Form1->Edit3->Text(), number);
    EXPECT_EQ(Form1->Edit1->Text(), "己公司");
}

// Enter on an empty box and Tab after typing both do nothing: no box, no contract, and the guard
// stays at 0. Clicking Panel3 afterwards selects what the box holds, HT-001.
TEST_F(ContractSelectionTest, EmptyBoxSelectsNothingAndOtherKeysDoNothing) {
    Current->contractStampGuard = 0;
    Select("");
    UserInput::Type(Form2->Edit1, "HT-001");
    UserInput::PressKey(Form2->Edit1, VK_TAB);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Form1->Edit3->Text(), "");
    EXPECT_EQ(Current->contractStampGuard, 0);
    EXPECT_EQ(InformationList()[0], "");
    UserInput::Click(Form2->Panel3); // the bill panel selects too
    EXPECT_EQ(Form1->Edit3->Text(), "HT-001");
}

// The selection makes the contract current; a window opened afterwards works on it, and the settlement
// window's boxes show it whenever it changes.
TEST_F(ContractSelectionTest, AWindowOpenedAfterTheSelectionWorksOnTheCurrentContract) {
    // Nothing is current before the first selection. Each selection updates Current, and the
    // payments window that SpeedButton13 opens shows that contract's number and customer.
    EXPECT_EQ(Current->Number(), "");
    for (const auto& [typed, number, customer] :
         {std::tuple{"ht-002", "HT-002", "乙公司"}, std::tuple{"HT-005", "HT-005", "戊公司"}}) {
        SCOPED_TRACE(number);
        Select(typed);
        EXPECT_EQ(Current->Number(), number);
        EXPECT_EQ(Current->Customer(), customer);
        EXPECT_EQ(Form1->Edit3->Text(), number);
        EXPECT_EQ(Form1->Edit1->Text(), customer);
        UserInput::Click(Form2->SpeedButton13); // 收款管理
        ASSERT_TRUE(Form36->Visible());
        EXPECT_EQ(Form36->Label8->Caption(), number);
        EXPECT_EQ(Form36->Label9->Caption(), customer);
        Form36->Close();
    }
    Select("HT-999");
    EXPECT_EQ(Current->Number(), "HT-005") << "a refused number leaves the current contract";
}

// Text that would change a filter or statement is only a value to compare.
TEST_F(ContractSelectionTest, TypedQuotesAreOnlyAValue) {
    Select("HT-001' or m1<>'");
    EXPECT_EQ(LastBox().text, "库中无此合同号！");
    // Nothing was selected before, so any match would have filled Edit3.
    EXPECT_EQ(Form1->Edit3->Text(), "");
}

// A contract table from before the rent-in mark: selecting adds the column through the statistics window's
// list query, then finds the contract as a rent-out one.
class ContractSelectionOlderTableTest : public ContractSelectionTest {
protected:
    // Builds tavo3.DB from the contract table definition without M20 and with two contracts; the
    // rows' other columns are left unset.
    void PrepareFolder() override {
        MakeOlderTable(Folder().string(), ContractTableDef(), {"M20"},
                       {{{"M1", "HT-001"}, {"M2", "甲公司"}, {"M15", "0"}},
                        {{"M1", "HT-002"}, {"M2", "乙公司"}, {"M15", "0"}}});
    }
};

// Selecting HT-002 runs Form27's alter statement, which adds M20 as varchar(8). The table is
// reopened with the column and both rows, and the empty M20 reads as rent-out.
TEST_F(ContractSelectionOlderTableTest, SelectingAddsTheRentInMarkFirst) {
    ASSERT_EQ(Form15->Table1->FindField("M20"), nullptr);
    Select("HT-002");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_NE(Form15->Table1->FindField("M20"), nullptr);
    EXPECT_EQ(Form27->Query1->SQL(), "alter table tavo3 add M20 varchar (8)");
    EXPECT_EQ(Form1->Edit1->Text(), "乙公司");
    EXPECT_FALSE(RentInButtons());
    EXPECT_EQ(Form15->Table1->RecordCount(), 2);
}

} // namespace
