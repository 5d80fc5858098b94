// The main window's management commands on a small folder: the statistics window's period and marks, the
// sales window's document and code list, the backup window's gate and the post of the current contract, and
// the windows that are only shown.
#include <gtest/gtest.h>

#include "contracts/catalogue_window.h"
#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "contracts/price_list_window.h"
#include "contracts/shared_line_tables.h"
#include "shell/backup_window.h"
#include "shell/main_window.h"
#include "shell/password_prompt.h"
#include "stats/statistics_window.h"
#include "stock/sales_window.h"
#include "stock/stock_window.h"
#include "support/app_fixture.h"
#include "support/edit_password_home.h"
#include "support/table_rows.h"

namespace {

using Texts = std::vector<std::string>;

// The fixture builds a folder of five contracts, three catalogue rows, the sales headers in
// salesHeaders and three sales lines. SetUp then sets the edit password to "Ab1" and shows the
// main window 800 wide.
class ManagementCommandsTest : public AppTest {
protected:
    void PrepareFolder() override {
        struct Contract {
            const char* number;
            const char* direction;
            const char* opened;
            int priceList;
        };
        // Every contract is stored with the mark "√" in M0, so the statistics tests can see which
        // marks the command clears. A1's direction is empty, and D1 is the only one with M15 set
        // to 1.
        const Contract contracts[] = {
            {"A1", "", "2024-03-01", 0},         {"A2", "租出合同", "2024-04-01", 0},
            {"B1", "租入合同", "2024-02-01", 0}, {"D1", "租出合同", "2024-01-15", 1}, // deleted
            {"F1", "租出合同", "2024-06-01", 0},                                      // opened after today
        };
        for (const Contract& c : contracts)
            AddRow("tavo3.DB", {{"M1", c.number},
                                {"M2", std::string("客户") + c.number},
                                {"M6", c.opened},
                                {"M15", c.priceList},
                                {"M20", c.direction},
                                {"M0", "√"}});
        // G1 and G2 carry M13 "0" and P1 carries "-1". The sales tests expect G1 and G2 in the
        // grid's pick list and never P1.
        for (const auto& [code, list] : {std::pair{"G1", "0"}, {"G2", "0"}, {"P1", "-1"}})
            AddRow("tavo.DB", {{"M1", "钢管"}, {"M2", code}, {"M13", list}});
        // Derived fixtures change salesHeaders before calling this PrepareFolder, which lets them
        // store no headers or different ones.
        for (const auto& [number, total] : salesHeaders)
            AddRow("tavo5.DB", {{"M1", number}, {"M2", total}, {"M3", std::string("客户") + number}});
        // S000001 has one line, G1. S000002 has G2 twice, so filtering on S000002 gives {"G2",
        // "G2"} while the pick list is still expected to list G2 only once.
        AddRow("tavo4.DB", {{"M7", "G1"}, {"M8", "S000001"}});
        AddRow("tavo4.DB", {{"M7", "G2"}, {"M8", "S000002"}});
        AddRow("tavo4.DB", {{"M7", "G2"}, {"M8", "S000002"}});
    }
    void SetUp() override {
        // The base SetUp must run first, because Folder() is only usable after it.
        AppTest::SetUp();
        home.emplace(Folder());
        home->Set("Ab1");
        Form2->SetWidth(800);
        Form2->Show();
        Form5->salesDocumentShown = 0; // as before any contract was selected
    }
    void TearDown() override {
        // The password home is released before the base TearDown, the reverse of the order SetUp
        // built them in.
        home.reset();
        AppTest::TearDown();
    }
    // Typing the number and pressing Enter in the main window's Edit1 makes that contract the
    // current one.
    void Select(const std::string& number) {
        UserInput::Type(Form2->Edit1, number);
        UserInput::PressKey(Form2->Edit1, VK_RETURN);
    }
    // Walks the data set from First to Eof, so afterwards the cursor sits past the last row. That
    // is why tests read a located row before calling this.
    static Texts Column(TDataSet& data, const char* field) {
        Texts texts;
        for (data.First(); !data.Eof(); data.Next())
            texts.push_back(data.FieldByName(field)->AsString());
        return texts;
    }
    // Opens a fresh table on tavo3.DB, so it reads the stored M0 marks rather than any open data
    // set's buffer.
    static Texts Marks() {
        TTable contracts;
        contracts.SetTableName("tavo3.DB");
        contracts.Open();
        return Column(contracts, "M0");
    }
    static Texts DateRow(TEdit* year, TComboBox* month, TEdit* day) {
        return {year->Text(), month->Text(), day->Text()};
    }
    // The sales window shown modally: what it holds when it opens.
    struct SalesShown {
        TDataSetState headerState;
        Texts header, boxes, lineCodes, pickList;
        int storedHeaders; // before the window closes and saves its boxes
    };
    // OnModal registers the callback before SpeedButton12 is clicked, so the callback runs while
    // Form5 is up. It records what Form5 holds and closes it, letting the click return. lineCodes
    // stays empty unless Table1 is filtered.
    SalesShown OpenSales() {
        SalesShown shown;
        OnModal(Form5, [&shown] {
            TTable& headers = *Form5->Table3;
            shown.headerState = headers.State();
            shown.header = {headers.FieldByName("M1")->AsString(), headers.FieldByName("M2")->AsString(),
                            headers.FieldByName("M3")->AsString()};
            shown.boxes = {Form5->Edit1->Text(), Form5->Edit2->Text(), Form5->Edit3->Text()};
            if (Form5->Table1->Filtered()) shown.lineCodes = Column(*Form5->Table1, "M7");
            const TStrings& codes = Form5->DBGrid1->Columns()[0]->PickList;
            for (int i = 0; i < codes.Count(); ++i)
                shown.pickList.push_back(codes[i]);
            // This is counted while the window is still open, before closing can store anything.
            shown.storedHeaders = StoredRowCount("tavo5.DB");
            Form5->Close();
        });
        UserInput::Click(Form2->SpeedButton12);
        return shown;
    }

    std::vector<std::pair<const char*, const char*>> salesHeaders = {{"S000001", "10.00"},
                                                                     {"S000002", "20.00"}};
    // Held in an optional so it can be built in SetUp, once the base fixture has made the folder.
    std::optional<EditPasswordHome> home;
};

// No period is chosen here. Query1 is expected to list only A1 and A2: B1 is rent-in, D1 is
// deleted and F1 opens after today. Only A1, A2 and B1 lose their "√".
TEST_F(ManagementCommandsTest, StatisticsWithoutAPeriodCoversEveryContractUpToToday) {
    Form27->CheckBox1->SetChecked(true); // every terminated mark shown
    Select("A2");
    UserInput::Click(Form2->SpeedButton10);
    // This is checked before Column runs, because Column moves Query1's cursor.
    EXPECT_EQ(Form27->Query1->FieldByName("m1")->AsString(), "A2") << "the current contract is located";
    EXPECT_EQ(Marks(), (Texts{"", "", "", "√", "√"})) << "deleted and later contracts keep their marks";
    EXPECT_EQ(Column(*Form27->Query1, "m1"), (Texts{"A1", "A2"}));
    // The start date 2024-2-1 is B1's opening date. It is the earliest among the kept contracts,
    // because D1's earlier 2024-01-15 is not counted.
    EXPECT_EQ(DateRow(Form27->Edit5, Form27->ComboBox2, Form27->Edit6), (Texts{"2024", "2", "1"}));
    EXPECT_EQ(DateRow(Form27->Edit7, Form27->ComboBox3, Form27->Edit8), (Texts{"2024", "5", "7"}));
    EXPECT_EQ(DateRow(Form27->Edit9, Form27->ComboBox4, Form27->Edit10), (Texts{"2024", "5", "7"}));
    EXPECT_EQ(LineTables->gridEditing, 1);
    EXPECT_TRUE(Form27->Visible());
}

// The period runs from 2024-02-01 to 2024-03-31. The marks of A1 (opened 03-01) and B1 (opened
// 02-01) are cleared, while A2 (opened 04-01) keeps its mark. Of the two, only the rent-in B1 is
// listed.
TEST_F(ManagementCommandsTest, StatisticsOfRentInWithinAPeriod) {
    Form27->CheckBox1->SetChecked(true);
    Select("B1");
    Form27->RadioButton2->SetChecked(true);
    Form27->Edit3->SetText("2024-02-01");
    Form27->Edit4->SetText("2024-03-31");
    UserInput::Click(Form2->SpeedButton10);
    EXPECT_EQ(Marks(), (Texts{"", "√", "", "√", "√"}));
    EXPECT_EQ(Column(*Form27->Query1, "m1"), (Texts{"B1"}));
    EXPECT_EQ(DateRow(Form27->Edit5, Form27->ComboBox2, Form27->Edit6), (Texts{"2024", "2", "1"}));
}

// The first opening shows the last stored header, S000002, and sets salesDocumentShown to 1. A
// later opening shows the document whose number is in Edit1.
TEST_F(ManagementCommandsTest, SalesShowsTheLastDocumentThenTheOneInItsNumberBox) {
    SalesShown first = OpenSales();
    EXPECT_EQ(first.boxes, (Texts{"S000002", "20.00", "客户S000002"}));
    EXPECT_EQ(first.lineCodes, (Texts{"G2", "G2"}));
    EXPECT_EQ(Form5->salesDocumentShown, 1);

    // The number is typed in lower case, yet S000001 is expected to be found and shown in upper
    // case.
    Form5->Edit1->SetText("s000001");
    SalesShown second = OpenSales();
    EXPECT_EQ(second.boxes, (Texts{"S000001", "10.00", "客户S000001"}));
    EXPECT_EQ(second.lineCodes, (Texts{"G1"}));
    // The box still holds S000001 here, and the pick list is expected to match the one from the
    // first opening.
    SalesShown third = OpenSales();
    EXPECT_EQ(third.pickList, (Texts{"G1", "G2"})) << "the general list's codes, once each";
    EXPECT_EQ(first.pickList, third.pickList);
}

// Stores no sales headers at all, so tavo5.DB starts empty.
class EmptySalesTest : public ManagementCommandsTest {
protected:
    void PrepareFolder() override {
        salesHeaders.clear();
        ManagementCommandsTest::PrepareFolder();
    }
};

// With no header stored, opening is expected to store exactly one new header: S000001 with total
// "0" and customer "新客户S000001". The stale boxes set below are ignored. The existing G1 line of
// S000001 then shows under it.
TEST_F(EmptySalesTest, TheFirstHeaderIsStoredAndShownWhateverTheBoxesHeld) {
    // Boxes of a document that a restore took away.
    Form5->salesDocumentShown = 1;
    Form5->Edit1->SetText("S000007");
    Form5->Edit2->SetText("¥9.00");
    Form5->Edit3->SetText("旧客户");
    SalesShown shown = OpenSales();
    EXPECT_EQ(shown.headerState, dsBrowse);
    EXPECT_EQ(shown.header, (Texts{"S000001", "0", "新客户S000001"}));
    EXPECT_EQ(shown.boxes, shown.header);
    EXPECT_EQ(shown.lineCodes, (Texts{"G1"}));
    EXPECT_EQ(shown.pickList, (Texts{"G1", "G2"}));
    EXPECT_EQ(shown.storedHeaders, 1);
    EXPECT_EQ(StoredRowCount("tavo5.DB"), 1); // closing stored no other header
    EXPECT_EQ(StoredRow("tavo5.DB", "M1", "S000001")["M3"], "新客户S000001");
}

// Stores one header whose number and total are the texts "Edit1" and "Edit2". The test expects
// that header to be replaced by a new S000001 rather than kept as a second row.
class UntouchedSalesTest : public ManagementCommandsTest {
protected:
    void PrepareFolder() override {
        salesHeaders = {{"Edit1", "Edit2"}};
        ManagementCommandsTest::PrepareFolder();
    }
};

TEST_F(UntouchedSalesTest, AHeaderStoredFromUntouchedBoxesIsRewritten) {
    SalesShown shown = OpenSales();
    EXPECT_EQ(shown.boxes, (Texts{"S000001", "0", "新客户S000001"}));
    EXPECT_EQ(shown.lineCodes, (Texts{"G1"}));
    EXPECT_EQ(StoredRow("tavo5.DB", "M1", "S000001")["M3"], "新客户S000001");
    EXPECT_EQ(StoredRowCount("tavo5.DB"), 1);
}

// An edit to A1's M4 is left pending in Form15's table. The backup button is expected to post it,
// reset exitMode from 1 to 0, and show Form20 on top with no message box.
TEST_F(ManagementCommandsTest, BackupPostsTheCurrentContractAndShowsTheMenuMode) {
    Select("A1");
    Form20->exitMode = 1;
    Form15->Table1->Edit();
    Form15->Table1->FieldByName("M4")->SetAsString("新地址");
    UserInput::Click(Form2->SpeedButton2);
    EXPECT_EQ(StoredRow("tavo3.DB", "M1", "A1")["M4"], "新地址");
    EXPECT_TRUE(Form20->Visible());
    EXPECT_EQ(Form20->FormStyle(), fsStayOnTop);
    EXPECT_EQ(Form20->exitMode, 0);
    EXPECT_EQ(Form20->Caption(), "备份恢复");
    EXPECT_FALSE(Form20->Label2->Visible());
    EXPECT_TRUE(Form20->RadioButton2->Visible());
    EXPECT_TRUE(Form20->Button1->Visible());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ManagementCommandsTest, BackupAsksForTheEditPasswordWhenALockIsOn) {
    struct Case {
        int deleteLock, editLock;
        std::optional<std::string> answer;
        bool shown;
        Texts boxes;
    };
    // Both locks start from the values of each case. The boxes are cumulative across the loop, so
    // the third case still expects the "密码错误!" left by the second case's wrong answer "x".
    const Case cases[] = {
        {1, 0, std::nullopt, false, {}},
        {0, 1, "x", false, {"密码错误!"}},
        {1, 1, "Ab1", true, {"密码错误!"}},
    };
    for (const Case& c : cases) {
        Locks->deleteLock = c.deleteLock;
        Locks->editLock = c.editLock;
        // The answer is registered anew for each case, before that case's click shows the prompt.
        OnModal(Form24, [&c] {
            if (c.answer) {
                UserInput::Type(Form24->Edit1, *c.answer);
                UserInput::Click(Form24->Button1);
            } else {
                UserInput::Click(Form24->Button2);
            }
        });
        UserInput::Click(Form2->SpeedButton2);
        EXPECT_EQ(Form20->Visible(), c.shown);
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

// N11 is expected to show Form3 and to set gridEditing to 1 both in LineTables and in Form3.
TEST_F(ManagementCommandsTest, CatalogueAndStockWindowsAreShown) {
    UserInput::Click(Form2->SpeedButton7);
    EXPECT_TRUE(Form41->Visible());
    UserInput::Pick(Form2->N11);
    EXPECT_TRUE(Form3->Visible());
    EXPECT_EQ(LineTables->gridEditing, 1);
    EXPECT_EQ(Form3->gridEditing, 1);
    UserInput::Pick(Form2->N21);
    EXPECT_TRUE(Form44->Visible());
}

} // namespace
