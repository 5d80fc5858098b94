// The initial-stock window: opening pieces and quantity typed into the general list's equipment rows,
// each row completed as a column or the row is left and when the window closes; 添加 leads to the
// catalogue editor.
#include <gtest/gtest.h>

#include <functional>

#include "contracts/catalogue_window.h"
#include "contracts/price_list_window.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/user_input.h"
#include "settlement/settlement_window.h"
#include "shell/settings_window.h"
#include "stock/initial_stock_window.h"
#include "stock/stock_window.h"
#include "support/app_fixture.h"
#include "support/table_rows.h"

namespace {

enum { kPieces = 4, kQuantity = 5 };
// Display rows of the equipment items, in catalogue order.
enum { kPlate = 0, kPanel = 1, kRebar = 2 };
const char* const kToEditor = "此项操作需要到器材设置的基础器材设置中进行，是否继续？";

class InitialStockTest : public AppTest {
protected:
    void PrepareFolder() override {
        AddRow("tavo.DB", {{"M2", "P1"}, {"M1", "钢板"}, {"M4", "平米"}, {"M8", 1.5}, {"M13", "0"}});
        AddRow("tavo.DB", {{"M2", "K1"}, {"M1", "模板"}, {"M4", "块"}, {"M8", 2.0}, {"M13", "0"}});
        AddRow("tavo.DB", {{"M2", "T1"}, {"M1", "钢筋"}, {"M4", "吨"}, {"M13", "0"}});
        // Left out of the window: a fee row, a special list's row and a deleted row.
        AddRow("tavo.DB", {{"M2", "F1"}, {"M1", "运费"}, {"M13", "0"}, {"Mz", 1}});
        AddRow("tavo.DB", {{"M2", "P1"}, {"M1", "钢板"}, {"M4", "平米"}, {"M13", "-1"}});
        AddRow("tavo.DB", {{"M2", "*"}, {"M1", "旧板"}, {"M13", "0"}});
        AddRow("pric.db", {{"M1", "特价"}, {"M2", -1}});
    }

    TDBGrid* Grid() { return Form46->DBGrid1; }

    // Opens the window from the stock window; the body acts in it and closes it.
    void InWindow(const std::function<void()>& body) {
        Form44->Show();
        OnModal(Form46, body);
        UserInput::Click(Form44->BitBtn2);
    }

    // The opening pieces and quantity of a general-list item, set as an earlier session left them.
    static void Start(const char* code, std::optional<double> pieces, std::optional<double> quantity) {
        TTable table;
        table.SetTableName("tavo.DB");
        table.Open();
        ASSERT_TRUE(table.Locate("M2;M13", {Variant(code), Variant("0")}));
        table.Edit();
        auto put = [&](const char* field, std::optional<double> value) {
            value ? table.FieldByName(field)->SetAsFloat(*value) : table.FieldByName(field)->Clear();
        };
        put("Mcs", pieces);
        put("Msl", quantity);
        table.Post();
    }

    static std::string Stored(const char* code, const char* field) {
        TTable table;
        table.SetTableName("tavo.DB");
        table.Open();
        if (!table.Locate("M2;M13", {Variant(code), Variant("0")})) return "absent";
        return table.FieldByName(field)->AsString();
    }

    void TypeInto(int row, int column, const std::string& text) {
        DBGridInput::ClickCell(Grid(), row, column);
        DBGridInput::TypeText(Grid(), text);
    }

    static std::vector<std::string> Listed(TDBGrid* grid) {
        std::vector<std::string> codes;
        for (const TDrawnCell& cell : grid->PaintCells())
            if (cell.column == 0) codes.push_back(cell.text);
        return codes;
    }
};

TEST_F(InitialStockTest, ShowsTheGeneralListsEquipmentOnly) {
    InWindow([&] {
        EXPECT_EQ(Listed(Grid()), (std::vector<std::string>{"P1", "K1", "T1"}));
        for (int column = 0; column < kPieces; ++column)
            EXPECT_TRUE(Grid()->Columns()[column]->ReadOnly()) << column;
        EXPECT_FALSE(Grid()->Columns()[kQuantity]->ReadOnly());
        UserInput::Click(Form46->BitBtn4);
    });
    EXPECT_FALSE(Form46->Visible());
    EXPECT_TRUE(Form44->Visible());
}

// Pieces are left by Enter (Tab in that column), the quantity by Shift+Tab.
TEST_F(InitialStockTest, LeavingAColumnConvertsTheTypedValue) {
    struct Case {
        const char* what;
        const char* code;
        int row;
        std::optional<double> pieces, quantity; // before
        int column;
        const char* typed; // nothing: the column is only entered and left
        const char* storedPieces;
        const char* storedQuantity;
    };
    const Case cases[] = {
        {"area pieces", "P1", kPlate, {}, {}, kPieces, "4", "4", "6"},
        {"area quantity cut to whole pieces", "P1", kPlate, 4, 6, kQuantity, "10", "6", "9"},
        {"area quantity within the tolerance", "P1", kPlate, 4, 6, kQuantity, "10.5", "7", "10.5"},
        {"a row only entered and left stays as stored", "P1", kPlate, 2.5, 3.75, kQuantity, nullptr, "2.5", "3.75"},
        {"pieces are never rounded", "P1", kPlate, {}, {}, kPieces, "2.5", "2.5", "3.75"},
        {"count pieces", "K1", kPanel, {}, {}, kPieces, "20", "20", "20"},
        {"count quantity", "K1", kPanel, 20, 20, kQuantity, "18", "18", "18"},
        {"weight without a factor copies", "T1", kRebar, {}, {}, kPieces, "3", "3", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.code, c.pieces, c.quantity);
        InWindow([&] {
            DBGridInput::ClickCell(Grid(), c.row, c.column);
            if (c.typed) DBGridInput::TypeText(Grid(), c.typed);
            if (c.column == kPieces)
                DBGridInput::PressKey(Grid(), VK_RETURN);
            else
                DBGridInput::PressKey(Grid(), VK_TAB, ssShift);
            EXPECT_EQ(LineTables->Catalogue().State(), dsBrowse);
            EXPECT_EQ(Grid()->SelectedIndex(), c.column == kPieces ? kQuantity : kPieces);
            EXPECT_EQ(Stored(c.code, "Mcs"), c.storedPieces);
            EXPECT_EQ(Stored(c.code, "Msl"), c.storedQuantity);
            DBGridInput::PressKey(Grid(), VK_ESCAPE); // out of the cell editor before the next case
            UserInput::Click(Form46->BitBtn4);
        });
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(InitialStockTest, MovingToAnotherRowCompletesTheRowLeftFirst) {
    Start("P1", 4, 6);
    Start("K1", 5, 7);
    InWindow([&] {
        TypeInto(kPlate, kQuantity, "10");
        DBGridInput::PressKey(Grid(), VK_DOWN);
        EXPECT_EQ(Stored("P1", "Mcs"), "6");
        EXPECT_EQ(Stored("P1", "Msl"), "9");
        EXPECT_EQ(LineTables->Catalogue().FieldByName("M2")->AsString(), "K1");
        EXPECT_EQ(Stored("K1", "Mcs"), "5"); // the row reached is left alone
        EXPECT_EQ(Stored("K1", "Msl"), "7");
        UserInput::Click(Form46->BitBtn4);
    });
}

// The edit still being typed is stored and completed for the column the cursor stands in.
TEST_F(InitialStockTest, ClosingStoresAndCompletesTheCurrentRow) {
    struct Case {
        const char* what;
        const char* code;
        int row, column;
        const char* typed;
        const char* storedPieces;
        const char* storedQuantity;
    };
    const Case cases[] = {
        {"pieces make the quantity", "P1", kPlate, kPieces, "4", "4", "6"},
        {"without pieces the quantity stays as typed", "K1", kPanel, kQuantity, "7", "", "7"},
    };
    // Closed by its button, or left for the catalogue editor by 添加 answered 是.
    for (const bool toEditor : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (toEditor ? ", 添加" : ", closed"));
            InWindow([&] {
                TypeInto(c.row, c.column, c.typed);
                if (toEditor) AnswerBox(kToEditor, IDYES);
                UserInput::Click(toEditor ? static_cast<TControl*>(Form46->SpeedButton1) : Form46->BitBtn4);
            });
            Form3->Hide();
            EXPECT_EQ(Stored(c.code, "Mcs"), c.storedPieces);
            EXPECT_EQ(Stored(c.code, "Msl"), c.storedQuantity);
        }
}

TEST_F(InitialStockTest, WithoutPiecesLeavingTheQuantityConvertsNothing) {
    InWindow([&] {
        TypeInto(kPanel, kQuantity, "7");
        DBGridInput::PressKey(Grid(), VK_TAB, ssShift);
        EXPECT_TRUE(LineTables->Catalogue().FieldByName("Mcs")->IsNull());
        EXPECT_EQ(LineTables->Catalogue().FieldByName("Msl")->AsString(), "7");
        UserInput::Click(Form46->BitBtn4);
    });
}

TEST_F(InitialStockTest, AQuantityBeyondWholePiecesIsKeptAsTypedWithAMessage) {
    Start("P1", 4, 6);
    InWindow([&] {
        TypeInto(kPlate, kQuantity, "9000000000");
        DBGridInput::PressKey(Grid(), VK_TAB, ssShift);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"数量超出范围，无法换算件数！"});
        EXPECT_EQ(Stored("P1", "Mcs"), "4");
        EXPECT_EQ(Stored("P1", "Msl"), "9000000000");
        UserInput::Click(Form46->BitBtn4);
    });
}

TEST_F(InitialStockTest, TheGridNeitherAddsNorDeletesCatalogueRows) {
    const int rows = StoredRowCount("tavo.DB");
    InWindow([&] {
        const std::function<void()> keys[] = {
            [&] { DBGridInput::PressKey(Grid(), VK_INSERT); },
            [&] { DBGridInput::PressKey(Grid(), VK_DELETE, ssCtrl); },
            [&] { DBGridInput::PressKey(Grid(), VK_DOWN); },
            [&] { DBGridInput::PressKey(Grid(), VK_TAB); },
        };
        for (const auto& press : keys) {
            DBGridInput::ClickCell(Grid(), kRebar, kQuantity);
            press();
            EXPECT_EQ(LineTables->Catalogue().State(), dsBrowse);
            EXPECT_EQ(Listed(Grid()), (std::vector<std::string>{"P1", "K1", "T1"}));
        }
        UserInput::Click(Form46->BitBtn4);
    });
    EXPECT_EQ(StoredRowCount("tavo.DB"), rows);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(InitialStockTest, AddAnsweredNoStaysAndYesOpensTheGeneralListInTheEditor) {
    Form41->Table1->Last(); // another list was chosen last
    InWindow([&] {
        AnswerBox(kToEditor, IDNO);
        UserInput::Click(Form46->SpeedButton1);
        EXPECT_EQ(LastBox().caption, "提示");
        EXPECT_EQ(LastBox().flags, static_cast<unsigned>(MB_YESNO));
        EXPECT_TRUE(Form46->Visible());
        EXPECT_FALSE(Form3->Visible());
        AnswerBox(kToEditor, IDYES);
        UserInput::Click(Form46->SpeedButton1);
    });
    EXPECT_FALSE(Form46->Visible());
    EXPECT_FALSE(Form44->Visible());
    EXPECT_TRUE(Form3->Visible());
    EXPECT_EQ(Form41->ChosenId(), 0);
    EXPECT_EQ(Form3->Table1->Filter(), PriceListEquipmentFilter(0));
}

// A value the row cannot take, typed before 添加 is answered 是, is said there and the window stays; once
// mended, the window leaves for the editor and opens again.
TEST_F(InitialStockTest, AddWithAValueTheRowCannotTakeSaysSoAndStays) {
    InWindow([&] {
        TypeInto(0, 4, "kj");
        AnswerBox(kToEditor, IDYES);
        UserInput::Click(Form46->SpeedButton1);
        EXPECT_EQ(LastBox().text, "“kj”不是有效的数字！");
        EXPECT_TRUE(Form46->Visible());
        EXPECT_FALSE(Form3->Visible());
        UserInput::PressKey(Grid(), VK_ESCAPE);
        AnswerBox(kToEditor, IDYES);
        UserInput::Click(Form46->SpeedButton1);
    });
    EXPECT_TRUE(Form3->Visible());
    Form3->Hide();
    InWindow([] { UserInput::CloseBox(Form46); });
    EXPECT_EQ(Stored("P1", "Mcs"), "");
}

} // namespace

namespace {
// Tab and Enter (in either key mode) out of every column of rows stored as an earlier session left them,
// pieces and quantity that the unit would not give: nothing was typed, so every row stays as stored.
TEST_F(InitialStockTest, KeysAloneChangeNoStoredRow) {
    Start("P1", 2.5, 3.75);
    Start("K1", 3, 7);
    const std::vector<std::string> stored = ExactRows("tavo.DB");
    for (const int keyMode : {0, 1}) {
        Form16->RadioGroup1->SetItemIndex(keyMode);
        for (int column = 0; column < Grid()->Columns().Count(); ++column) {
            for (const WORD key : {WORD(VK_TAB), WORD(VK_RETURN)}) {
                SCOPED_TRACE("key mode " + std::to_string(keyMode) + ", column " + std::to_string(column) +
                             (key == VK_TAB ? ", Tab" : ", Enter"));
                InWindow([&] {
                    DBGridInput::ClickCell(Grid(), kPlate, column);
                    DBGridInput::PressKey(Grid(), key);
                    DBGridInput::PressKey(Grid(), VK_DOWN);
                    UserInput::Click(Form46->BitBtn4);
                });
                ASSERT_EQ(ExactRows("tavo.DB"), stored);
                ASSERT_TRUE(Boxes().empty()) << LastBox().text;
            }
        }
    }
    Form16->RadioGroup1->SetItemIndex(0);
}
} // namespace
