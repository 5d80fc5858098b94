// Completing a sales line as the cursor leaves its columns: the catalogue lookup and its price question,
// pieces and quantity, the amount and the document total by the column left.
#include <gtest/gtest.h>

#include "platform/sys/datetime.h"
#include "platform/sys/numbers.h"
#include "settlement/settlement_window.h"
#include "shell/settings_window.h"
#include "stock/sales_window.h"
#include "support/app_fixture.h"
#include "support/table_rows.h"

namespace {

enum { kCode = 0, kDate = 1, kPieces = 4, kQuantity = 5, kUnit = 6, kPrice = 7, kAmount = 8 };
const char* const kPriceQuestion = "单价将改为器材设置中的默认数值，是否更改？";

class SalesLinesTest : public AppTest {
protected:
    void PrepareFolder() override {
        struct Item {
            const char* code;
            const char* name;
            const char* unit;
            double price;
            const char* factorField; // area M8, length M10, weight M7
            double factor;
        };
        const Item items[] = {{"AB01", "钢板", "平米", 5, "M8", 1.5},
                              {"K1", "扣件", "根", 0.333, "M8", 0},
                              {"X1", "螺栓", "kg", 2, "M8", 0},
                              {"L1", "钢管", "米", 1, "M10", 6},
                              {"W1", "型钢", "吨", 1, "M7", 0.5}};
        for (const Item& i : items)
            AddRow("tavo.DB", {{"M1", i.name},
                               {"M2", i.code},
                               {"M3", "标准"},
                               {"M4", i.unit},
                               {"M11", i.price},
                               {i.factorField, i.factor},
                               {"M13", "0"}});
        AddRow("tavo5.DB", {{"M1", "S000001"}, {"M2", "0.00"}, {"M3", "甲公司"}});
    }
    void SetUp() override {
        AppTest::SetUp();
        Form5->Show();
        Form5->DBLookupComboBox1->UserPick(0);
    }

    static TTable& Lines() { return *Form5->Table1; }
    static TField* Line(const char* field) { return Lines().FieldByName(field); }
    static void Move(int column) { Form5->DBGrid1->SetSelectedIndex(column); }
    // The selected cell's value is typed by the user; another column's is written by the test.
    static void Set(const char* field, const Variant& value) {
        if (Form5->DBGrid1->SelectedField() == Line(field))
            return DBGridInput::TypeText(Form5->DBGrid1, TypedText(value));
        if (Lines().State() == dsBrowse) Lines().Edit();
        Line(field)->SetValue(value);
    }
    // A new line with that code, its code column left as the user tabs on.
    static void TypeCode(const std::string& code) {
        Move(kCode);
        Lines().Append();
        Set("M7", code);
        Move(kDate);
    }
    static std::string Total() { return Form5->Edit2->Text(); }
    static std::string StoredTotal() { return Form5->Table3->FieldByName("M2")->AsString(); }
};

TEST_F(SalesLinesTest, CodeInAnotherCaseFillsTheLineAndMovesToThePieces) {
    TypeCode("ab01");
    EXPECT_EQ(Line("M7")->AsString(), "AB01");
    EXPECT_EQ(Line("M1")->AsString(), "钢板");
    EXPECT_EQ(Line("M2")->AsString(), "标准");
    EXPECT_EQ(Line("M3")->AsString(), "平米");
    EXPECT_DOUBLE_EQ(Line("M5")->AsFloat(), 5);
    EXPECT_EQ(Line("M9")->AsDateTime(), Date());
    EXPECT_EQ(Line("M8")->AsString(), "S000001");
    EXPECT_EQ(Form5->DBGrid1->SelectedIndex(), kPieces);
    EXPECT_TRUE(Line("M4")->IsNull());
    EXPECT_TRUE(Line("M6")->IsNull());
    EXPECT_EQ(Lines().State(), dsBrowse);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SalesLinesTest, AnotherPriceIsQuestionedEveryTime) {
    TypeCode("AB01");
    Set("M5", 7.0);
    Move(kCode);
    for (const auto& [answer, price] : {std::pair{IDNO, 7.0}, {IDYES, 5.0}}) {
        Set("M5", 7.0);
        Set("M7", "ab01"); // the code typed again, in another spelling: its own text would be no change
        AnswerBox(kPriceQuestion, answer);
        const size_t before = Boxes().size();
        Move(kDate);
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(LastBox().caption, "提示");
        EXPECT_EQ(LastBox().flags, static_cast<unsigned>(MB_YESNO | MB_DEFBUTTON2)) << "否 is the default";
        EXPECT_DOUBLE_EQ(Line("M5")->AsFloat(), price);
        Move(kCode);
    }
    const size_t before = Boxes().size();
    Move(kDate); // the catalogue's price now: nothing to ask
    EXPECT_EQ(Boxes().size(), before);
}

TEST_F(SalesLinesTest, PiecesGiveQuantityAmountAndTotal) {
    TypeCode("AB01");
    Set("M10", 4.0);
    Move(kQuantity);
    EXPECT_DOUBLE_EQ(Line("M4")->AsFloat(), 6);
    EXPECT_DOUBLE_EQ(Line("M6")->AsFloat(), 30);
    EXPECT_EQ(Total(), StoredTotal());
    EXPECT_NE(Total().find("30.00"), std::string::npos);
}

TEST_F(SalesLinesTest, PiecesGiveTheQuantityByTheClassOfTheUnit) {
    const struct {
        const char* code;
        double quantity;
    } cases[] = {{"AB01", 6}, {"L1", 24}, {"W1", 2}, {"K1", 4}, {"X1", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TypeCode(c.code);
        Set("M10", 4.0);
        Move(kQuantity);
        EXPECT_DOUBLE_EQ(Line("M4")->AsFloat(), c.quantity);
    }
}

TEST_F(SalesLinesTest, QuantityOfAnAreaItemGivesWholePieces) {
    const struct { double quantity, pieces, kept; } cases[] = {{10, 6, 9}, {10.5, 7, 10.5}, {-3, -2, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        TypeCode("AB01");
        Move(kQuantity);
        Set("M4", c.quantity);
        Move(kUnit);
        EXPECT_DOUBLE_EQ(Line("M10")->AsFloat(), c.pieces);
        EXPECT_DOUBLE_EQ(Line("M4")->AsFloat(), c.kept);
    }
}

// 3.4 pieces of a 6 m tube are 3 whole pieces, 18 m: the typed pair stays as it is.
TEST_F(SalesLinesTest, QuantityThatWholePiecesGiveKeepsTheTypedPieces) {
    TypeCode("L1");
    Set("M10", 3.4);
    Move(kQuantity);
    Set("M4", 18.0);
    Move(kUnit);
    EXPECT_DOUBLE_EQ(Line("M10")->AsFloat(), 3.4);
    EXPECT_DOUBLE_EQ(Line("M4")->AsFloat(), 18);
}

TEST_F(SalesLinesTest, CountAndOtherUnitsCopyTheValue) {
    TypeCode("K1");
    Move(kQuantity);
    Set("M4", 3.0);
    Move(kUnit);
    EXPECT_DOUBLE_EQ(Line("M10")->AsFloat(), 3);

    TypeCode("X1");
    Set("M10", 0.0);
    Move(kQuantity);
    Set("M4", 8.0);
    Move(kUnit);
    EXPECT_DOUBLE_EQ(Line("M10")->AsFloat(), 8);
    Move(kPieces);
    Set("M10", 5.0);
    Move(kQuantity);
    EXPECT_DOUBLE_EQ(Line("M4")->AsFloat(), 8);
}

TEST_F(SalesLinesTest, PriceColumnKeepsTheExactAmountAndQuantityRoundsIt) {
    TypeCode("K1");
    Move(kQuantity);
    Set("M4", 3.0);
    Move(kPrice);
    Set("M5", "0.3330"); // the price typed again, in another spelling: its own text would be no change
    Move(kAmount);
    EXPECT_DOUBLE_EQ(Line("M6")->AsFloat(), 0.999);
    Move(kQuantity);
    Set("M4", "3.0"); // typed again in another spelling: its own text would be no change
    Move(kUnit);
    EXPECT_DOUBLE_EQ(Line("M6")->AsFloat(), 1.00);
}

TEST_F(SalesLinesTest, QuantityCountsPositiveAmountsAndPriceCountsAll) {
    for (double quantity : {-20.0, 50.0, 50.0}) {
        TypeCode("X1");
        Move(kPrice);
        Set("M4", quantity);
        Set("M5", 1.0);
        Move(kAmount);
    }
    EXPECT_NE(Total().find("80.00"), std::string::npos) << Total();
    Move(kQuantity);
    Set("M4", "50.0"); // typed again in another spelling: its own text would be no change
    Move(kUnit);
    EXPECT_NE(Total().find("100.00"), std::string::npos) << Total();
    EXPECT_EQ(StoredTotal(), Total());
}

TEST_F(SalesLinesTest, UnknownCodeKeepsWhatWasTyped) {
    TypeCode("ZZ9");
    EXPECT_EQ(Line("M7")->AsString(), "ZZ9");
    EXPECT_TRUE(Line("M1")->IsNull());
    EXPECT_EQ(Line("M8")->AsString(), "S000001");
    EXPECT_EQ(Line("M9")->AsDateTime(), Date());
    EXPECT_EQ(Form5->DBGrid1->SelectedIndex(), kDate);
}

TEST_F(SalesLinesTest, LineWithoutCodeBelongsToNoDocument) {
    TypeCode("");
    EXPECT_EQ(Lines().State(), dsInsert) << "nothing typed, nothing completed";
    EXPECT_TRUE(Line("M8")->IsNull());
    Form5->DBLookupComboBox1->UserPick(0);
    EXPECT_EQ(Lines().RecordCount(), 0);
}

// Tab and Enter (in either key mode) out of every column of stored lines as they were agreed (a date of
// another day, another price, a quantity and amount the catalogue would not give): nothing was typed, so
// every line stays as stored; only the price question comes, as 编号 is left.
// Lines of the shown document agreed at prices other than the catalogue's: AB01 at 7 (5 listed), K1 at 0.5.
void StoreAgreedLines(TTable& lines) {
    for (const auto& [code, price] : {std::pair{"AB01", 7.0}, {"K1", 0.5}}) {
        lines.Append();
        lines.FieldByName("M7")->SetAsString(code);
        lines.FieldByName("M8")->SetAsString("S000001");
        lines.FieldByName("M9")->SetAsString("2024-04-01");
        lines.FieldByName("M10")->SetAsFloat(4);
        lines.FieldByName("M4")->SetAsFloat(4);
        lines.FieldByName("M5")->SetAsFloat(price);
        lines.FieldByName("M6")->SetAsFloat(4 * price);
        lines.Post();
    }
    lines.First();
}

// A code typed over a line's code, then a click on another line's name: one price question, for the typed
// line; the line clicked, passed through in its code column on the way, stays as stored.
TEST_F(SalesLinesTest, AClickAfterATypedCodeAsksOnlyForTheTypedLine) {
    StoreAgreedLines(Lines());
    const std::vector<std::string> stored = ExactRows("tavo4.DB");
    DBGridInput::ClickCell(Form5->DBGrid1, 0, kCode);
    DBGridInput::TypeText(Form5->DBGrid1, "k1");
    AnswerBox(kPriceQuestion, IDNO);
    const size_t before = Boxes().size();
    DBGridInput::ClickCell(Form5->DBGrid1, 1, 2);
    EXPECT_EQ(Boxes().size(), before + 1);
    EXPECT_EQ(Line("M7")->AsString(), "K1");
    EXPECT_DOUBLE_EQ(Line("M5")->AsFloat(), 0.5);
    const std::vector<std::string> now = ExactRows("tavo4.DB");
    ASSERT_EQ(now.size(), stored.size());
    EXPECT_EQ(now.back(), stored.back());
}

// A code typed over a line's code, then 删除 while the code is still in the cell: the line is deleted as
// it stands, without a price question or a lookup, and 撤消 brings it back so.
TEST_F(SalesLinesTest, DeletingALineWithATypedCodeAsksNothing) {
    StoreAgreedLines(Lines());
    DBGridInput::ClickCell(Form5->DBGrid1, 0, kCode);
    DBGridInput::TypeText(Form5->DBGrid1, "k1");
    const size_t before = Boxes().size();
    UserInput::Click(Form5->SpeedButton2);
    EXPECT_EQ(Boxes().size(), before);
    std::vector<std::string> deleted = ExactRows("tavo4.DB");
    EXPECT_NE(deleted.front().find("'k1'|'*'"), std::string::npos) << deleted.front();
    UserInput::Click(Form5->SpeedButton5);
    EXPECT_EQ(Boxes().size(), before);
    const std::vector<std::string> back = ExactRows("tavo4.DB");
    EXPECT_NE(back.front().find("'k1'|'S000001'"), std::string::npos) << back.front();
}

// 删除 on AB01 (4 × 7 = 28), then a price of 1 typed on K1 (4 × 0.5 = 2), still in its cell.
void DeleteThenTypeAPrice() {
    StoreAgreedLines(*Form5->Table1);
    DBGridInput::ClickCell(Form5->DBGrid1, 0, kPrice);
    UserInput::Click(Form5->SpeedButton2);
    DBGridInput::ClickCell(Form5->DBGrid1, 0, kPrice);
    DBGridInput::TypeText(Form5->DBGrid1, "1");
}

// 撤消 at once: the price typed is taken back first, then the deleted line comes back; nothing computed the
// total without it, so the total stands as it was.
TEST_F(SalesLinesTest, UndoAfterATypedPriceTakesThePriceBackFirst) {
    DeleteThenTypeAPrice();
    const std::string total = Total();
    UserInput::Click(Form5->SpeedButton5);
    EXPECT_EQ(Lines().State(), dsBrowse);
    EXPECT_EQ(Lines().RecordCount(), 2) << "the deleted line is back";
    for (Lines().First(); !Lines().Eof(); Lines().Next()) {
        if (Lines().FieldByName("M7")->AsString() == "K1") {
            EXPECT_DOUBLE_EQ(Lines().FieldByName("M5")->AsFloat(), 0.5) << "the typed price taken back";
        }
    }
    EXPECT_EQ(Total(), total);
}

// The typed line left by a click first, its total computed then without the deleted line; 撤消 later still
// counts the line brought back.
TEST_F(SalesLinesTest, UndoLaterStillCountsTheLineBroughtBack) {
    DeleteThenTypeAPrice();
    DBGridInput::ClickCell(Form5->DBGrid1, 0, kPieces);
    ASSERT_EQ(StoredTotal(), MoneyText(4));
    UserInput::Click(Form5->SpeedButton5);
    EXPECT_EQ(Total(), MoneyText(32));
    EXPECT_EQ(StoredTotal(), MoneyText(32));
}

// A code typed into a line added with 添加 and erased again, then Enter: nothing is stored, and the line
// goes as the cursor leaves it.
TEST_F(SalesLinesTest, AnAddedLineWhoseCodeIsErasedIsNotStored) {
    StoreAgreedLines(Lines());
    const std::vector<std::string> stored = ExactRows("tavo4.DB");
    UserInput::Click(Form5->SpeedButton1);
    DBGridInput::TypeText(Form5->DBGrid1, "k1");
    UserInput::TypeChar(Form5->DBGrid1, 8);
    UserInput::TypeChar(Form5->DBGrid1, 8);
    DBGridInput::PressKey(Form5->DBGrid1, VK_RETURN);
    EXPECT_EQ(ExactRows("tavo4.DB"), stored);
    DBGridInput::ClickCell(Form5->DBGrid1, 0, kCode);
    EXPECT_EQ(ExactRows("tavo4.DB"), stored);
    EXPECT_EQ(Lines().RecordCount(), 2);
}

// Tab, or the Enter that stands for it, out of a stored line's known code goes on to 件数, writing nothing.
TEST_F(SalesLinesTest, TabFromAFoundCodeGoesToThePiecesWritingNothing) {
    StoreAgreedLines(Lines());
    const std::vector<std::string> stored = ExactRows("tavo4.DB");
    for (const WORD key : {WORD(VK_TAB), WORD(VK_RETURN)}) {
        SCOPED_TRACE(key == VK_TAB ? "Tab" : "Enter");
        DBGridInput::ClickCell(Form5->DBGrid1, 0, kDate);
        DBGridInput::ClickCell(Form5->DBGrid1, 0, kCode);
        AnswerBox(kPriceQuestion, IDNO);
        DBGridInput::PressKey(Form5->DBGrid1, key);
        EXPECT_EQ(Form5->DBGrid1->SelectedIndex(), kPieces);
        EXPECT_EQ(ExactRows("tavo4.DB"), stored);
    }
}

TEST_F(SalesLinesTest, KeysAloneChangeNoStoredLine) {
    for (const char* code : {"AB01", "K1"}) {
        Lines().Append();
        Line("M7")->SetAsString(code);
        Line("M8")->SetAsString("S000001");
        Line("M9")->SetAsString("2024-04-01");
        Line("M3")->SetAsString("平米");
        Line("M10")->SetAsFloat(4);
        Line("M4")->SetAsFloat(5);
        Line("M5")->SetAsFloat(7);
        Line("M6")->SetAsFloat(30);
        Lines().Post();
    }
    const std::vector<std::string> stored = ExactRows("tavo4.DB");
    for (const int keyMode : {0, 1}) {
        Form16->RadioGroup1->SetItemIndex(keyMode);
        for (int column = 0; column < Form5->DBGrid1->Columns().Count(); ++column) {
            for (const WORD key : {WORD(VK_TAB), WORD(VK_RETURN)}) {
                SCOPED_TRACE("key mode " + std::to_string(keyMode) + ", column " + std::to_string(column) +
                             (key == VK_TAB ? ", Tab" : ", Enter"));
                // Leaving 编号 asks about the line's own price; 否 keeps it.
                AnswerBox(kPriceQuestion, IDNO);
                AnswerBox(kPriceQuestion, IDNO);
                DBGridInput::ClickCell(Form5->DBGrid1, 0, column);
                DBGridInput::PressKey(Form5->DBGrid1, key);
                ASSERT_EQ(ExactRows("tavo4.DB"), stored);
                for (const MessageBoxRequest& box : Boxes())
                    ASSERT_EQ(box.text, kPriceQuestion);
            }
        }
    }
    Form16->RadioGroup1->SetItemIndex(0);
}

} // namespace
