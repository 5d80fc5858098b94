// The shared HTML sheet writer: which cells are marked as text, and how each character is written.
#include <gtest/gtest.h>

#include "common/html_sheet_export.h"
#include "data/ship_tables.h"
#include "platform/db/table.h"
#include "platform/sys/text.h"
#include "support/headless_test.h"
#include "support/sheet_file.h"

namespace {

// Each text is written into both columns. align is how the number-aligned columns place it, marked
// says whether the text column tags it as text, and markup is the escaped form expected in the
// file.
struct CellCase {
    const char* text;
    const char* align; // as the number-aligned columns place it
    bool marked;       // in a text column
    const char* markup;
};

// Neighbouring cases mark the boundaries. "1e3" reads as a number and is marked, while "1e" is
// not. "0012" and "+1" are marked, but "1/2" and a date are not. A nonbreaking space becomes
// &nbsp;, some characters become numeric references, ² and ¥ become named entities, and &, < and >
// are escaped.
const CellCase kCells[] = {
    {"=1+1", "left", true, "=1+1"},
    {" =A1", "left", true, " =A1"},
    {"\u00A0=A1", "left", true, "&nbsp;=A1"},
    {"+1", "right", true, "+1"},
    {"-2", "right", true, "-2"},
    {"@SUM(1)", "left", true, "@SUM(1)"},
    {"0012", "right", true, "0012"},
    {"13800138000", "right", true, "13800138000"},
    {"1234567890123456789", "right", true, "1234567890123456789"},
    {"1e3", "right", true, "1e3"},
    {"1,234.5", "right", true, "1,234.5"},
    {"12. ", "right", true, "12. "},
    {"钢管", "left", false, "钢管"},
    {"Φ48*3.5", "left", false, "Φ48*3.5"},
    {"2024-05-02", "left", false, "2024-05-02"},
    {"1/2", "left", false, "1/2"},
    {"1e", "left", false, "1e"},
    {"·—", "left", false, "·—"},
    {"㎡", "left", false, "&#13217;"},
    {"镕", "left", false, "&#38229;"},
    {"𠀀", "left", false, "&#131072;"},
    {"ⅰ", "left", false, "&#8560;"},
    {"m²¥", "left", false, "m&sup2;&yen;"},
    {"A&B<C>", "left", false, "A&amp;B&lt;C&gt;"},
};

class HtmlSheetTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The shipped tables are remade in the test folder before each test, so tavo21.DB exists
        // for Sheet to fill.
        MakeShippedTables(Folder().string());
    }
    // A sheet of one row per text, each text in a text column and in a number column; the file's bytes.
    std::string Sheet(const std::vector<std::string>& headingRows, const std::vector<std::string>& texts) {
        TTable rows;
        rows.SetTableName("tavo21.DB");
        // The table is emptied first so the sheet holds exactly one row per text. M1 stores each
        // row's index, which the row callback reads back to pick that row's text.
        rows.Open();
        while (!rows.IsEmpty())
            rows.Delete();
        for (size_t i = 0; i < texts.size(); ++i) {
            rows.Append();
            rows.FieldByName("M1")->SetAsString(std::to_string(i));
            rows.Post();
        }
        HtmlSheetLayout layout;
        layout.headingRows = headingRows;
        layout.columns = {{"文字", 0, SheetAlign::ByNumber, SheetContent::Texts},
                          {"数字", 0, SheetAlign::ByNumber, SheetContent::Numbers}};
        // The counter gives each call its own file, so two sheets written in one test never share
        // a path.
        const std::filesystem::path file = Folder() / ("sheet" + std::to_string(++sheets_) + ".xls");
        ChooseFile(file.string());
        EXPECT_TRUE(htmlSheetExport(layout, rows, [&](TDataSet& row) {
            const std::string& text = texts.at(std::stoul(row.FieldByName("M1")->AsString()));
            return std::vector<std::string>{text, text};
        }));
        // The raw bytes are returned, and callers compare them against the expected text after
        // Utf8ToGbk.
        return FileBytes(file);
    }

private:
    int sheets_ = 0;
};

// The leading </table> closes the table that the sheet start or a heading row leaves open. The
// header row then names the two columns.
const std::string kTableStart = "</table><table cellspacing=0 bordercolordark=#FFFFFF width='92%' "
                                "bordercolorlight=#000000 border=1 align='center' cellpadding='2'>"
                                "<tr style='color:FFFFFF'><td align='center' valign='bottom'>文字</td>"
                                "<td align='center' valign='bottom'>数字</td></tr>";

TEST_F(HtmlSheetTest, TextsReadAsFormulasOrNumbersAreMarkedAndEveryCharacterIsReadable) {
    std::vector<std::string> texts;
    // MarkedSheetStart is used because at least one case in kCells is marked.
    std::string expected = MarkedSheetStart() + kTableStart;
    for (const CellCase& c : kCells) {
        texts.push_back(c.text);
        expected += "<tr>" + (c.marked ? TextCell(c.align, c.markup) : Cell(c.align, c.markup)) +
                    Cell(c.align, c.markup) + "</tr>";
    }
    expected += "</table>" + kSheetEnd;
    const std::string bytes = Sheet({}, texts);
    EXPECT_EQ(bytes, Utf8ToGbk(expected));
    // The whole-file comparison above fails as one block, so each markup is also looked up on its
    // own to name the failing text.
    for (const CellCase& c : kCells) // one case at a time, for a readable failure
        EXPECT_NE(bytes.find(Utf8ToGbk(c.markup)), std::string::npos) << c.text;
}

TEST_F(HtmlSheetTest, TheStyleDefinesTheTextClassOnlyForAMarkedCell) {
    // With no marked cell, the plain kSheetStart is expected, so the style carries no text class.
    EXPECT_EQ(Sheet({}, {"钢管"}), Utf8ToGbk(kSheetStart + kTableStart + "<tr>" + Cell("left", "钢管") +
                                             Cell("left", "钢管") + "</tr></table>" + kSheetEnd));
    // A title of a user's text is a cell too.
    const std::string title = SheetTitleRow(2, " height=35", "-华建租赁出库单");
    EXPECT_EQ(title, "<tr><td colspan=2 height=35" + kTextMark + ">-华建租赁出库单</td></tr>");
    EXPECT_EQ(Sheet({title}, {}), Utf8ToGbk(MarkedSheetStart() + title + kTableStart + "</table>" + kSheetEnd));
}

} // namespace
