// The settlement bill: what the settle command shows in it by algorithm, where it stands, its help, which
// options rerun what, and the alternate row colours.
#include <gtest/gtest.h>

#include "bill_fixture.h"
#include "billing/bill_window.h"
#include "common/alternate_row_colours.h"
#include "common/please_wait.h"
#include "contracts/contract_details_window.h"
#include "settlement/settlement_pass.h"

namespace {

// Adds nothing to BillFixture; it only gives these tests a suite name of their own.
class BillWindowTest : public BillFixture {};

TEST_F(BillWindowTest, OptionsGridAndHelpFollowTheAlgorithm) {
    struct Case {
        int code;
        std::vector<const char*> shown; // options among 仅按名称 … 启用最少天数, with 已收含押金 and 增强色
        // A pointer to the TForm11 member that should be on top for this code; it is applied to
        // the live Form11 with ->* below.
        TDBGrid* TForm11::*grid;
    };
    const Case cases[] = {
        {2, {"仅按名称", "已收含押金", "显示在租", "日期排序", "增强色"}, &TForm11::DBGrid1},
        {5, {"仅按名称", "已收含押金", "显示小计", "打印件数", "增强色"}, &TForm11::DBGrid2},
        {6, {"已收含押金", "显示小计", "负数清零", "启用最少天数：", "增强色"}, &TForm11::DBGrid3},
    };
    for (const Case& c : cases) {
        // Tags every failure with the algorithm code, since the three cases run through the same
        // assertions.
        SCOPED_TRACE(c.code);
        SettleBy(c.code);
        std::vector<const char*> shown;
        // The boxes are read in order from CheckBox1 to CheckBox9, so each case must list the
        // visible captions in that same order.
        for (TCheckBox* box : {Form11->CheckBox1, Form11->CheckBox2, Form11->CheckBox3, Form11->CheckBox4,
                               Form11->CheckBox5, Form11->CheckBox6, Form11->CheckBox7, Form11->CheckBox8,
                               Form11->CheckBox9})
            if (box->Visible()) shown.push_back(box->Caption().c_str());
        std::vector<std::string> expected(c.shown.begin(), c.shown.end());
        // Both sides become std::string, so EXPECT_EQ compares the caption text and not the
        // addresses of the characters.
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.end()), expected);
        // The days box and its label appear only under code 6, the one whose options include
        // 启用最少天数.
        EXPECT_EQ(Form11->Edit1->Visible(), c.code == 6);
        EXPECT_EQ(Form11->Label18->Visible(), c.code == 6);
        // The grid of the algorithm is the one on top.
        TDBGrid* grid = Form11->*c.grid;
        EXPECT_TRUE(grid->Visible());
        // DBGrid1 is not in this list, so for codes 5 and 6 the test does not check whether it is
        // hidden.
        for (TDBGrid* other : {Form11->DBGrid2, Form11->DBGrid3})
            if (other != grid) {
                EXPECT_FALSE(other->Visible());
            }

        // BitBtn4 opens the help panel, and Label21 in it is shown only for code 6; Button3 closes
        // the panel again.
        UserInput::Click(Form11->BitBtn4);
        EXPECT_TRUE(Form11->Panel3->Visible());
        EXPECT_EQ(Form11->Label21->Visible(), c.code == 6);
        UserInput::Click(Form11->Button3);
        EXPECT_FALSE(Form11->Panel3->Visible());
        // Closing the bill with BitBtn1 also hides Form1, so every case ends with both windows
        // hidden before the next SettleBy.
        UserInput::Click(Form11->BitBtn1);
        EXPECT_FALSE(Form11->Visible());
        EXPECT_FALSE(Form1->Visible());
    }
}

// With a 1366×768 screen the bill spans the full width from x 0 and starts at y 126; its 610
// pixels of height end at 736, which leaves 32 pixels free below it.
TEST_F(BillWindowTest, PlacedUnderTheMainWindowAcrossTheScreen) {
    backend.SetScreenSize(1366, 768);
    SettleBy(5);
    EXPECT_EQ(Form11->Left(), 0);
    EXPECT_EQ(Form11->Top(), 126);
    EXPECT_EQ(Form11->Width(), 1366);
    EXPECT_EQ(Form11->Height(), 610);
    EXPECT_EQ(Form11->Color(), clSkyBlue);
    EXPECT_EQ(Form11->BorderStyle(), bsNone);
    EXPECT_EQ(Form11->FormStyle(), fsStayOnTop);
}

TEST_F(BillWindowTest, OptionsComputeNothingWhileTheBillIsHidden) {
    // The options are ticked without any settle first, so every change handler runs while the bill
    // has never been shown.
    for (TCheckBox* box : {Form11->CheckBox2, Form11->CheckBox4, Form11->CheckBox5, Form11->CheckBox7,
                           Form11->CheckBox8})
        box->SetChecked(true);
    EXPECT_FALSE(Form11->Visible());
    // Zero in billReady, an empty tavo21t.DB, no message boxes and an untouched M14 together show
    // that nothing was computed or stored.
    EXPECT_EQ(Form11->billReady, 0);
    EXPECT_EQ(Rows("tavo21t.DB"), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Contract("M14"), "");
}

// A rerun from the bill settles with the bill's algorithm, not with the manual sheet chosen since.
TEST_F(BillWindowTest, RerunsKeepTheBillsAlgorithm) {
    SettleBy(5);
    UserInput::Click(Form2->SpeedButton6);
    UserInput::Click(Form1->RadioButton1);
    Form1->Hide();
    // The manual sheet has been chosen on Form1 and Form1 has been hidden, so only the bill's own
    // algorithm can explain what this rerun produces.
    UserInput::Click(Form11->CheckBox2);
    EXPECT_TRUE(Form11->Visible());
    EXPECT_EQ(Form11->Edit4->Text(), "￥550.00");
    EXPECT_EQ(Contract("M9"), "520");
    // DBGrid2 is code 5's grid in the first test, so its staying on top shows that the rerun used
    // the cumulative algorithm again.
    EXPECT_TRUE(Form11->DBGrid2->Visible());
}

// The minimum days rerun the whole settle command: a payment recorded since shows in the footer.
TEST_F(BillWindowTest, MinimumDaysResettleEverything) {
    SettleBy(6);
    const std::string before = Form11->Label10->Caption();
    // The payment is written straight into the data after the settle, so only a full resettle can
    // bring it into the footer's 本期已收.
    WritePayment("C1", "2024-04-25", 100, "租金");
    UserInput::Click(Form11->CheckBox8);
    const std::string ticked = Form11->Label10->Caption();
    EXPECT_NE(ticked, before);
    EXPECT_NE(ticked.find("-本期已收450.00"), std::string::npos) << ticked;

    // Leaving the days box reruns only when it was changed.
    WritePayment("C1", "2024-04-26", 10, "租金");
    // Entering and leaving the days box without a change must not rerun, so the later 10 stays out
    // and the caption keeps its ticked value.
    UserInput::Focus(Form11->Edit1);
    UserInput::Focus(Form11->CheckBox9);
    EXPECT_EQ(Form11->Label10->Caption(), ticked);
    // Typing 45 and then leaving the box reruns, which adds the 10: 450 + 10 = 460.
    UserInput::Type(Form11->Edit1, "45");
    UserInput::Focus(Form11->CheckBox9);
    EXPECT_NE(Form11->Label10->Caption().find("-本期已收460.00"), std::string::npos);

    WritePayment("C1", "2024-04-27", 1, "租金");
    // A second click, which unticks the box, also reruns and picks up the last payment: 460 + 1 =
    // 461.
    UserInput::Click(Form11->CheckBox8);
    EXPECT_NE(Form11->Label10->Caption().find("-本期已收461.00"), std::string::npos);
}

TEST_F(BillWindowTest, StraightListingTitlesFollowTheDirection) {
    // An empty direction is also tried; only 租入合同 switches DBGrid3's columns 3 and 4 (counted from
    // 0) to the 租入 titles.
    for (const char* direction : {"租入合同", "租出合同", ""}) {
        SCOPED_TRACE(direction);
        // This edits whichever record Form15->Table1 is on, before each settle reads it.
        Form15->Table1->Edit();
        Form15->Table1->FieldByName("M20")->SetAsString(direction);
        Form15->Table1->Post();
        SettleBy(6);
        const bool rentIn = std::string(direction) == "租入合同";
        EXPECT_EQ(Form11->DBGrid3->Columns()[3]->Title.Caption(), rentIn ? "租入日期" : "出库日期");
        EXPECT_EQ(Form11->DBGrid3->Columns()[4]->Title.Caption(), rentIn ? "租入数量" : "出库数量");
        // The bill is closed so that the next direction's settle starts from a hidden bill.
        UserInput::Click(Form11->BitBtn1);
    }
}

TEST_F(BillWindowTest, AlternateRowColours) {
    SettleBy(5);
    TDBGrid& grid = *Form11->DBGrid2;
    // Three rows get painted, so the query needs at least three records.
    ASSERT_GE(Form11->Query1->RecordCount(), 3);
    Form11->Query1->First();
    // Putting record 1 and column 0 under selection makes cells[0] the selected cell; cells[1] is
    // the next cell of the same row.
    grid.SetSelectedIndex(0);
    const int columns = grid.Columns().Count();
    struct Case {
        bool on;
        TColor row1, row2, row3, selected;
    };
    // On: odd records light grey, even ones yellow, the selected cell blue with white text (BGR values).
    for (const Case& c :
         {Case{true, 0xEEEEEE, 0x62DAEE, 0xEEEEEE, 0xC86464}, Case{false, clWindow, clWindow, clWindow, clNavy}}) {
        SCOPED_TRACE(c.on);
        Form11->CheckBox9->SetChecked(c.on);
        // The cells come back row by row, so cells[columns] opens the second row and cells[2 *
        // columns] opens the third.
        const std::vector<TDrawnCell> cells = grid.PaintCells(0, 3);
        EXPECT_EQ(cells[0].background, c.selected);
        // The text of the selected cell is white whether the option is on or off.
        EXPECT_EQ(cells[0].textColor, 0xFFFFFF);
        EXPECT_EQ(cells[1].background, c.row1);
        EXPECT_EQ(cells[columns].background, c.row2);
        EXPECT_EQ(cells[2 * columns].background, c.row3);
    }
    // An empty bill keeps the grid's own colours.
    Form11->CheckBox9->SetChecked(true);
    // An always-false query leaves the bill without records, so the grid paints no cells at all.
    Form11->Query1->Close();
    Form11->Query1->SetSQL("select m2 from tavo2t where 1=0");
    Form11->Query1->Open();
    EXPECT_TRUE(grid.PaintCells().empty());
    TCanvas& canvas = grid.Canvas;
    canvas.Brush.Color = clWindow;
    // The function is called directly with a blank rectangle; with no records it must leave the
    // brush at clWindow.
    alternateRowColours(grid, {}, 0, grid.Columns()[0], 0, true);
    EXPECT_EQ(canvas.Brush.Color, clWindow);
}

} // namespace
