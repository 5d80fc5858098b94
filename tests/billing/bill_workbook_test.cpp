// 生成Excel1 of the bill: the workbook read back per template, its borders and footer rows, the refusal
// of the straight listing and the file's fate.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "billing/bill_export_fixture.h"
#include "support/sheet_file.h"
#include "support/workbook_file.h"

namespace {

using Texts = std::vector<std::string>;

// It looks like a formula, so the check for no <f> element below shows that the remark was written
// as plain text.
const char* const kRemark = "=SUM(A1:A9)"; // reads as a formula

// The texts of the numeric fields of BillRow.
const std::set<std::string> kNumbers{"100", "40", "61", "60", "0.5", "2.5", "30"};

// Turns a column number into one letter, with 1 giving "A" and 13 giving "M"; past 26 the result
// is no longer a column letter.
std::string Column(int column) {
    return std::string(1, static_cast<char>('A' + column - 1));
}
// Builds a cell name, for example Place(2, 12) gives "L2".
std::string Place(int row, int column) {
    return Column(column) + std::to_string(row);
}

class BillWorkbookTest : public BillExportTest {
protected:
    // Clicks BitBtn7, saves under 结算.xlsx through BillExportTest::Export and returns the path of
    // the file written.
    std::filesystem::path Export() { return BillExportTest::Export(Form11->BitBtn7, "结算.xlsx"); }
};

TEST_F(BillWorkbookTest, EachTemplateHoldsItsHeadingRowAndFooter) {
    struct Case {
        SettlementAlgorithm algorithm;
        bool byName;
        // Each of these is the column of a value: the print time and the period each have their
        // label one column to the left, and the capitals and the tenant's signature share
        // signatureColumn.
        int timeColumn, periodColumn, signatureColumn;
        Texts headings, cells;
    };
    const Case cases[] = {
        {SettlementAlgorithm::Cumulative,
         false,
         13,
         8,
         7,
         {"名称", "规格", "类别", "件数", "数量", "单位", "发生日期", "截止日期", "天数", "在租数量",
          "日租金", "租金", "单价", "其他应收", "备注"},
         {"钢管", "48*3.5", "出租", "100", "40", "米", "2024-03-01", "2024-04-30", "61", "60", "0.5", "100",
          "2.5", "30", kRemark}},
        {SettlementAlgorithm::Cumulative,
         true,
         11,
         6,
         7,
         {"名称", "类别", "数量", "单位", "发生日期", "截止日期", "天数", "在租数量", "日租金", "租金",
          "单价", "其他应收", "备注"},
         {"钢管", "出租", "40", "米", "2024-03-01", "2024-04-30", "61", "60", "0.5", "100", "2.5", "30",
          kRemark}},
        {SettlementAlgorithm::Deduction,
         false,
         11,
         7,
         8,
         {"名称", "规格", "类别", "发生日期", "天数", "件数", "数量", "单位", "日租金", "租金", "单价",
          "其他应收", "备注"},
         {"钢管", "48*3.5", "出租", "2024-03-01", "61", "60", "40", "米", "0.5", "100", "2.5", "30",
          kRemark}},
        {SettlementAlgorithm::Deduction,
         true,
         9,
         5,
         8,
         {"名称", "类别", "发生日期", "天数", "数量", "单位", "日租金", "租金", "单价", "其他应收", "备注"},
         {"钢管", "出租", "2024-03-01", "61", "40", "米", "0.5", "100", "2.5", "30", kRemark}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.algorithm)) + (c.byName ? " by name" : ""));
        Bill(c.algorithm, c.byName, {BillRow("钢管", kRemark)});
        // This caption is expected back verbatim in A7.
        Form11->Label5->SetCaption("其它应收=运费30.00");
        const WorkbookFile book(Export());
        EXPECT_EQ(book.Text("A1"), "华达&子租赁结算单");
        const std::pair<std::string, std::string> heading[] = {
            {"A2", "客户名称："},
            {"B2", "客户<甲>"},
            {Place(2, c.timeColumn - 1), "打印时间："},
            {Place(2, c.timeColumn), "2024-05-07 10:00:00"},
            {"A3", "合同号："},
            {"B3", "C1"},
            {Place(3, c.periodColumn - 1), "结算日期："},
            {Place(3, c.periodColumn), "2024-03-01 － 2024-04-30"}};
        for (const auto& [place, text] : heading)
            EXPECT_EQ(book.Text(place), text) << place;

        // n is the width of the template; row 4 holds its headings and row 5 holds the one bill
        // row.
        const int n = static_cast<int>(c.headings.size());
        Texts headings, cells;
        for (int i = 1; i <= n; ++i) {
            headings.push_back(book.Text(Place(4, i)));
            cells.push_back(book.Text(Place(5, i)));
        }
        EXPECT_EQ(headings, c.headings);
        EXPECT_EQ(cells, c.cells);
        // Nothing may stand in column n + 1, just past the template.
        EXPECT_EQ(book.Text(Place(4, n + 1)) + book.Text(Place(5, n + 1)), "");
        EXPECT_TRUE(book.At(Place(4, 1)).borders.bottom); // the line above the first row
        for (int i = 1; i <= n; ++i) {
            const WorkbookFile::Cell cell = book.At(Place(5, i));
            // The second border flag is set only in the last column, n.
            EXPECT_EQ(cell.borders, (WorkbookBorders{true, i == n, false, true})) << i;
            // A cell is numeric exactly when its text is one of kNumbers, so dates, names, units
            // and the remark stay text.
            EXPECT_EQ(cell.number, kNumbers.count(cell.text) == 1) << i;
            if (c.headings[i - 1] == "租金") {
                EXPECT_EQ(cell.numberFormat, "0.00#");
            }
        }
        EXPECT_EQ(book.sheet.find("<f>"), std::string::npos);

        const std::pair<std::string, std::string> footer[] = {
            {"A6", "本期应收：550.00"},
            {Place(6, c.signatureColumn), "大写：伍佰伍拾元整"},
            {"A7", "其它应收=运费30.00"},
            {"A8", "欠款"},
            {"A9", "出租单位（盖章/经手人签字）："},
            {Place(9, c.signatureColumn), "承租单位（盖章/签字）："},
            {"A11", "出租方联系电话：0571-1"}};
        for (const auto& [place, text] : footer)
            EXPECT_EQ(book.Text(place), text) << place;
        EXPECT_NE(book.sheet.find("paperSize=\"9\""), std::string::npos);
        EXPECT_NE(book.sheet.find("orientation=\"landscape\""), std::string::npos);
        EXPECT_NE(book.workbook.find("Sheet1!$1:$4"), std::string::npos);
    }
    // Each of the four cases opens exactly one document.
    EXPECT_EQ(processes.documents.size(), std::size(cases));
}

TEST_F(BillWorkbookTest, FooterFollowsTheLastRowAndLeavesItsFifthRowAlone) {
    // No rows puts the last row at 4, the heading row; three rows end at 7.
    const std::pair<std::vector<StatementRow>, int> cases[] = {
        {{}, 4}, {{BillRow("钢管"), BillRow("扣件"), BillRow("顶托")}, 7}};
    for (const auto& [rows, last] : cases) {
        SCOPED_TRACE(last);
        Bill(SettlementAlgorithm::Deduction, false, rows);
        const WorkbookFile book(Export());
        // In the empty case this loop does not run, because 5 > 4; column 13 is the last column of
        // this template.
        for (int row = 5; row <= last; ++row)
            EXPECT_TRUE(book.At(Place(row, 13)).borders.right) << row;
        EXPECT_EQ(book.Text(Place(last + 1, 1)), "本期应收：550.00");
        EXPECT_EQ(book.Text(Place(last + 4, 8)), "承租单位（盖章/签字）：");
        // Row last + 5 is absent from the sheet altogether, so with three rows there is no row 12
        // and the phone line falls on A13.
        EXPECT_EQ(book.sheet.find("<row r=\"" + std::to_string(last + 5) + "\""), std::string::npos);
        EXPECT_EQ(book.Text(Place(last + 6, 1)), "出租方联系电话：0571-1");
    }
}

TEST_F(BillWorkbookTest, TheStraightListingIsRefused) {
    Bill(SettlementAlgorithm::StraightListing, false, {BillRow("钢管", kRemark)});
    // The box is answered in advance with OK; after that, no save dialog appears and no document
    // is opened.
    AnswerBox("直列算法不提供生成excel1", IDOK);
    UserInput::Click(Form11->BitBtn7);
    EXPECT_EQ(LastBox().caption, "");
    EXPECT_TRUE(backend.FileDialogs().empty());
    EXPECT_TRUE(processes.documents.empty());
}

TEST_F(BillWorkbookTest, RefusingToOverwriteLeavesTheFile) {
    Bill(SettlementAlgorithm::Cumulative, false, {BillRow("钢管", kRemark)});
    const std::filesystem::path book = Folder() / "结算.xlsx";
    { std::ofstream(book) << "旧"; }
    ChooseFile(book.string());
    AnswerBox("文件已存在，是否覆盖？", IDNO);
    UserInput::Click(Form11->BitBtn7);
    EXPECT_EQ(FileBytes(book), "旧");
    EXPECT_TRUE(processes.documents.empty());
    const FileDialogRequest& dialog = backend.FileDialogs().back();
    // The dialog still opened with R001 as its file name and xlsx as its default extension.
    EXPECT_EQ(dialog.fileName, "R001");
    EXPECT_EQ(dialog.defaultExt, "xlsx");
}

} // namespace
