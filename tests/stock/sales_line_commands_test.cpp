// The sales window's line commands and closing: 删除 and 撤消, adding lines, the keys of the line grid,
// and the header saved when the window closes.
#include <gtest/gtest.h>

#include "shell/settings_window.h"
#include "stock/sales_window.h"
#include "support/app_fixture.h"
#include "support/table_rows.h"

namespace {

using Texts = std::vector<std::string>;
// Grid column of 备注; the test that uses it gives a new line a remark and no code, so the line
// exists without any 编号.
const int kRemarkColumn = 9;

class SalesLineCommandsTest : public AppTest {
protected:
    // Two headers share the total ¥70.00, and S000001's lines G1 and G2 carry amounts 20 + 50 =
    // 70. S000002 holds only H1, so a test can tell the two documents apart by their codes.
    void PrepareFolder() override {
        for (const auto& [number, customer] : {std::pair{"S000001", "甲公司"}, {"S000002", "乙公司"}})
            AddRow("tavo5.DB", {{"M1", number}, {"M2", "¥70.00"}, {"M3", customer}});
        for (const auto& [code, amount] : {std::pair{"G1", 20.0}, {"G2", 50.0}})
            AddRow("tavo4.DB", {{"M7", code}, {"M6", amount}, {"M8", "S000001"}});
        AddRow("tavo4.DB", {{"M7", "H1"}, {"M8", "S000002"}});
    }
    // Every test starts with the sales window shown and the first document picked, so Codes()
    // lists G1 and G2 under the lines table's filter.
    void SetUp() override {
        AppTest::SetUp();
        Form5->Show();
        Form5->DBLookupComboBox1->UserPick(0);
    }

    // Walks the filtered lines table from First to Eof, so it moves the cursor; callers that need
    // a particular current line must set it again afterwards.
    static Texts Codes() {
        TTable& lines = *Form5->Table1;
        Texts codes;
        for (lines.First(); !lines.Eof(); lines.Next())
            codes.push_back(lines.FieldByName("M7")->AsString());
        return codes;
    }
    // Locate's result is not checked, so an unknown code lets 删除 act on whatever line is current.
    static void DeleteLine(const char* code) {
        Form5->Table1->Locate("M7", {Variant(code)}, 0);
        UserInput::Click(Form5->SpeedButton2);
    }
    static std::string Header(const char* number, const char* field) {
        TTable& headers = *Form5->Table3;
        headers.Locate("M1", {Variant(number)}, 0);
        return headers.FieldByName(field)->AsString();
    }
};

// A line typed only in 备注, inserted before G2, then left by a click or taken by 删除: it stays in the
// shown document, and 删除 marks that line, not a stored one.
TEST_F(SalesLineCommandsTest, ALineWithoutACodeStaysInTheShownDocument) {
    for (const bool deleteIt : {false, true}) {
        SCOPED_TRACE(deleteIt ? "删除" : "a click on G1");
        Form5->Show();
        Form5->DBLookupComboBox1->UserPick(0);
        // With G2 current, 插入 puts the new line before it, at display index 1. The test types GG3
        // into 备注 only.
        Form5->Table1->Locate("M7", {Variant("G2")}, 0);
        DBGridInput::ClickCell(Form5->DBGrid1, 1, kRemarkColumn);
        UserInput::Click(Form5->SpeedButton3);
        DBGridInput::TypeText(Form5->DBGrid1, "GG3");
        if (deleteIt)
            UserInput::Click(Form5->SpeedButton2);
        else
            DBGridInput::ClickCell(Form5->DBGrid1, 0, 0);
        EXPECT_EQ(Codes(), deleteIt ? (Texts{"G1", "G2"}) : (Texts{"G1", "", "G2"}));
        TTable& lines = *Form5->Table1;
        // Unfiltered, the table also shows lines of other documents and those marked deleted,
        // whose M8 holds "*" instead of a document number.
        lines.SetFiltered(false);
        ASSERT_TRUE(lines.Locate("M11", {Variant("GG3")}, 0));
        EXPECT_EQ(lines.FieldByName("M8")->AsString(), deleteIt ? "*" : "S000001");
        ASSERT_TRUE(lines.Locate("M7", {Variant("G2")}, 0));
        EXPECT_EQ(lines.FieldByName("M8")->AsString(), "S000001");
        lines.Locate("M11", {Variant("GG3")}, 0);
        // Removes the GG3 row outright, so the second pass starts from the three stored lines
        // again.
        lines.Delete(); // the next round starts from the stored lines alone
        lines.SetFiltered(true);
        Form5->Close();
    }
}

TEST_F(SalesLineCommandsTest, DeleteMarksTheLineAndUndoBringsItBack) {
    DeleteLine("G1");
    // 删除 leaves the shown total and the header's M2 at ¥70.00 rather than 50, and asks nothing.
    EXPECT_EQ(Codes(), (Texts{"G2"}));
    EXPECT_EQ(Form5->Edit2->Text(), "¥70.00");
    EXPECT_EQ(Header("S000001", "M2"), "¥70.00");
    EXPECT_TRUE(BoxTexts().empty());

    Form5->Table1->First(); // another line current: the undo goes by the line, not by the cursor
    UserInput::Click(Form5->SpeedButton5);
    EXPECT_EQ(Codes(), (Texts{"G1", "G2"}));
    UserInput::Click(Form5->SpeedButton5); // nothing left to undo
    EXPECT_EQ(Codes(), (Texts{"G1", "G2"}));
}

// Undo must find G2 by the line itself, even though the inserted N1 shifts every display index
// after it.
TEST_F(SalesLineCommandsTest, UndoBringsBackTheDeletedLineAfterAnInsert) {
    DeleteLine("G2");
    Form5->Table1->First();
    Form5->DBGrid1->SetSelectedIndex(0);
    UserInput::Click(Form5->SpeedButton3); // a line typed before G1 moves every later line on
    DBGridInput::TypeText(Form5->DBGrid1, "N1");
    // Moving to column 1 leaves the code column of N1 before 撤消 is clicked.
    Form5->DBGrid1->SetSelectedIndex(1);
    UserInput::Click(Form5->SpeedButton5);
    EXPECT_EQ(Form5->Table1->FieldByName("M7")->AsString(), "G2");
    EXPECT_EQ(Codes(), (Texts{"N1", "G1", "G2"}));
    // After the undo, no stored row keeps the "*" mark, and S000002's H1 is untouched.
    EXPECT_EQ(StoredRow("tavo4.DB", "M7", "H1")["M8"], "S000002");
    EXPECT_TRUE(StoredRow("tavo4.DB", "M8", "*").empty());
}

// Undo is reset by picking another document and by BitBtn3. The final pick of the first document
// shows no lines, so both G1 and G2 stay deleted.
TEST_F(SalesLineCommandsTest, UndoAfterPickingOrAddingADocumentDoesNothing) {
    DeleteLine("G1");
    Form5->DBLookupComboBox1->UserPick(1);
    UserInput::Click(Form5->SpeedButton5);
    EXPECT_EQ(Codes(), (Texts{"H1"}));

    Form5->DBLookupComboBox1->UserPick(0);
    DeleteLine("G2");
    UserInput::Click(Form5->BitBtn3);
    UserInput::Click(Form5->SpeedButton5);
    EXPECT_TRUE(Codes().empty());
    Form5->DBLookupComboBox1->UserPick(0);
    EXPECT_TRUE(Codes().empty());
}

// On a line still in dsInsert, 撤消 cancels the insert rather than restoring an earlier deletion.
TEST_F(SalesLineCommandsTest, UndoCancelsALineBeingTyped) {
    UserInput::Click(Form5->SpeedButton1);
    EXPECT_EQ(Form5->Table1->State(), dsInsert);
    UserInput::Click(Form5->SpeedButton5);
    EXPECT_EQ(Form5->Table1->State(), dsBrowse);
    EXPECT_EQ(Codes(), (Texts{"G1", "G2"}));
}

// 添加 puts the keys on the new line's code, wherever they were.
TEST_F(SalesLineCommandsTest, AddedLineTakesTheNextKeysInItsCode) {
    // Focus starts in the customer box with column 5 selected. 添加 must move both focus and column
    // to the new line's code, so the next key lands there as "g" and the customer text stays as it
    // was.
    UserInput::Focus(Form5->DBLookupComboBox1);
    Form5->DBGrid1->SetSelectedIndex(5);
    UserInput::Click(Form5->SpeedButton1);
    EXPECT_EQ(Form5->FocusedControl(), Form5->DBGrid1);
    EXPECT_EQ(Form5->DBGrid1->SelectedIndex(), 0);
    EXPECT_EQ(Form5->Table1->State(), dsInsert);
    const std::string customer = Form5->DBLookupComboBox1->Text();
    UserInput::PressKey(Form5, 'G');
    EXPECT_EQ(Form5->DBGrid1->EditorText(), "g");
    EXPECT_EQ(Form5->DBLookupComboBox1->Text(), customer);
}

// The count of 3 is G1, G2 and H1: the dropped insert leaves neither a stored row nor a "*" mark.
TEST_F(SalesLineCommandsTest, DeletingAnUntouchedNewLineDropsItAlone) {
    UserInput::Click(Form5->SpeedButton1);
    UserInput::Click(Form5->SpeedButton2);
    EXPECT_EQ(Form5->Table1->State(), dsBrowse);
    EXPECT_EQ(Codes(), (Texts{"G1", "G2"}));
    EXPECT_TRUE(StoredRow("tavo4.DB", "M8", "*").empty());
    EXPECT_EQ(StoredRowCount("tavo4.DB"), 3);
}

TEST_F(SalesLineCommandsTest, InsertPutsTheNewLineBeforeTheCurrent) {
    Form5->Table1->Last();
    UserInput::Click(Form5->SpeedButton3);
    EXPECT_EQ(Form5->Table1->State(), dsInsert);
    // Last() makes G2 current at display index 1, and the new line takes that index, pushing G2 to
    // 2.
    EXPECT_EQ(Form5->Table1->DisplayIndex(), 1);
}

TEST_F(SalesLineCommandsTest, ClosingSavesTheBoxesIntoTheHeader) {
    const struct {
        const char* total;
        const char* stored;
    } cases[] = {{"", "0.00"}, {"123", "123"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        Form5->Show();
        Form5->Edit3->SetText("丙公司");
        Form5->Edit2->SetText(c.total);
        UserInput::Click(Form5->BitBtn4);
        EXPECT_FALSE(Form5->Visible());
        EXPECT_EQ(Header("S000001", "M3"), "丙公司");
        EXPECT_EQ(Header("S000001", "M2"), c.stored);
    }
    Form5->Show();
    Form5->Edit3->SetText("丁公司");
    // The title-bar close saves the customer box into the header just as 关闭 does.
    UserInput::CloseBox(Form5);
    EXPECT_EQ(Header("S000001", "M3"), "丁公司");
}

TEST_F(SalesLineCommandsTest, EnterInTheAmountColumnGoesToTheNextLine) {
    // Key mode 0 of the settings window. Enter in column 8 wraps to column 0 of the next line,
    // while Enter in column 2 only steps to column 3.
    Form16->RadioGroup1->SetItemIndex(0);
    Form5->Table1->First();
    Form5->DBGrid1->SetSelectedIndex(8);
    UserInput::PressKey(Form5->DBGrid1, VK_RETURN);
    EXPECT_EQ(Form5->DBGrid1->SelectedIndex(), 0);
    EXPECT_EQ(Form5->Table1->FieldByName("M7")->AsString(), "G2");

    Form5->DBGrid1->SetSelectedIndex(2);
    UserInput::PressKey(Form5->DBGrid1, VK_RETURN);
    EXPECT_EQ(Form5->DBGrid1->SelectedIndex(), 3);

    // Ctrl+Delete in the grid deletes no line, unlike the 删除 button.
    UserInput::PressKey(Form5->DBGrid1, VK_DELETE, ssCtrl);
    EXPECT_EQ(Codes(), (Texts{"G1", "G2"}));

    Form5->DBGrid1->UserClickCell(0, 2);
    EXPECT_FALSE(Form5->DBGrid1->EditorMode()) << "a click opens no editor";
}

} // namespace
