// The price-list window driven as a user: adding a special list as a copy of the general list, renaming,
// deleting, and the confirm that opens (and, when empty, refills) a list's catalogue.
#include <gtest/gtest.h>

#include "contracts/catalogue_fixture.h"
#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "platform/vcl/user_input.h"

namespace {

// Drives the price-list window Form41 over the catalogue fixture's lists 一般格式 (general, id 0) and
// 专项设置1 (id -1) and their tavo.DB rows.
class PriceListWindowTest : public CatalogueTest {
protected:
    // Moving Table1 to its first row first makes the window open on 一般格式, which Edit1 then shows.
    void ShowLists() {
        Form41->Table1->First();
        Form41->Show();
    }
    std::vector<std::string> ListNames() { return Form41->DBLookupListBox1->Items(); }
    // Catalogue rows of a list as code/fee-mark pairs in table order.
    std::vector<std::string> RowsOf(const std::string& list) {
        std::vector<std::string> rows;
        // M13 holds the list id; a row with Mz = "1" is a fee row and gets "/fee".
        for (const Row& row : StoredRows("tavo.DB"))
            if (row.at("M13") == list) rows.push_back(row.at("M2") + (row.at("Mz") == "1" ? "/fee" : ""));
        return rows;
    }
};

// A pick copies the list's name into Edit1, and ChosenId reports the picked list's id, -1.
TEST_F(PriceListWindowTest, ShowsTheChosenListAndAPickNamesIt) {
    ShowLists();
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"一般格式", "专项设置1"}));
    EXPECT_EQ(Form41->Edit1->Text(), "一般格式");
    DBLookupInput::Pick(Form41->DBLookupListBox1, 1);
    EXPECT_EQ(Form41->Edit1->Text(), "专项设置1");
    EXPECT_EQ(Form41->ChosenId(), -1);
}

// The deleted list (M1 "*", id -2) still counts, so the new list gets id -3 and the name 专项设置3.
// The leftover OLD row under -3 is gone, and the general list's row marked "*" is not copied,
// while its fee row YF is.
TEST_F(PriceListWindowTest, AddCountsDeletedListsAndCopiesTheGeneralRowsFeeRowsIncluded) {
    AddRow("pric.db", {{"M1", "*"}, {"M2", "-2"}});
    AddRow("tavo.DB", {{"M2", "OLD"}, {"M13", "-3"}}); // left over under the new id
    AddRow("tavo.DB", {{"M2", "*"}, {"M13", "0"}});    // deleted in the general list
    Locks->addLock = 1;                                // the copied rows ask nothing
    ShowLists();
    UserInput::Click(Form41->SpeedButton1);
    EXPECT_EQ(Prompts(), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"一般格式", "专项设置1", "专项设置3"}));
    EXPECT_EQ(Form41->ChosenId(), -3);
    EXPECT_EQ(RowsOf("-3"), (std::vector<std::string>{"G1", "G2", "YF/fee"}));
    for (const Row& row : StoredRows("tavo.DB"))
        if (row.at("M13") == "-3" && row.at("M2") == "G1") {
            EXPECT_EQ(row.at("M1"), "钢管");
            EXPECT_EQ(row.at("M3"), "6米");
            EXPECT_EQ(row.at("M4"), "根");
            EXPECT_EQ(row.at("M5"), "0.5");
        }
    EXPECT_EQ(Locks->addLock, 1);
    EXPECT_EQ(Locks->editLock, 0);
    EXPECT_EQ(Form3->skipScrollCheck, 0);
}

// With editLock set, each change asks for the password: cancelling stops the add, a wrong answer
// gives 密码错误! and leaves the name, and Ab1 lets the rename through, making three prompts in all.
TEST_F(PriceListWindowTest, EveryChangeAsksForTheEditPassword) {
    Locks->editLock = 1;
    ShowLists();
    AnswerPassword(std::nullopt);
    UserInput::Click(Form41->SpeedButton1);
    AnswerPassword("wrong");
    UserInput::Type(Form41->Edit1, "新名");
    UserInput::Click(Form41->SpeedButton6);
    EXPECT_EQ(LastBox().text, "密码错误!");
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"一般格式", "专项设置1"}));

    AnswerPassword("Ab1");
    UserInput::Click(Form41->SpeedButton6);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"新名", "专项设置1"}));
    EXPECT_EQ(Prompts(), 3);
}

// The empty name leaves the row alone; the next rename writes only M1, and the id -1 in M2 is
// kept.
TEST_F(PriceListWindowTest, RenameIgnoresAnEmptyName) {
    ShowLists();
    DBLookupInput::Pick(Form41->DBLookupListBox1, 1);
    UserInput::Type(Form41->Edit1, "");
    UserInput::Click(Form41->SpeedButton6);
    UserInput::Type(Form41->Edit1, "甲工地");
    UserInput::Click(Form41->SpeedButton6);
    EXPECT_EQ(StoredRows("pric.db")[1].at("M1"), "甲工地");
    EXPECT_EQ(StoredRows("pric.db")[1].at("M2"), "-1");
}

// The general list cannot be deleted. For a special list, No keeps it; Yes marks its pric.db name
// "*", which hides it from the list box, but its three catalogue rows stay.
TEST_F(PriceListWindowTest, DeleteRefusesTheGeneralListAndHidesASpecialOneOnYes) {
    ShowLists();
    UserInput::Click(Form41->SpeedButton2);
    EXPECT_EQ(LastBox().text, "一般格式价格不能删除！");

    DBLookupInput::Pick(Form41->DBLookupListBox1, 1);
    AnswerBox("确实要删除专项设置1吗？", IDNO);
    UserInput::Click(Form41->SpeedButton2);
    EXPECT_EQ(LastBox().caption, "");
    EXPECT_EQ(LastBox().flags, unsigned(MB_YESNO));
    EXPECT_EQ(ListNames().size(), 2u);

    AnswerBox("确实要删除专项设置1吗？", IDYES);
    UserInput::Click(Form41->SpeedButton2);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"一般格式"}));
    EXPECT_EQ(StoredRows("pric.db")[1].at("M1"), "*");
    EXPECT_EQ(RowsOf("-1").size(), 3u); // its catalogue rows stay
}

// Confirming a list that has rows opens the editor Form3 on them and copies nothing; once all
// three are deleted there, the next confirm refills the list from the general rows, fee row
// included, and the editor shows only the two rows that are not fee rows.
TEST_F(PriceListWindowTest, ConfirmOpensAListAndRefillsAnEmptyOneWithFeeMarksKept) {
    ShowLists();
    DBLookupInput::Pick(Form41->DBLookupListBox1, 1);
    UserInput::Click(Form41->BitBtn4);
    EXPECT_TRUE(Form3->Visible());
    EXPECT_FALSE(Form41->Visible());
    EXPECT_EQ(Form3->Table1->RecordCount(), 3);
    EXPECT_EQ(RowsOf("-1"), (std::vector<std::string>{"P3012", "G1", "K7"})); // nothing copied
    UserInput::Click(Form3->BitBtn4);

    // All of the list's equipment deleted: the next confirm starts it again from the general list.
    for (int i = 0; i < 3; ++i) {
        Form3->Show();
        UserInput::Click(Form3->SpeedButton2);
    }
    UserInput::Click(Form3->BitBtn4);
    Locks->addLock = 1;
    ShowLists();
    DBLookupInput::Pick(Form41->DBLookupListBox1, 1);
    UserInput::Click(Form41->BitBtn4);
    EXPECT_EQ(Prompts(), 0);
    EXPECT_EQ(RowsOf("-1"), (std::vector<std::string>{"G1", "G2", "YF/fee"}));
    EXPECT_EQ(Form3->Table1->RecordCount(), 2); // the fee row stays out of the editor
    EXPECT_EQ(Form3->Label1->Caption(), "专项设置1");
    EXPECT_EQ(Form3->skipScrollCheck, 0);
}

// Every general row that is not a fee row is removed, so confirming the general list opens an
// empty editor and adds nothing.
TEST_F(PriceListWindowTest, ConfirmOnAGeneralListWithoutEquipmentCopiesNothing) {
    AddRow("tavo.DB", {{"M2", "X"}, {"M13", "-1"}});
    {
        TTable table;
        table.SetTableName("tavo.DB");
        table.Open();
        // The cursor is advanced only for kept rows, since this loop relies on Delete to move on
        // to the next row.
        for (table.First(); !table.Eof();) {
            if (table.FieldByName("M13")->AsString() == "0" && table.FieldByName("Mz")->AsInteger() != 1)
                table.Delete();
            else
                table.Next();
        }
    }
    ShowLists();
    UserInput::Click(Form41->BitBtn4);
    EXPECT_TRUE(Form3->Visible());
    EXPECT_EQ(Form3->Table1->RecordCount(), 0);
    EXPECT_EQ(RowsOf("0"), (std::vector<std::string>{"YF/fee"}));
}

// The contract details window reuses the same actions: SpeedButton1 adds 专项设置2 and selects it in
// the combo, and SpeedButton2 opens the editor on that list's two rows.
TEST_F(PriceListWindowTest, ContractDetailsButtonsRunAddAndConfirm) {
    Form15->Show();
    Form15->ShowPriceListChoice();
    UserInput::Click(Form15->SpeedButton1);
    EXPECT_EQ(Form15->DBLookupComboBox1->KeyValue().Text(), "专项设置2");
    UserInput::Click(Form15->SpeedButton2);
    EXPECT_TRUE(Form3->Visible());
    EXPECT_EQ(Form3->Label1->Caption(), "专项设置2");
    EXPECT_EQ(Form3->Table1->RecordCount(), 2);
}

TEST_F(PriceListWindowTest, OlderCatalogueControlsAreNotThere) {
    for (const char* name : {"RadioGroup1", "Button1", "Button2"})
        EXPECT_EQ(Form41->FindComponent(name), nullptr) << name;
}

} // namespace
