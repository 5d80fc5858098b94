// The stock window's summary as a user runs it: every source of pieces, the catalogue's matching and
// units, the subtotals, the name list, the catalogue filter around the window, a failed summary and the
// sheet.
#include <gtest/gtest.h>

#include "common/please_wait.h"
#include "platform/sys/text.h"
#include "platform/vcl/user_input.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"
#include "stock/stock_window.h"
#include "support/app_fixture.h"
#include "support/movement_fixture.h"
#include "support/sheet_file.h"
#include "support/table_rows.h"

namespace {

// One catalogue row for tavo.DB. An empty Variant leaves its column without a value, list "0" is
// the general list, and a nonzero fee marks a fee row.
struct Item {
    const char* name;
    const char* code;
    const char* size;
    const char* unit;
    Variant weight, area, length, opening;
    const char* list = "0";
    int fee = 0;
};

// Under one name the units 平米 and 块; each unit class with and without its factor; a fee row, a
// deleted row and an item of a special list only.
const Item kItems[] = {
    {"钢管", "GG6", "6米", "米", {}, {}, 6.0, 100.0},     {"钢管", "GG3", "3米", "米", {}, {}, 3.0, {}},
    {"模板", "MB1", "1200", "平米", {}, 1.5, {}, 10.0},   {"模板", "MB2", "600", "平米", {}, {}, {}, 10.0},
    {"模板", "MB3", "300", "平米", {}, 0.0, {}, 10.0},    {"模板", "MBK", "小块", "块", {}, 2.0, {}, 4.0},
    {"扣件", "KJ", "直角", "个", {}, {}, {}, 50.0},       {"钢板", "GB", "10mm", "吨", 0.02, {}, {}, 100.0},
    {"方木", "FM", "4米", "方", {}, 0.1, {}, 7.0},        {"顶托", "DT", "可调", "副", {}, 2.0, {}, 3.0},
    {"运费", "F1", "", "元", {}, {}, {}, 9.0, "0", 1},    {"旧管", "*", "", "米", {}, {}, 6.0, 5.0},
    {"钢管", "SP", "6米", "米", {}, {}, 6.0, 20.0, "-1"},
};

// One movement row of tavo21.DB: kind goes to M18, out to M16 and back to M11, and a nonzero fee
// marks a fee line.
struct Line {
    const char* contract;
    const char* code;
    const char* name;
    const char* size;
    int kind;
    Variant out, back;
    int fee = 0;
};

// C1 rents out (20 out, 5 back, a loss of 4, a conversion of 1, a fee line, a deleted line), C2 rents
// out with an empty direction and no return booked, R1 rents in (30 in, 12 back, a loss of 2), D1 is a
// deleted contract.
const Line kLines[] = {
    {"C1", "GG6", "钢管", "6米", 1, 20.0, 0.0},    {"C1", "GG6", "钢管", "6米", -1, 0.0, 5.0},
    {"C1", "GG6", "钢管", "6米", -2, {}, 4.0},     {"C1", "GG6", "钢管", "6米", -3, {}, -1.0},
    {"C1", "GG6", "钢管", "6米", 1, 50.0, 0.0, 1}, {"*C1", "GG6", "钢管", "6米", 1, 9.0, 0.0},
    {"C2", "KJ", "扣件", "直角", 1, 10.0, {}},     {"R1", "GG3", "钢管", "3米", 1, 30.0, 0.0},
    {"R1", "GG3", "钢管", "3米", -1, 0.0, 12.0},   {"R1", "GG3", "钢管", "3米", -2, {}, 2.0},
    {"D1", "GG6", "钢管", "6米", 1, 7.0, 0.0},
};

// Writes every source the summary reads: the catalogue, four contracts with their movement lines,
// a sales document with its lines, purchases and stock-take rows.
void WriteStockSources() {
    for (const Item& i : kItems)
        AddRow("tavo.DB", {{"M1", i.name},
                           {"M2", i.code},
                           {"M3", i.size},
                           {"M4", i.unit},
                           {"M7", i.weight},
                           {"M8", i.area},
                           {"M10", i.length},
                           {"Mcs", i.opening},
                           {"M13", i.list},
                           {"Mz", i.fee}});
    // C2's direction is empty, and D1 carries the mark 1 in M15 as the deleted contract whose 7
    // pieces must not count.
    for (const auto& [number, direction, mark] :
         {std::tuple{"C1", "租出合同", 0}, {"C2", "", 0}, {"R1", "租入合同", 0}, {"D1", "租出合同", 1}})
        AddRow("tavo3.DB", {{"M1", number}, {"M20", direction}, {"M15", mark}});
    for (const Line& l : kLines)
        AddRow("tavo21.DB", {{"M10", l.contract},
                             {"M1", l.code},
                             {"M2", l.name},
                             {"M3", l.size},
                             {"M18", l.kind},
                             {"M16", l.out},
                             {"M11", l.back},
                             {"mz", l.fee}});
    AddRow("tavo5.DB", {{"M1", "S000001"}});
    // Only the line of S000001 is a sale, so the lines of documents "*" and "" leave GG6's 销售件数 at
    // 3.
    for (const auto& [document, pieces] : {std::pair{"S000001", 3.0}, {"*", 4.0}, {"", 5.0}})
        AddRow("tavo4.DB", {{"M7", "GG6"}, {"M1", "钢管"}, {"M2", "6米"}, {"M8", document}, {"M10", pieces}});
    // Only GG6's 10 pieces count as 购进: XX is in no catalogue row, and SP is an item of list "-1"
    // only.
    for (const auto& [code, name, pieces] :
         {std::tuple{"GG6", "钢管", 10.0}, {"XX", "未知", 5.0}, {"SP", "钢管", 6.0}})
        AddRow("tavogj.DB", {{"Bh", code}, {"Mc", name}, {"Gg", "6米"}, {"Js", pieces}});
    // 盘亏 2 and 盘盈 1 reach their columns, while the 其他 row's 8 pieces appear in neither.
    for (const auto& [kind, pieces] : {std::pair{"盘亏", 2.0}, {"盘盈", 1.0}, {"其他", 8.0}})
        AddRow("tavopd.DB", {{"Bh", "GG6"}, {"Mc", "钢管"}, {"Gg", "6米"}, {"Js", pieces}, {"Lx", kind}});
}

// Rows from the first, columns in the grid's order.
std::vector<std::string> Rows(TDataSet& kc) {
    std::vector<std::string> rows;
    // Walks the dataset from its first record and joins each record's fields with "|", an empty
    // field giving empty text; the columns come from Form44's grid, so stored and shown rows
    // compare alike.
    for (kc.First(); !kc.Eof(); kc.Next()) {
        std::string row;
        for (int i = 0; i < Form44->DBGrid1->Columns().Count(); ++i)
            row += (i ? "|" : "") + kc.FieldByName(Form44->DBGrid1->Columns()[i]->FieldName())->AsString();
        rows.push_back(row);
    }
    return rows;
}

// kc.DB as stored.
std::vector<std::string> StockTable() {
    // Uses a table of its own, so kc.DB is read as written rather than through the grid's dataset
    // and its filter.
    TTable kc;
    kc.SetTableName("kc.DB");
    kc.Open();
    return Rows(kc);
}

// What the grid shows.
std::vector<std::string> ShownRows() {
    return Rows(*Form44->Table1);
}

// GG6 traced: 100 − 2 + 1 − 3 + 10 − 12 − 4 + 1 = 91 pieces and 91 × 6 m = 546, while the fee
// line, *C1 and D1 add nothing. GG3 nets 30 − 12 − 2 = 16 rented in, and 16 × 3 = 48. The factor
// follows the unit: weight for 吨 (100 × 0.02 = 2) and area for 平米, where a missing area gives the
// pieces and 0 gives 0. 块, 方 and 副 keep the pieces. 钢管's subtotal adds 107 and 594, and 模板's
// carries only the 块 row.
const std::vector<std::string> kStock{
    "DT|顶托|可调|3|||||||||3|3|副",     "小计|顶托|||||||||||3|3|副",
    "FM|方木|4米|7|||||||||7|7|方",      "小计|方木|||||||||||7|7|方",
    "GB|钢板|10mm|100|||||||||100|2|吨", "小计|钢板|||||||||||100|2|吨",
    "GG3|钢管|3米||16||||||||16|48|米",  "GG6|钢管|6米|100||2|1|3|10|12|4|1|91|546|米",
    "小计|钢管|||||||||||107|594|米",    "KJ|扣件|直角|50||||||10|||40|40|个",
    "小计|扣件|||||||||||40|40|个",      "MB1|模板|1200|10|||||||||10|15|平米",
    "MB3|模板|300|10|||||||||10|0|平米", "MB2|模板|600|10|||||||||10|10|平米",
    "MBK|模板|小块|4|||||||||4|4|块",    "小计|模板|||||||||||4|4|块",
};

// Every test starts from the sources written above, and Summarise presses BitBtn1 the way a user
// does.
class StockSummaryTest : public AppTest {
protected:
    void PrepareFolder() override { WriteStockSources(); }
    void Summarise() { UserInput::Click(Form44->BitBtn1); }
};

// Beyond the rows, the summary must hide the Form29 popup again with its caption kept, restore the
// stock catalogue filter, and fill the name list with the six names that have subtotals.
TEST_F(StockSummaryTest, CountsEverySourceOfEveryItemOfTheGeneralList) {
    Form44->Show();
    Summarise();
    EXPECT_EQ(StockTable(), kStock);
    EXPECT_EQ(ShownRows(), kStock);
    EXPECT_FALSE(Form29->Visible());
    EXPECT_EQ(Form29->Caption(), "  正在汇总，请稍等...");
    EXPECT_EQ(LineTables->Catalogue().Filter(), kStockCatalogueFilter);
    EXPECT_EQ(Form44->DBLookupListBox1->Items(),
              (std::vector<std::string>{"顶托", "方木", "钢板", "钢管", "扣件", "模板"}));
}

TEST_F(StockSummaryTest, APickedNameNarrowsTheGridUntilTheNextSummary) {
    Form44->Show();
    Summarise();
    // Index 3 is 钢管 in the name list, so only its two items and its subtotal, kStock rows 6 to 8,
    // stay shown.
    DBLookupInput::Pick(Form44->DBLookupListBox1, 3);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{kStock[6], kStock[7], kStock[8]}));
    // Summarising again drops the pick.
    Summarise();
    EXPECT_EQ(ShownRows(), kStock);
}

// 钢管's texts need no marking; 模板's sizes (规格) read as numbers and go out marked as texts.
TEST_F(StockSummaryTest, ExportsThePickedNameAndOpensTheSheet) {
    Form16->Edit1->SetText("岚石");
    Form44->Show();
    Summarise();
    // Each pick pairs a name-list index with the kStock rows its sheet must hold: 钢管 first, then
    // 模板.
    const struct {
        int pick;
        std::vector<int> rows;
    } picks[] = {{3, {6, 7, 8}}, {5, {11, 12, 13, 14, 15}}};
    for (const auto& [pick, rows] : picks) {
        SCOPED_TRACE(pick);
        DBLookupInput::Pick(Form44->DBLookupListBox1, pick);
        const std::filesystem::path sheet = Folder() / ("stock" + std::to_string(pick) + ".xls");
        ChooseFile(sheet.string());
        UserInput::Click(Form44->BitBtn6);
        std::string body;
        for (int row : rows) {
            body += "<tr>";
            size_t start = 0;
            // Splits each expected row at "|" into its 15 columns; for the last column find gives
            // npos, so substr takes the rest of the text.
            for (int column = 0; column < 15; ++column) {
                const size_t end = kStock[row].find('|', start);
                const std::string text = kStock[row].substr(start, end - start);
                // The left-aligned columns are 编号, 名称, 规格 and 单位. Among them, an all-digit text
                // such as 模板's size 1200 is written marked as text, while an empty one stays a
                // plain cell.
                const bool left = column < 3 || column == 14;
                const bool number =
                    left && !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
                body += number ? TextCell("left", text) : Cell(left ? "left" : "right", text);
                start = end + 1;
            }
            body += "</tr>";
        }
        // The expected page holds the sheet's start, then a title row with the Form16 name before
        // 库存情况表, then a second table whose header gives each column its width.
        std::string expected =
            SheetStartFor(body) +
            "<tr><td colspan=15 height=35 align='center' valign='top' style='font-size:20px'>"
            "岚石库存情况表</td></tr></table>"
            "<table cellspacing=0 bordercolordark=#FFFFFF width='92%' bordercolorlight=#000000 "
            "border=1 align='center' cellpadding='2'><tr style='color:FFFFFF'>";
        for (const auto& [width, title] : {std::pair{72, "编号"},
                                           {72, "名称"},
                                           {70, "规格"},
                                           {80, "初始件数"},
                                           {70, "净租入件数"},
                                           {70, "盘亏件数"},
                                           {38, "盘盈件数"},
                                           {50, "销售件数"},
                                           {60, "购进件数"},
                                           {60, "在用件数"},
                                           {50, "丢失件数"},
                                           {50, "折算件数"},
                                           {50, "库存件数"},
                                           {50, "库存数量"},
                                           {50, "单位"}})
            expected +=
                "<td width='" + std::to_string(width) + "' align='center' valign='bottom'>" + title + "</td>";
        expected += "</tr>" + body + "</table>" + kSheetEnd;
        // Only the 模板 sheet needs the text mark, because 钢管's codes, sizes and subtotal all hold
        // non-digits.
        EXPECT_EQ(body.find(kTextMark) != std::string::npos, pick == 5);
        // The file is compared as the GBK encoding of the expected text.
        EXPECT_EQ(FileBytes(sheet), Utf8ToGbk(expected));
    }
    // Each written sheet is opened once, in the order exported.
    EXPECT_EQ(processes.documents, (std::vector<std::string>{(Folder() / "stock3.xls").string(),
                                                             (Folder() / "stock5.xls").string()}));
}

// Before any summary, the sheet button only asks for one, leaving Table1 closed and opening
// nothing.
TEST_F(StockSummaryTest, TheSheetWaitsForASummary) {
    Form44->Show();
    UserInput::Click(Form44->BitBtn6);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"请先进行汇总统计！"});
    EXPECT_EQ(LastBox().caption, "提示信息");
    EXPECT_FALSE(Form44->Table1->Active());
    EXPECT_TRUE(processes.documents.empty());
}

TEST_F(StockSummaryTest, AFailedSummaryHidesThePopupAndGivesTheCatalogueItsFilterBack) {
    Form44->Show();
    // Overwriting kc.DB with bytes that are no table makes the summary fail; the error must name
    // the file, and the popup and the catalogue filter must still be put back.
    WriteFile("kc.DB", "no table");
    Summarise();
    EXPECT_NE(LastBox().text.find("kc.DB"), std::string::npos) << LastBox().text;
    EXPECT_FALSE(Form29->Visible());
    EXPECT_EQ(LineTables->Catalogue().Filter(), kStockCatalogueFilter);
}

class StockWithoutItemsTest : public AppTest {};

// With no catalogue rows, the unmatched purchase XX adds nothing and the old GG6 row of kc.DB is
// gone, leaving only one subtotal with 15 empty fields.
TEST_F(StockWithoutItemsTest, NothingMatchedLeavesOneEmptySubtotal) {
    AddRow("tavogj.DB", {{"Bh", "XX"}, {"Mc", "未知"}, {"Js", 5.0}});
    AddRow("kc.DB", {{"bh", "GG6"}, {"mc", "钢管"}});
    Form44->Show();
    UserInput::Click(Form44->BitBtn1);
    EXPECT_EQ(StockTable(), std::vector<std::string>{"小计||||||||||||||"});
}

// The catalogue filter while the stock window is open and after it closes: the current contract's
// price list, whether the contract was made current before or while the window was open.
class StockCatalogueFilterTest : public AppTest {
protected:
    void PrepareFolder() override { WriteMovementFixture(); }
    // Types the contract number into Form2 and then calls PanelC, making that contract the current
    // one.
    static void MakeCurrent(const char* contract) {
        Form2->Edit1->SetText(contract);
        Form2->PanelC();
    }
};

// The cases run in one sequence, each starting from the state the last one left. No contract gives
// only m2<>'*', HT'1 gives list '0' and HT-2 gives list '-1'; the quote inside HT'1 must come
// through as a plain contract.
TEST_F(StockCatalogueFilterTest, ClosingGivesTheCatalogueTheCurrentContractsPriceList) {
    struct Case {
        const char* before;
        const char* meanwhile;
        bool summarised;
        const char* after;
    };
    for (const Case& c : {Case{"", "", false, "m2<>'*'"}, Case{"HT'1", "", true, "m2<>'*' and m13='0'"},
                          Case{"HT'1", "HT-2", false, "m2<>'*' and m13='-1'"},
                          Case{"HT-2", "HT'1", true, "m2<>'*' and m13='0'"}}) {
        // An empty text keeps whichever contract is already current.
        if (*c.before) MakeCurrent(c.before);
        UserInput::Click(Form2->SpeedButton15);
        // While the stock window is open, the catalogue carries the stock filter whatever the
        // contract.
        EXPECT_EQ(LineTables->Catalogue().Filter(), kStockCatalogueFilter);
        if (*c.meanwhile) MakeCurrent(c.meanwhile);
        if (c.summarised) UserInput::Click(Form44->BitBtn1);
        // Closing with BitBtn3, summarised or not, must hand the catalogue the list of the
        // contract that is current at that moment.
        UserInput::Click(Form44->BitBtn3);
        EXPECT_FALSE(Form44->Visible());
        EXPECT_EQ(LineTables->Catalogue().Filter(), c.after) << c.before << " " << c.meanwhile;
    }
}

} // namespace
