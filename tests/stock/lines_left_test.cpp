// How a line of the sales, purchase and stock-take grids is left: a typed code is completed whichever way
// its line is left, a line added and left empty is never stored by closing, and a stored price unlike the
// catalogue's is questioned each time the code column is left.
#include <gtest/gtest.h>

#include <functional>

#include "shell/settings_window.h"
#include "stock/purchases_window.h"
#include "stock/sales_window.h"
#include "stock/stock_take_window.h"
#include "support/app_fixture.h"
#include "support/table_rows.h"

namespace {

enum { kCode = 0, kDate = 1, kPieces = 4 };
const char* const kPriceQuestion = "单价将改为器材设置中的默认数值，是否更改？";

// One register and the names of its columns.
struct Register {
    const char* name;
    std::function<TForm*()> form;
    std::function<TDBGrid*()> grid;
    std::function<TTable*()> lines;
    std::function<TControl*()> add, close;
    const char* file;
    const char* code;
    const char* itemName;
    const char* unit;
    const char* date;
    const char* price; // nullptr: no price
    const char* quantity;
    const char* amount;
};

const Register kRegisters[] = {
    {"销售单据", [] { return Form5; }, [] { return Form5->DBGrid1; }, [] { return Form5->Table1.get(); },
     [] { return Form5->SpeedButton1; }, [] { return Form5->BitBtn4; }, "tavo4.DB", "M7", "M1", "M3", "M9",
     "M5", "M4", "M6"},
    {"器材购进", [] { return Form47; }, [] { return Form47->DBGrid1; }, [] { return Form47->Table1.get(); },
     [] { return Form47->SpeedButton1; }, [] { return Form47->BitBtn1; }, "tavogj.DB", "Bh", "Mc", "Dw", "Rq",
     "Dj", "Sl", "Jr"},
    {"盘亏盘盈", [] { return Form48; }, [] { return Form48->DBGrid1; }, [] { return Form48->Table1.get(); },
     [] { return Form48->SpeedButton1; }, [] { return Form48->BitBtn1; }, "tavopd.DB", "Bh", "Mc", "Dw", "Rq",
     nullptr, "Sl", nullptr},
};

class LinesLeftTest : public AppTest {
protected:
    void PrepareFolder() override {
        AddRow("tavo.DB", {{"M1", "钢板"}, {"M2", "AB01"}, {"M3", "标准"}, {"M4", "平米"}, {"M11", 5.0},
                           {"M8", 1.5}, {"M13", "0"}});
        AddRow("tavo.DB",
               {{"M1", "扣件"}, {"M2", "K1"}, {"M3", "标准"}, {"M4", "根"}, {"M11", 0.5}, {"M13", "0"}});
        AddRow("tavo5.DB", {{"M1", "S000001"}, {"M2", "0.00"}, {"M3", "甲公司"}});
        // Two agreed lines in each register: a price of their own, an old date.
        for (int i = 0; i < 2; ++i) {
            AddRow("tavo4.DB", {{"M7", "K1"}, {"M1", "扣件"}, {"M3", "根"}, {"M9", "2024-04-01"}, {"M4", 4.0},
                                {"M5", 0.7}, {"M6", 2.8}, {"M8", "S000001"}});
            AddRow("tavogj.DB", {{"Bh", "K1"}, {"Mc", "扣件"}, {"Dw", "根"}, {"Rq", "2024-04-01"}, {"Sl", 4.0},
                                 {"Dj", 0.7}, {"Jr", 2.8}});
            AddRow("tavopd.DB", {{"Bh", "K1"}, {"Mc", "扣件"}, {"Dw", "根"}, {"Rq", "2024-04-01"}, {"Sl", 4.0}});
        }
    }
    static void Open(const Register& r) {
        r.form()->Show();
        if (r.form() == Form5) Form5->DBLookupComboBox1->UserPick(0);
    }
    static std::string Stored(const Register& r, int row, const char* field) {
        TTable lines;
        lines.SetTableName(r.file);
        lines.Open();
        lines.MoveBy(row);
        return lines.FieldByName(field)->AsString();
    }
};

// A code typed into the first line and not left by its column: clicking another line, Down, Up from the
// second line, or closing completes it as Tab would, the cursor staying where the user sent it.
TEST_F(LinesLeftTest, ATypedCodeIsCompletedHoweverItsLineIsLeft) {
    enum Leave { kClick, kDown, kUp, kCloseBox, kCloseButton };
    const char* const names[] = {"click another line", "Down", "Up", "title-bar close", "关闭"};
    for (const Register& r : kRegisters) {
        for (const Leave leave : {kClick, kDown, kUp, kCloseBox, kCloseButton}) {
            SCOPED_TRACE(std::string(r.name) + ", " + names[leave]);
            Open(r);
            const int row = leave == kUp ? 1 : 0;
            DBGridInput::ClickCell(r.grid(), row, kCode);
            DBGridInput::TypeText(r.grid(), "ab01");
            if (r.price) AnswerBox(kPriceQuestion, IDNO); // the line's own price differs
            switch (leave) {
            case kClick:
                // The click leaves 编号 of the other line too, whose own price is asked about.
                if (r.price) AnswerBox(kPriceQuestion, IDNO);
                DBGridInput::ClickCell(r.grid(), 1, 2);
                EXPECT_EQ(r.grid()->SelectedIndex(), 2);
                break;
            case kDown:
                DBGridInput::PressKey(r.grid(), VK_DOWN);
                break;
            case kUp:
                DBGridInput::PressKey(r.grid(), VK_UP);
                break;
            case kCloseBox:
                UserInput::CloseBox(r.form());
                break;
            case kCloseButton:
                UserInput::Click(r.close());
                break;
            }
            EXPECT_EQ(Stored(r, row, r.code), "AB01");
            EXPECT_EQ(Stored(r, row, r.itemName), "钢板");
            EXPECT_EQ(Stored(r, row, r.unit), "平米");
            if (r.price) {
                EXPECT_EQ(Stored(r, row, r.price), "0.7") << "否 keeps the line's price";
            }
            EXPECT_EQ(Stored(r, 1 - row, r.itemName), "扣件") << "the other line as it was";
            if (r.price) AnswerBox(kPriceQuestion, IDNO); // closing 器材购进 in 编号 asks once more
            if (r.form()->Visible()) r.form()->Close();
            // Back as it was for the next way.
            TTable lines;
            lines.SetTableName(r.file);
            lines.Open();
            lines.MoveBy(row);
            lines.Edit();
            lines.FieldByName(r.code)->SetAsString("K1");
            lines.FieldByName(r.itemName)->SetAsString("扣件");
            lines.FieldByName(r.unit)->SetAsString("根");
            lines.Post();
        }
    }
}

// A line appended by 添加 or by Down on the last line and left with nothing typed goes on every way of
// closing.
TEST_F(LinesLeftTest, ClosingStoresNoEmptyLine) {
    enum Close { kCloseBox, kCloseButton, kEscapeThenClose };
    const char* const names[] = {"title-bar close", "关闭", "Esc, then the title-bar close"};
    for (const Register& r : kRegisters) {
        const std::vector<std::string> stored = ExactRows(r.file);
        for (const bool byDown : {false, true}) {
            for (const Close close : {kCloseBox, kCloseButton, kEscapeThenClose}) {
                SCOPED_TRACE(std::string(r.name) + (byDown ? ", Down" : ", 添加") + ", " + names[close]);
                Open(r);
                if (r.price) AnswerBox(kPriceQuestion, IDNO); // a stored line left in 编号 on closing
                if (byDown) {
                    DBGridInput::ClickCell(r.grid(), 1, kCode);
                    DBGridInput::PressKey(r.grid(), VK_DOWN);
                } else {
                    UserInput::Click(r.add());
                }
                ASSERT_EQ(r.lines()->State(), dsInsert);
                if (close == kEscapeThenClose) DBGridInput::PressKey(r.grid(), VK_ESCAPE);
                if (close == kCloseButton)
                    UserInput::Click(r.close());
                else
                    UserInput::CloseBox(r.form());
                EXPECT_FALSE(r.form()->Visible());
                EXPECT_EQ(ExactRows(r.file), stored);
                for (const MessageBoxRequest& box : Boxes())
                    ASSERT_EQ(box.text, kPriceQuestion);
            }
        }
    }
}

// A stored line whose price differs from the catalogue's, only passed through its code column: the price
// question each time; 否 keeps the line as stored, 是 takes the catalogue's price and its amount, and the
// date stays. Closing 器材购进 with the cursor in 编号 asks once more.
TEST_F(LinesLeftTest, ThePriceQuestionComesEachTimeTheCodeColumnIsLeft) {
    for (const Register& r : kRegisters) {
        if (!r.price) continue;
        SCOPED_TRACE(r.name);
        Open(r);
        const std::vector<std::string> stored = ExactRows(r.file);
        const std::string date = Stored(r, 0, r.date);
        for (int i = 0; i < 2; ++i) {
            DBGridInput::ClickCell(r.grid(), 0, kCode);
            AnswerBox(kPriceQuestion, IDNO);
            const size_t before = Boxes().size();
            DBGridInput::PressKey(r.grid(), VK_TAB);
            ASSERT_EQ(Boxes().size(), before + 1);
            EXPECT_EQ(LastBox().text, kPriceQuestion);
            EXPECT_EQ(ExactRows(r.file), stored);
        }
        DBGridInput::ClickCell(r.grid(), 0, kCode);
        AnswerBox(kPriceQuestion, IDYES);
        DBGridInput::PressKey(r.grid(), VK_TAB);
        EXPECT_EQ(Stored(r, 0, r.price), "0.5");
        EXPECT_EQ(Stored(r, 0, r.amount), "2");
        EXPECT_EQ(Stored(r, 0, r.date), date) << "passing through 编号 stamps no date";
        EXPECT_EQ(Stored(r, 1, r.price), "0.7");
        const size_t before = Boxes().size();
        DBGridInput::ClickCell(r.grid(), 0, kCode);
        DBGridInput::PressKey(r.grid(), VK_TAB);
        EXPECT_EQ(Boxes().size(), before) << "the catalogue's price now: nothing to ask";

        DBGridInput::ClickCell(r.grid(), 1, kCode);
        const bool asksOnClosing = r.form() == Form47;
        if (asksOnClosing) AnswerBox(kPriceQuestion, IDNO);
        const size_t open = Boxes().size();
        UserInput::CloseBox(r.form());
        EXPECT_EQ(Boxes().size(), open + (asksOnClosing ? 1 : 0));
        EXPECT_EQ(Stored(r, 1, r.price), "0.7");
    }
}

// A code typed over itself is no change: nothing is asked, completed or stamped, whichever way it is left.
TEST_F(LinesLeftTest, ACodeTypedOverItselfChangesNothing) {
    for (const Register& r : kRegisters) {
        SCOPED_TRACE(r.name);
        Open(r);
        const std::vector<std::string> stored = ExactRows(r.file);
        const size_t boxes = Boxes().size();
        DBGridInput::ClickCell(r.grid(), 0, kCode);
        DBGridInput::TypeText(r.grid(), "K1");
        DBGridInput::PressKey(r.grid(), VK_TAB);
        DBGridInput::ClickCell(r.grid(), 1, kCode);
        DBGridInput::TypeText(r.grid(), "K1");
        UserInput::CloseBox(r.form());
        EXPECT_EQ(Boxes().size(), boxes) << "nothing asked";
        EXPECT_EQ(ExactRows(r.file), stored);
    }
}

// A line a rule refuses as the window closes goes with the window, by the close box or 关闭: the change the
// refusal interrupted is not stored, then or by the next opening, and no line stays pending.
TEST_F(LinesLeftTest, ALineRefusedOnClosingGoesWithTheWindow) {
    for (const Register& r : kRegisters) {
        for (const bool closeBox : {true, false}) {
            SCOPED_TRACE(std::string(r.name) + (closeBox ? ", title-bar close" : ", 关闭"));
            Open(r);
            LineEntry& line = r.grid()->Line();
            const LineRules rules = line.Rules();
            LineRules refusing = rules;
            refusing.complete = [&r, complete = rules.complete](LineExit way) {
                complete(way);
                if (way != LineExit::Close) return;
                const LineEntry::Writing writing(r.grid()->Line(), {r.lines()->GetBookmark()});
                r.lines()->Edit();
                r.lines()->FieldByName(r.itemName)->SetAsString("拒绝");
                Abort();
            };
            line.SetRules(refusing);
            DBGridInput::ClickCell(r.grid(), 0, kPieces);
            DBGridInput::TypeText(r.grid(), "9");
            if (closeBox)
                UserInput::CloseBox(r.form());
            else
                UserInput::Click(r.close());
            line.SetRules(rules);
            EXPECT_FALSE(r.form()->Visible());
            EXPECT_EQ(r.lines()->State(), dsBrowse);
            EXPECT_EQ(Stored(r, 0, r.itemName), "扣件") << "the refused change goes";
            Open(r);
            UserInput::CloseBox(r.form());
            EXPECT_EQ(Stored(r, 0, r.itemName), "扣件") << "and the next opening stores nothing of it";
        }
    }
}

} // namespace
