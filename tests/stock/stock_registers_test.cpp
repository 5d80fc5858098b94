// The purchase and stock-take registers: a line completed as the cursor leaves its columns, the total of
// the purchases, 删除 and closing.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "platform/sys/datetime.h"
#include "shell/settings_window.h"
#include "stock/purchases_window.h"
#include "stock/stock_take_window.h"
#include "stock/stock_window.h"
#include "support/app_fixture.h"
#include "support/table_rows.h"

namespace {

enum { kCode = 0, kDate = 1, kPieces = 4, kQuantity = 5, kUnit = 6, kPrice = 7, kAmount = 8 };
const char* const kPriceQuestion = "单价将改为器材设置中的默认数值，是否更改？";

class StockRegistersTest : public AppTest {
protected:
    void PrepareFolder() override {
        AddRow("tavo.DB", {{"M1", "钢板"},
                           {"M2", "AB01"},
                           {"M3", "标准"},
                           {"M4", "平米"},
                           {"M11", 5.0},
                           {"M8", 1.5},
                           {"M13", "0"}});
        AddRow("tavo.DB",
               {{"M1", "扣件"}, {"M2", "K1"}, {"M3", "标准"}, {"M4", "根"}, {"M11", 0.333}, {"M13", "0"}});
    }
    StockRegisterForm* form = nullptr;
    void Open(StockRegisterForm* f) {
        form = f;
        form->Show();
    }
    TTable& Lines() { return *form->Table1; }
    TField* Line(const char* field) { return Lines().FieldByName(field); }
    void Move(int column) { form->DBGrid1->SetSelectedIndex(column); }
    // The selected cell's value is typed by the user; another column's is written by the test.
    void Set(const char* field, const Variant& value) {
        if (form->DBGrid1->SelectedField() == Line(field))
            return DBGridInput::TypeText(form->DBGrid1, TypedText(value));
        if (Lines().State() == dsBrowse) Lines().Edit();
        Line(field)->SetValue(value);
    }
    void TypeCode(const std::string& code) {
        Move(kCode);
        Lines().Append();
        Set("Bh", code);
        Move(kDate);
    }
};

TEST_F(StockRegistersTest, PurchaseCodeInAnotherCaseFillsTheLine) {
    Open(Form47);
    TypeCode("ab01");
    EXPECT_EQ(Line("Bh")->AsString(), "AB01");
    EXPECT_EQ(Line("Mc")->AsString(), "钢板");
    EXPECT_EQ(Line("Dw")->AsString(), "平米");
    EXPECT_DOUBLE_EQ(Line("Dj")->AsFloat(), 5);
    EXPECT_EQ(Line("Rq")->AsDateTime(), Date());
    EXPECT_EQ(form->DBGrid1->SelectedIndex(), kPieces);
    EXPECT_TRUE(Line("Sl")->IsNull());
    EXPECT_EQ(Lines().State(), dsBrowse);
    Set("Js", 4.0);
    Move(kQuantity);
    EXPECT_DOUBLE_EQ(Line("Sl")->AsFloat(), 6);
    EXPECT_DOUBLE_EQ(Line("Jr")->AsFloat(), 30);
    EXPECT_EQ(Form47->Edit2->Text(), "30.00");
}

TEST_F(StockRegistersTest, AnotherPurchasePriceIsQuestioned) {
    Open(Form47);
    TypeCode("AB01");
    Move(kCode);
    Set("Dj", 7.0);
    Set("Bh", "ab01"); // the code typed again, in another spelling: its own text would be no change
    AnswerBox(kPriceQuestion, IDNO);
    Move(kDate);
    EXPECT_EQ(LastBox().caption, "提示");
    EXPECT_EQ(LastBox().flags, static_cast<unsigned>(MB_YESNO | MB_DEFBUTTON2)) << "否 is the default";
    EXPECT_DOUBLE_EQ(Line("Dj")->AsFloat(), 7);
}

TEST_F(StockRegistersTest, QuantityCountsPositiveAmountsAndPriceCountsAll) {
    Open(Form47);
    for (double amount : {-20.0, 50.0, 50.0}) {
        Lines().Append();
        Set("Dw", "根");
        Set("Jr", amount);
        Line("Bh")->SetAsString("K1"); // stored as it is: a line without a price
        Lines().Post();
    }
    Lines().Last();
    Move(kQuantity);
    Set("Sl", 1.0);
    Move(kUnit);
    EXPECT_EQ(Form47->Edit2->Text(), "100.00");
    Move(kPrice);
    Move(kAmount);
    EXPECT_EQ(Form47->Edit2->Text(), "100.00"); // no quantity and price: nothing computed
    Form44->BitBtn4Click(nullptr);
    EXPECT_EQ(Form47->Edit2->Text(), "80.00");
}

TEST_F(StockRegistersTest, PriceColumnKeepsTheExactAmountAndQuantityRoundsIt) {
    Open(Form47);
    TypeCode("K1");
    Move(kQuantity);
    Set("Sl", 3.0);
    Move(kPrice);
    Set("Dj", "0.3330"); // the price typed again, in another spelling: its own text would be no change
    Move(kAmount);
    EXPECT_DOUBLE_EQ(Line("Jr")->AsFloat(), 0.999);
    Move(kQuantity);
    Set("Sl", "3.0"); // typed again in another spelling: its own text would be no change
    Move(kUnit);
    EXPECT_DOUBLE_EQ(Line("Jr")->AsFloat(), 1.00);
}

TEST_F(StockRegistersTest, StockTakeSetsALossOnlyIntoAnEmptyKind) {
    Open(Form48);
    TypeCode("ab01");
    EXPECT_EQ(Line("Lx")->AsString(), "盘亏");
    EXPECT_EQ(Line("Rq")->AsDateTime(), Date());
    EXPECT_EQ(form->DBGrid1->SelectedIndex(), kPieces);
    Move(kCode);
    Set("Lx", "盘盈");
    Set("Bh", "ab01"); // the code typed again, in another spelling: its own text would be no change
    Move(kDate);
    EXPECT_EQ(Line("Lx")->AsString(), "盘盈");
    Set("Js", 4.0);
    Move(kUnit);
    EXPECT_DOUBLE_EQ(Line("Sl")->AsFloat(), 6);
    EXPECT_TRUE(Boxes().empty());
}

// 3.4 pieces of 1.5 m² are 3 whole pieces, 4.5 m²: the typed pair stays as it is.
TEST_F(StockRegistersTest, QuantityThatWholePiecesGiveKeepsTheTypedPieces) {
    for (StockRegisterForm* f :
         {static_cast<StockRegisterForm*>(Form47), static_cast<StockRegisterForm*>(Form48)}) {
        SCOPED_TRACE(f->Name);
        Open(f);
        TypeCode("AB01");
        Set("Js", 3.4);
        Move(kQuantity);
        Set("Sl", 4.5);
        Move(kUnit);
        EXPECT_DOUBLE_EQ(Line("Js")->AsFloat(), 3.4);
        EXPECT_DOUBLE_EQ(Line("Sl")->AsFloat(), 4.5);
        Move(kQuantity);
        Set("Sl", 6.0);
        Move(kUnit);
        EXPECT_DOUBLE_EQ(Line("Js")->AsFloat(), 4) << "another quantity is converted";
        f->Close();
    }
}

TEST_F(StockRegistersTest, UnknownCodeFillsNothing) {
    Open(Form48);
    TypeCode("ZZ");
    EXPECT_TRUE(Line("Lx")->IsNull());
    EXPECT_TRUE(Line("Rq")->IsNull());
    EXPECT_EQ(form->DBGrid1->SelectedIndex(), kDate);
}

TEST_F(StockRegistersTest, DeleteRemovesAtOnceAndClosingAnEmptyRegisterStoresNothing) {
    for (StockRegisterForm* f :
         {static_cast<StockRegisterForm*>(Form47), static_cast<StockRegisterForm*>(Form48)}) {
        Open(f);
        TypeCode("K1");
        f->SpeedButton2Click(nullptr);
        EXPECT_TRUE(Lines().IsEmpty());
        f->Close();
        EXPECT_TRUE(Lines().IsEmpty());
    }
}

TEST_F(StockRegistersTest, ClosingCompletesThePendingLine) {
    Open(Form47);
    TypeCode("AB01");
    Move(kCode);
    Set("Dj", 7.0);
    Set("Bh", "ab01"); // typed again in another spelling, not yet stored
    AnswerBox(kPriceQuestion, IDNO);
    const size_t before = Boxes().size();
    Form47->BitBtn1Click(nullptr);
    EXPECT_EQ(Boxes().size(), before + 1);
    EXPECT_EQ(Lines().State(), dsBrowse);
    EXPECT_DOUBLE_EQ(Line("Dj")->AsFloat(), 7);
}

// Tab and Enter (in either key mode) out of every column of stored lines as they were agreed (a date of
// another day, another price, a quantity and amount the catalogue would not give): nothing was typed, so
// every line stays as stored, also through closing; only the price question comes, as 编号 is left.
TEST_F(StockRegistersTest, KeysAloneChangeNoStoredLine) {
    for (StockRegisterForm* f :
         {static_cast<StockRegisterForm*>(Form47), static_cast<StockRegisterForm*>(Form48)}) {
        Open(f);
        for (const char* code : {"AB01", "K1"}) {
            Lines().Append();
            Line("Bh")->SetAsString(code);
            Line("Rq")->SetAsString("2024-04-01");
            Line("Dw")->SetAsString("平米");
            Line("Js")->SetAsFloat(4);
            Line("Sl")->SetAsFloat(5);
            if (Lines().FindField("Dj")) {
                Line("Dj")->SetAsFloat(7);
                Line("Jr")->SetAsFloat(30);
            }
            Lines().Post();
        }
        const std::string file = Lines().TableName();
        const std::vector<std::string> stored = ExactRows(file.c_str());
        for (const int keyMode : {0, 1}) {
            Form16->RadioGroup1->SetItemIndex(keyMode);
            for (int column = 0; column < f->DBGrid1->Columns().Count(); ++column) {
                for (const WORD key : {WORD(VK_TAB), WORD(VK_RETURN)}) {
                    SCOPED_TRACE(f->Name + ", key mode " + std::to_string(keyMode) + ", column " +
                                 std::to_string(column) + (key == VK_TAB ? ", Tab" : ", Enter"));
                    // Leaving 编号 of a purchase asks about the line's own price; 否 keeps it.
                    AnswerBox(kPriceQuestion, IDNO);
                    AnswerBox(kPriceQuestion, IDNO);
                    DBGridInput::ClickCell(f->DBGrid1, 0, column);
                    DBGridInput::PressKey(f->DBGrid1, key);
                    ASSERT_EQ(ExactRows(file.c_str()), stored);
                    for (const MessageBoxRequest& box : Boxes())
                        ASSERT_EQ(box.text, kPriceQuestion);
                }
            }
        }
        Form16->RadioGroup1->SetItemIndex(0);
        DBGridInput::ClickCell(f->DBGrid1, 0, kCode);
        AnswerBox(kPriceQuestion, IDNO);
        f->Close();
        EXPECT_EQ(ExactRows(file.c_str()), stored);
    }
}

// Two stored purchases agreed at prices other than the catalogue's: AB01 at 7 (5 listed), K1 at 0.5.
void StoreAgreedPurchases(TTable& lines) {
    for (const auto& [code, name, price] : {std::tuple{"AB01", "钢板", 7.0}, {"K1", "扣件", 0.5}}) {
        lines.Append();
        lines.FieldByName("Bh")->SetAsString(code);
        lines.FieldByName("Mc")->SetAsString(name);
        lines.FieldByName("Rq")->SetAsString("2024-04-01");
        lines.FieldByName("Js")->SetAsFloat(4);
        lines.FieldByName("Sl")->SetAsFloat(4);
        lines.FieldByName("Dj")->SetAsFloat(price);
        lines.FieldByName("Jr")->SetAsFloat(4 * price);
        lines.Post();
    }
    lines.First();
}

// A code typed over a line's code, then a click on another line's name: the price question comes once, for
// the typed line; the line clicked, only passed through in its code column on the way, stays as stored.
TEST_F(StockRegistersTest, AClickAfterATypedCodeAsksOnlyForTheTypedLine) {
    Open(Form47);
    StoreAgreedPurchases(Lines());
    const std::vector<std::string> stored = ExactRows("tavogj.DB");
    DBGridInput::ClickCell(form->DBGrid1, 0, kCode);
    DBGridInput::TypeText(form->DBGrid1, "k1");
    AnswerBox(kPriceQuestion, IDNO);
    const size_t before = Boxes().size();
    DBGridInput::ClickCell(form->DBGrid1, 1, 2);
    EXPECT_EQ(Boxes().size(), before + 1);
    EXPECT_EQ(Line("Bh")->AsString(), "K1");
    EXPECT_DOUBLE_EQ(Line("Dj")->AsFloat(), 0.5);
    const std::vector<std::string> now = ExactRows("tavogj.DB");
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[1], stored[1]);
    Lines().First();
    EXPECT_EQ(Line("Bh")->AsString(), "K1");
    EXPECT_DOUBLE_EQ(Line("Dj")->AsFloat(), 7) << "否 keeps the typed line's price";
}

// Shift+Tab out of a code typed over the top line's: leaving the line asks once, 否 keeps the agreed price,
// and the cursor, which stays on that line, moves to its last column without asking again (a second
// question, answered 是, would take the price the clerk kept).
TEST_F(StockRegistersTest, ShiftTabOutOfTheTopLinesCodeAsksOnce) {
    Open(Form47);
    StoreAgreedPurchases(Lines());
    DBGridInput::ClickCell(form->DBGrid1, 0, kCode);
    DBGridInput::TypeText(form->DBGrid1, "ab01");
    AnswerBox(kPriceQuestion, IDNO);
    AnswerBox(kPriceQuestion, IDYES);
    const size_t before = Boxes().size();
    DBGridInput::PressKey(form->DBGrid1, VK_TAB, ssShift);
    EXPECT_EQ(Boxes().size(), before + 1);
    EXPECT_EQ(form->DBGrid1->SelectedIndex(), form->DBGrid1->Columns().Count() - 1);
    Lines().First();
    EXPECT_EQ(Line("Bh")->AsString(), "AB01");
    EXPECT_DOUBLE_EQ(Line("Dj")->AsFloat(), 7);
}

// The window opened and closed with 关闭, the grid never entered: no question, nothing written. Entered
// in 编号 of a line in this opening, closing asks about that line once more, and Enter (否) keeps it.
TEST_F(StockRegistersTest, ClosingAsksOnlyAfterTheCodeCellWasEntered) {
    Open(Form47);
    StoreAgreedPurchases(Lines());
    Form47->Close();
    const std::vector<std::string> stored = ExactRows("tavogj.DB");
    Open(Form47);
    const size_t before = Boxes().size();
    UserInput::Click(Form47->BitBtn1);
    EXPECT_FALSE(Form47->Visible());
    EXPECT_EQ(Boxes().size(), before);
    EXPECT_EQ(ExactRows("tavogj.DB"), stored);

    Open(Form47);
    DBGridInput::ClickCell(form->DBGrid1, 1, kCode);
    AnswerBox(kPriceQuestion, IDNO);
    UserInput::Click(Form47->BitBtn1);
    ASSERT_EQ(Boxes().size(), before + 1);
    EXPECT_EQ(LastBox().flags, static_cast<unsigned>(MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(ExactRows("tavogj.DB"), stored);
}

// Tab, or the Enter that stands for it, out of a stored line's known code goes on to 件数 in both
// registers, writing nothing.
TEST_F(StockRegistersTest, TabFromAFoundCodeGoesToThePiecesWritingNothing) {
    for (StockRegisterForm* f :
         {static_cast<StockRegisterForm*>(Form47), static_cast<StockRegisterForm*>(Form48)}) {
        Open(f);
        Lines().Append();
        Line("Bh")->SetAsString("AB01");
        Line("Rq")->SetAsString("2024-04-01");
        Line("Js")->SetAsFloat(4);
        Lines().Post();
        const std::string file = Lines().TableName();
        const std::vector<std::string> stored = ExactRows(file.c_str());
        for (const WORD key : {WORD(VK_TAB), WORD(VK_RETURN)}) {
            SCOPED_TRACE(f->Name + (key == VK_TAB ? ", Tab" : ", Enter"));
            DBGridInput::ClickCell(f->DBGrid1, 0, kCode);
            DBGridInput::PressKey(f->DBGrid1, key);
            EXPECT_EQ(f->DBGrid1->SelectedIndex(), kPieces);
            EXPECT_EQ(ExactRows(file.c_str()), stored);
        }
        f->Close();
    }
}

// With a new line open (by 添加 or by Enter on the last line, typed into or not), a click on a stored line
// makes that line current; an untouched new line is dropped, a typed one stored.
TEST_F(StockRegistersTest, AClickWithANewLineOpenSelectsTheClickedLine) {
    struct Case {
        const char* name;
        std::function<void()> openNewLine;
        int rows;
    };
    const Case cases[] = {
        {"添加", [] { UserInput::Click(Form47->SpeedButton1); }, 2},
        {"Enter on the last line",
         [this] {
             DBGridInput::ClickCell(form->DBGrid1, 1, kPrice);
             DBGridInput::PressKey(form->DBGrid1, VK_RETURN);
         },
         2},
        {"添加, a code typed",
         [this] {
             UserInput::Click(Form47->SpeedButton1);
             DBGridInput::TypeText(form->DBGrid1, "ab01");
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Form47);
        StoreAgreedPurchases(Lines());
        c.openNewLine();
        ASSERT_EQ(Lines().State(), dsInsert);
        DBGridInput::ClickCell(form->DBGrid1, 1, kPieces);
        EXPECT_EQ(Lines().State(), dsBrowse);
        EXPECT_EQ(Lines().RecordCount(), c.rows);
        EXPECT_EQ(Line("Bh")->AsString(), "K1");
        EXPECT_EQ(form->DBGrid1->SelectedIndex(), kPieces);
        EXPECT_TRUE(Boxes().empty()) << LastBox().text;
        TearDown();
        SetUp();
    }
}

// 添加 puts the keys in the new line's code, also from the total box.
TEST_F(StockRegistersTest, AddedLineTakesTheNextKeysInItsCode) {
    Open(Form47);
    Move(kPrice);
    UserInput::Focus(Form47->Edit2);
    const std::string total = Form47->Edit2->Text();
    UserInput::Click(Form47->SpeedButton1);
    EXPECT_EQ(Form47->FocusedControl(), Form47->DBGrid1);
    EXPECT_EQ(Form47->DBGrid1->SelectedIndex(), kCode);
    EXPECT_EQ(Lines().State(), dsInsert);
    UserInput::PressKey(Form47, 'K');
    EXPECT_EQ(Form47->DBGrid1->EditorText(), "k");
    EXPECT_EQ(Form47->Edit2->Text(), total);
}

// 删除 with no line left deletes nothing and says nothing, in either register.
TEST_F(StockRegistersTest, DeleteWithNoLineDoesNothing) {
    for (StockRegisterForm* f : {static_cast<StockRegisterForm*>(Form47), static_cast<StockRegisterForm*>(Form48)}) {
        SCOPED_TRACE(f->Name);
        Open(f);
        TypeCode("K1");
        UserInput::Click(f->SpeedButton2);
        UserInput::Click(f->SpeedButton2);
        EXPECT_TRUE(Lines().IsEmpty());
        EXPECT_TRUE(Boxes().empty()) << LastBox().text;
        f->Close();
    }
}

} // namespace
