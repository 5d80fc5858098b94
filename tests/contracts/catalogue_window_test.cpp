// The catalogue editor driven as a user: the code checks, soft deletion with undo, the two closes and the
// edit password gates, over a list whose view and table order differ.
#include <gtest/gtest.h>

#include "contracts/catalogue_fixture.h"
#include "contracts/change_locks.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/user_input.h"
#include "support/exact_rows.h"

namespace {

class CatalogueWindowTest : public CatalogueTest {
protected:
    TDBGrid* Grid() { return Form3->DBGrid1; }
    std::string Shown(int row, int column = 0) {
        for (const TDrawnCell& cell : Grid()->PaintCells(row, 1))
            if (cell.column == column) return cell.text;
        return "<none>";
    }
    // The cell reached with the arrow keys (a click would open the cell's editor on its text).
    void Reach(int row, int column) {
        while (Form3->Table1->RecNo() - 1 < row)
            DBGridInput::PressKey(Grid(), VK_DOWN);
        while (Form3->Table1->RecNo() - 1 > row)
            DBGridInput::PressKey(Grid(), VK_UP);
        while (Grid()->SelectedIndex() < column)
            DBGridInput::PressKey(Grid(), VK_RIGHT);
        while (Grid()->SelectedIndex() > column)
            DBGridInput::PressKey(Grid(), VK_LEFT);
    }
    // 添加, then the code typed and the code column left by Tab.
    void AddWithCode(const std::string& code) {
        UserInput::Click(Form3->SpeedButton1);
        if (!code.empty()) DBGridInput::TypeText(Grid(), code);
        DBGridInput::PressKey(Grid(), VK_TAB);
    }
};

TEST_F(CatalogueWindowTest, OpensOnTheChosenListsEquipment) {
    OpenList(-1);
    EXPECT_EQ(Form3->Label1->Caption(), "专项设置1");
    EXPECT_EQ(Form3->Table1->RecordCount(), 3);
    EXPECT_EQ(Shown(0), "P3012");
    EXPECT_EQ(Shown(1), "G1");
    EXPECT_EQ(Shown(2), "K7");
    EXPECT_FALSE(Form41->Visible());
    EXPECT_TRUE(Grid()->Focused());
    EXPECT_EQ(Form3->gridEditing, 1);
    EXPECT_EQ(LineTables->gridEditing, 1);
}

TEST_F(CatalogueWindowTest, CodeExitKeepsCodesPresentAndUniqueWithinTheList) {
    struct Case {
        long long list;
        const char* code;
        const char* message; // "" = none
        const char* storedList; // M13 of the row after the next move, "" = not stored
    };
    const Case cases[] = {
        {-1, "", "编号必须输入！", ""},
        {-1, "N9", "", "-1"},
        {-1, "p3012", "库中已经有此编号，不能重复！", "*"}, // differs only in letter case
        {0, "K7", "", "0"},                                  // K7 lives in the other list
    };
    for (const Case& c : cases) {
        OpenList(c.list);
        const size_t boxes = Boxes().size();
        AddWithCode(c.code);
        if (*c.message) {
            ASSERT_EQ(Boxes().size(), boxes + 1) << c.code;
            EXPECT_EQ(LastBox().text, c.message) << c.code;
        } else {
            EXPECT_EQ(Boxes().size(), boxes) << c.code;
        }
        DBGridInput::ClickCell(Grid(), 0, 1); // a move stores what is pending
        const Row added = StoredRows("tavo.DB").back(); // the row added last
        if (*c.storedList) {
            EXPECT_EQ(added.at("M2"), c.code);
            EXPECT_EQ(added.at("M13"), c.storedList) << c.code;
        } else {
            EXPECT_EQ(added.at("M2"), "K7") << "nothing stored";
        }
        UserInput::Click(Form3->BitBtn4);
    }
    // The duplicate left its list and stays in the table with its code, outside every view.
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"P3012", "G1", "K7", "N9"}));
}

TEST_F(CatalogueWindowTest, ARowLeftWithTheMouseStaysInItsListUnderTheSameRule) {
    OpenList(-1);
    UserInput::Click(Form3->SpeedButton1);
    DBGridInput::TypeText(Grid(), "M5");
    DBGridInput::ClickCell(Grid(), 0, 0); // the code column is never left
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"P3012", "G1", "K7", "M5"}));
    EXPECT_EQ(Form3->Table1->RecordCount(), 4);

    UserInput::Click(Form3->SpeedButton1);
    DBGridInput::TypeText(Grid(), "k7");
    DBGridInput::ClickCell(Grid(), 0, 0);
    EXPECT_EQ(LastBox().text, "库中已经有此编号，不能重复！");
    EXPECT_EQ(CodesOf("*"), (std::vector<std::string>{"k7"}));
    EXPECT_EQ(Form3->Table1->RecordCount(), 4);
}

TEST_F(CatalogueWindowTest, CheckBeforeAMoveSpeaksOnlyForAChangedRowWithoutCode) {
    AddRow("tavo.DB", {{"M2", ""}, {"M1", "无编号"}, {"M13", "-1"}});
    OpenList(-1);
    Reach(0, 1);
    Reach(3, 1);
    EXPECT_EQ(Shown(3, 1), "无编号");
    Reach(0, 1); // reached and left unchanged
    EXPECT_TRUE(Boxes().empty());

    Reach(3, 2);
    DBGridInput::TypeText(Grid(), "48");
    Reach(1, 2);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(LastBox().text, "编号必须输入！");
    EXPECT_EQ(Form3->Table1->RecNo(), 2); // the move went on
    EXPECT_EQ(StoredRows("tavo.DB").back().at("M3"), "48");
}

TEST_F(CatalogueWindowTest, DeleteAndUndoFindTheRowByIdentity) {
    OpenList(-1);
    DBGridInput::ClickCell(Grid(), 1, 0); // G1 of the list: third of the list's rows in table order is K7
    UserInput::Click(Form3->SpeedButton2);
    EXPECT_EQ(Form3->Table1->RecordCount(), 2);
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"P3012", "*", "K7"}));

    UserInput::Click(Form3->SpeedButton5);
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"P3012", "G1", "K7"}));
    EXPECT_EQ(CodesOf("0"), (std::vector<std::string>{"G1", "G2", "YF"})); // the general list untouched
    EXPECT_EQ(Form3->Table1->FieldByName("M2")->AsString(), "G1");
    EXPECT_EQ(Form3->Table1->RecordCount(), 3);

    UserInput::Click(Form3->SpeedButton5); // nothing left to undo
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"P3012", "G1", "K7"}));
    EXPECT_TRUE(Boxes().empty());
}

// 删除 on a row whose typed text its cell refuses says so and marks nothing: taken back with Esc and the
// Opened from the menu, the window shows every list's items. A code typed over G2, then 删除: G2 goes and
// the cursor comes to the next item, of the other list. Text typed there and taken back with Esc changed
// nothing, so leaving its code leaves that item in its own list: the typing on G2 went with G2.
TEST_F(CatalogueWindowTest, TheChangeOfADeletedRowGoesWithIt) {
    Form3->gridEditing = 1;
    Form3->Show();
    int g2 = 0;
    while (Shown(g2) != "G2")
        ++g2;
    DBGridInput::ClickCell(Grid(), g2, 0);
    DBGridInput::TypeText(Grid(), "X9");
    UserInput::Click(Form3->SpeedButton2);
    const std::string next = Form3->Table1->FieldByName("M2")->AsString();
    const std::string list = Form3->Table1->FieldByName("M13")->AsString();
    ASSERT_EQ(list, "-1") << next;
    const std::vector<std::string> codes = CodesOf("-1");
    DBGridInput::TypeText(Grid(), "kj");
    DBGridInput::PressKey(Grid(), VK_ESCAPE);
    DBGridInput::PressKey(Grid(), VK_TAB);
    EXPECT_EQ(CodesOf("-1"), codes);
    EXPECT_EQ(Form3->Table1->FieldByName("M13")->AsString(), "-1");
    EXPECT_TRUE(Boxes().empty());
}

// row left, it keeps its code.
TEST_F(CatalogueWindowTest, DeleteStopsAtATextTheCellRefuses) {
    OpenList(-1);
    DBGridInput::ClickCell(Grid(), 1, 7); // G1's 重量（吨）
    DBGridInput::TypeText(Grid(), "钢管");
    UserInput::Click(Form3->SpeedButton2);
    EXPECT_EQ(LastBox().text, "“钢管”不是有效的数字！");
    DBGridInput::PressKey(Grid(), VK_ESCAPE);
    DBGridInput::ClickCell(Grid(), 0, 7);
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"P3012", "G1", "K7"}));
    UserInput::Click(Form3->SpeedButton5); // nothing was deleted: nothing to undo
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"P3012", "G1", "K7"}));
}

// A close refused by a typed text its cell cannot take sets nothing in the new row: the text taken back
// with Esc and the row left, no empty row is stored.
TEST_F(CatalogueWindowTest, ACloseStoppedByARefusedTextLeavesNothingInTheNewRow) {
    OpenList(-1);
    const size_t stored = StoredRows("tavo.DB").size();
    DBGridInput::ClickCell(Grid(), 0, 0);
    DBGridInput::PressKey(Grid(), VK_INSERT);
    DBGridInput::PressKey(Grid(), VK_END);
    DBGridInput::TypeText(Grid(), "abc");
    UserInput::CloseBox(Form3);
    EXPECT_EQ(LastBox().text, "“abc”不是有效的数字！");
    EXPECT_TRUE(Form3->Visible());
    DBGridInput::PressKey(Grid(), VK_ESCAPE);
    DBGridInput::ClickCell(Grid(), 2, 1);
    EXPECT_EQ(StoredRows("tavo.DB").size(), stored);
}

TEST_F(CatalogueWindowTest, UndoGivesBackAnEmptyCodeAndNothingOnceThePurgeTookTheRow) {
    AddRow("tavo.DB", {{"M2", ""}, {"M1", "无编号"}, {"M13", "-1"}});
    OpenList(-1);
    Form3->Table1->Last();
    UserInput::Click(Form3->SpeedButton2);
    UserInput::Click(Form3->SpeedButton5);
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"P3012", "G1", "K7", ""}));

    Form3->Table1->First();
    UserInput::Click(Form3->SpeedButton2); // P3012
    Form3->Table1->Last();
    UserInput::Click(Form3->BitBtn4);      // the row without code: refused, nothing purged
    EXPECT_EQ(LastBox().text, "编号必须输入！");
    EXPECT_TRUE(Form3->Visible());
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"*", "G1", "K7", ""}));

    Form3->Table1->First();
    UserInput::Click(Form3->BitBtn4);
    EXPECT_FALSE(Form3->Visible());
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"G1", "K7"}));
    OpenList(-1);
    UserInput::Click(Form3->SpeedButton5); // the deleted row is gone: no other row takes its code
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"G1", "K7"}));
    EXPECT_EQ(CodesOf("0"), (std::vector<std::string>{"G1", "G2", "YF"}));
}

// The purge at the close makes 撤消 forget the row it took: a new row given that row's id keeps its code.
TEST_F(CatalogueWindowTest, UndoAfterThePurgeLeavesTheNewRowInItsPlaceAlone) {
    OpenList(-1);
    Form3->Table1->Last(); // K7, the last row of the file
    UserInput::Click(Form3->SpeedButton2);
    UserInput::Click(Form3->BitBtn4);
    OpenList(-1);
    UserInput::Click(Form3->SpeedButton1);
    DBGridInput::TypeText(Grid(), "Z9");
    DBGridInput::PressKey(Grid(), VK_UP);
    UserInput::Click(Form3->SpeedButton5);
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"P3012", "G1", "Z9"}));
}

// A code its list already holds takes the row out of every list at once: Esc afterwards does not bring
// the duplicate back into the list.
TEST_F(CatalogueWindowTest, ADuplicateCodeLeavesTheListEvenThroughEsc) {
    OpenList(-1);
    Reach(0, 0);
    DBGridInput::TypeText(Grid(), "G1");
    DBGridInput::PressKey(Grid(), VK_TAB);
    EXPECT_EQ(LastBox().text, "库中已经有此编号，不能重复！");
    DBGridInput::PressKey(Grid(), VK_ESCAPE);
    DBGridInput::PressKey(Grid(), VK_ESCAPE);
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"G1", "K7"}));
    EXPECT_EQ(CodesOf("*"), (std::vector<std::string>{"G1"}));
}

// What an earlier opening typed and its close stored is not questioned by the next opening: a Tab out of
// the code asks nothing and leaves the row in its list.
TEST_F(CatalogueWindowTest, AnOpeningChecksOnlyTheCodesTypedInIt) {
    OpenList(-1);
    Reach(0, 0);
    DBGridInput::TypeText(Grid(), "g1");
    UserInput::CloseBox(Form3);
    ASSERT_EQ(CodesOf("-1"), (std::vector<std::string>{"g1", "G1", "K7"}));
    OpenList(-1);
    Reach(0, 0);
    DBGridInput::PressKey(Grid(), VK_TAB);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"g1", "G1", "K7"}));
}

TEST_F(CatalogueWindowTest, CloseButtonStoresPendingInputAndPurgesEveryList) {
    AddRow("tavo.DB", {{"M2", ""}, {"M1", "无编号"}, {"M13", "0"}});
    AddRow("tavo.DB", {{"M2", "*"}, {"M1", "已删除"}, {"M13", "0"}});
    OpenList(-1);
    Reach(2, 4);
    DBGridInput::TypeText(Grid(), "0.05");
    UserInput::Click(Form3->BitBtn4);
    EXPECT_FALSE(Form3->Visible());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Form3->gridEditing, 0);
    const auto rows = StoredRows("tavo.DB");
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[5].at("M2"), "K7");
    EXPECT_EQ(rows[5].at("M5"), "0.05");
}

TEST_F(CatalogueWindowTest, TitleBarCloseTakesARowWithoutCodeOutAndCloses) {
    OpenList(-1);
    UserInput::Click(Form3->SpeedButton1);
    DBGridInput::ClickCell(Grid(), 3, 1);
    DBGridInput::TypeText(Grid(), "半截");
    UserInput::CloseBox(Form3);
    EXPECT_FALSE(Form3->Visible());
    EXPECT_EQ(StoredRows("tavo.DB").size(), 6u); // stored out of the list, then purged
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"P3012", "G1", "K7"}));
}

TEST_F(CatalogueWindowTest, GatesVetoSilentlyAndGrantWithThePassword) {
    OpenList(-1);
    Locks->editLock = 1;
    AnswerPassword(std::nullopt);
    Reach(2, 4);
    DBGridInput::TypeText(Grid(), "9");
    EXPECT_EQ(Form3->Table1->State(), dsBrowse);
    Reach(0, 4);
    EXPECT_EQ(StoredRows("tavo.DB")[5].at("M5"), "0.03");

    AnswerPassword("Ab1");
    Reach(2, 4);
    DBGridInput::TypeText(Grid(), "9");
    Reach(0, 4);
    EXPECT_EQ(StoredRows("tavo.DB")[5].at("M5"), "9");
    EXPECT_EQ(Prompts(), 2);

    Locks->addLock = 1;
    AnswerPassword("wrong");
    UserInput::Click(Form3->SpeedButton1);
    EXPECT_EQ(LastBox().text, "密码错误!");
    EXPECT_EQ(Form3->Table1->State(), dsBrowse);
    EXPECT_EQ(Form3->Table1->RecordCount(), 3);

    // Delete lock and edit lock: the deletion and the edit of the row each ask.
    Locks->deleteLock = 1;
    AnswerPassword("Ab1");
    AnswerPassword("Ab1");
    Form3->Table1->First();
    UserInput::Click(Form3->SpeedButton2);
    EXPECT_EQ(Prompts(), 5);
    EXPECT_EQ(CodesOf("-1"), (std::vector<std::string>{"*", "G1", "K7"}));

    // No deletion ever happens: Ctrl+Delete does not reach the grid.
    DBGridInput::PressKey(Grid(), VK_DELETE, ssCtrl);
    EXPECT_EQ(StoredRows("tavo.DB").size(), 6u);
}

// Tab and Enter out of every column of stored rows, two of them sharing a code as older data may: nothing
// was typed, so every row stays as stored and nothing is asked, also through closing.
TEST_F(CatalogueWindowTest, KeysAloneChangeNoStoredRow) {
    AddRow("tavo.DB", Row{{"M2", "K7"}, {"M1", "顶托"}, {"M4", "个"}, {"M5", "0.04"}, {"M13", "-1"}});
    Locks->editLock = 1;
    OpenList(-1);
    const std::vector<std::string> stored = ExactRows("tavo.DB");
    for (int column = 0; column < Grid()->Columns().Count(); ++column) {
        for (const WORD key : {WORD(VK_TAB), WORD(VK_RETURN)}) {
            SCOPED_TRACE("column " + std::to_string(column) + (key == VK_TAB ? ", Tab" : ", Enter"));
            DBGridInput::ClickCell(Grid(), 2, column);
            DBGridInput::PressKey(Grid(), key);
            ASSERT_EQ(ExactRows("tavo.DB"), stored);
            ASSERT_EQ(Prompts(), 0);
            ASSERT_TRUE(Boxes().empty()) << LastBox().text;
        }
    }
    DBGridInput::ClickCell(Grid(), 2, 0);
    UserInput::Click(Form3->BitBtn4);
    EXPECT_EQ(ExactRows("tavo.DB"), stored);
    Locks->editLock = 0;
}

} // namespace
