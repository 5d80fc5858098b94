// The check of a written workbook read back: a whole one passes; one cut anywhere, with a changed byte in an
// entry, or without its sheet does not.
#include <gtest/gtest.h>

#include <fstream>

#include "common/whole_workbook.h"
#include "common/workbook_export.h"
#include "data/ship_tables.h"
#include "platform/db/table.h"
#include "support/headless_test.h"

namespace {

class WholeWorkbookTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        MakeShippedTables(Folder().string());
    }
    // A workbook of twenty lines as an export writes it; its bytes.
    std::string Written() {
        TTable rows;
        rows.SetTableName("tavo21.DB");
        rows.Open();
        for (int i = 0; i < 20; ++i) {
            rows.Append();
            rows.FieldByName("M1")->SetAsString("GG" + std::to_string(i));
            rows.Post();
        }
        WorkbookLayout layout;
        layout.columns = {{"编号", 10, ""}, {"数量", 10, "0.00"}};
        const std::filesystem::path file = Folder() / "book.xlsx";
        ChooseFile(file.string());
        EXPECT_TRUE(workbookExport(layout, rows, [](TDataSet& row) {
            return std::vector<std::string>{row.FieldByName("M1")->AsString(), "12.5"};
        }));
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(WholeWorkbookTest, OnlyAWholeWorkbookPasses) {
    const std::string whole = Written();
    ASSERT_TRUE(WholeWorkbook(whole));
    for (size_t kept : {size_t{0}, size_t{21}, whole.size() / 2, whole.size() - 23, whole.size() - 1}) {
        SCOPED_TRACE("cut to " + std::to_string(kept) + " bytes");
        EXPECT_FALSE(WholeWorkbook(whole.substr(0, kept)));
    }
    // A byte inside the first entry's packed data: its checksum no longer matches.
    std::string changed = whole;
    changed[60] = static_cast<char>(changed[60] ^ 0x55);
    EXPECT_FALSE(WholeWorkbook(changed));
    // The sheet's part renamed, in its local header and in the directory alike: a zip, but no workbook.
    std::string renamed = whole;
    for (size_t at = 0; (at = renamed.find("xl/worksheets/sheet1.xml", at)) != std::string::npos; ++at)
        renamed[at + 14] = 'S';
    EXPECT_FALSE(WholeWorkbook(renamed));
}

} // namespace
