// 生成Excel1 of the bill: the workbook read back per template, its borders and footer rows, the refusal
// of the straight listing and the file's fate.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "billing/bill_window.h"
#include "platform/db/database.h"
#include "settlement/settlement_fixture.h"
#include "settlement/statement_tables.h"
#include "shell/settings_window.h"
#include "support/sheet_file.h"
#include "support/workbook_file.h"

namespace {

using Texts = std::vector<std::string>;

const TDateTime kMar1 = EncodeDate(2024, 3, 1);
const TDateTime kApr30 = EncodeDate(2024, 4, 30);

// A statement row of the bill, every column filled; the remark reads as a formula.
StatementRow BillRow(const std::string& name) {
    StatementRow row;
    row.m2 = name, row.m3 = "48*3.5", row.m4 = "米", row.m5 = 40, row.m6 = 0.5, row.m7 = 100;
    row.m8 = kMar1, row.m9 = 2.5, row.m11 = 60, row.m13 = 30, row.m14 = kApr30, row.m15 = kApr30;
    row.m16 = 61, row.m17 = 100, row.m18 = "出租", row.m19 = "=SUM(A1:A9)";
    return row;
}

// The texts of the numeric fields of BillRow.
const std::set<std::string> kNumbers{"100", "40", "61", "60", "0.5", "2.5", "30"};

std::string Column(int column) {
    return std::string(1, static_cast<char>('A' + column - 1));
}
std::string Place(int row, int column) {
    return Column(column) + std::to_string(row);
}

class BillWorkbookTest : public SettlementFixture {
protected:
    // The bill as a settlement by `algorithm` leaves it, with these rows and its footer.
    void Bill(SettlementAlgorithm algorithm, bool byName, const std::vector<StatementRow>& rows) {
        if (!Form11->Visible()) {
            Form1->ChooseAlgorithm(5);
            Form1->Show();
            Settle(kMar1, kApr30);
        }
        Form11->billAlgorithm = algorithm;
        Form11->CheckBox1->SetChecked(byName);
        {
            TWriteBatch batch(Form11->Table1->Database());
            WriteStatement(*Form11->Query1, *Form11->Table1, rows, kStraightListingStatementSql);
        }
        Form1->DateTimePicker2->SetDate(kMar1);
        Form1->DateTimePicker1->SetDate(kApr30);
        Form16->Edit1->SetText("华达");
        Form16->Edit2->SetText("0571-1");
        Form11->Edit5->SetText("客户甲");
        Form11->Edit6->SetText("C1");
        Form11->Edit4->SetText("550.00");
        Form11->Label5->SetCaption("其它应收=运费30.00");
        Form11->Label10->SetCaption("欠款");
    }
    std::filesystem::path Export() {
        const std::filesystem::path book = Folder() / "结算.xlsx";
        std::filesystem::remove(book);
        ChooseFile(book.string());
        UserInput::Click(Form11->BitBtn7);
        return book;
    }
};

TEST_F(BillWorkbookTest, EachTemplateHoldsItsHeadingRowAndFooter) {
    struct Case {
        SettlementAlgorithm algorithm;
        bool byName;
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
          "2.5", "30", "=SUM(A1:A9)"}},
        {SettlementAlgorithm::Cumulative,
         true,
         11,
         6,
         7,
         {"名称", "类别", "数量", "单位", "发生日期", "截止日期", "天数", "在租数量", "日租金", "租金",
          "单价", "其他应收", "备注"},
         {"钢管", "出租", "40", "米", "2024-03-01", "2024-04-30", "61", "60", "0.5", "100", "2.5", "30",
          "=SUM(A1:A9)"}},
        {SettlementAlgorithm::Deduction,
         false,
         11,
         7,
         8,
         {"名称", "规格", "类别", "发生日期", "天数", "件数", "数量", "单位", "日租金", "租金", "单价",
          "其他应收", "备注"},
         {"钢管", "48*3.5", "出租", "2024-03-01", "61", "60", "40", "米", "0.5", "100", "2.5", "30",
          "=SUM(A1:A9)"}},
        {SettlementAlgorithm::Deduction,
         true,
         9,
         5,
         8,
         {"名称", "类别", "发生日期", "天数", "数量", "单位", "日租金", "租金", "单价", "其他应收", "备注"},
         {"钢管", "出租", "2024-03-01", "61", "40", "米", "0.5", "100", "2.5", "30", "=SUM(A1:A9)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.algorithm)) + (c.byName ? " by name" : ""));
        Bill(c.algorithm, c.byName, {BillRow("钢管")});
        const WorkbookFile book(Export());
        std::filesystem::copy_file(Folder() / "结算.xlsx", "/tmp/wb/bill" + std::to_string(static_cast<int>(c.algorithm)) + (c.byName ? "m" : "") + ".xlsx", std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(book.Text("A1"), "华达租赁结算单");
        const std::pair<std::string, std::string> heading[] = {
            {"A2", "客户名称："},
            {"B2", "客户甲"},
            {Place(2, c.timeColumn - 1), "打印时间："},
            {Place(2, c.timeColumn), "2024-05-07 10:00:00"},
            {"A3", "合同号："},
            {"B3", "C1"},
            {Place(3, c.periodColumn - 1), "结算日期："},
            {Place(3, c.periodColumn), "2024-03-01 － 2024-04-30"}};
        for (const auto& [place, text] : heading)
            EXPECT_EQ(book.Text(place), text) << place;

        const int n = static_cast<int>(c.headings.size());
        Texts headings, cells;
        for (int i = 1; i <= n; ++i) {
            headings.push_back(book.Text(Place(4, i)));
            cells.push_back(book.Text(Place(5, i)));
        }
        EXPECT_EQ(headings, c.headings);
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(book.Text(Place(4, n + 1)) + book.Text(Place(5, n + 1)), "");
        EXPECT_TRUE(book.At(Place(4, 1)).borders.bottom); // the line above the first row
        for (int i = 1; i <= n; ++i) {
            const WorkbookFile::Cell cell = book.At(Place(5, i));
            EXPECT_EQ(cell.borders, (WorkbookBorders{true, i == n, false, true})) << i;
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
    EXPECT_EQ(processes.documents.size(), std::size(cases));
}

TEST_F(BillWorkbookTest, FooterFollowsTheLastRowAndLeavesItsFifthRowAlone) {
    const std::pair<std::vector<StatementRow>, int> cases[] = {
        {{}, 4}, {{BillRow("钢管"), BillRow("扣件"), BillRow("顶托")}, 7}};
    for (const auto& [rows, last] : cases) {
        SCOPED_TRACE(last);
        Bill(SettlementAlgorithm::Deduction, false, rows);
        const WorkbookFile book(Export());
        for (int row = 5; row <= last; ++row)
            EXPECT_TRUE(book.At(Place(row, 13)).borders.right) << row;
        EXPECT_EQ(book.Text(Place(last + 1, 1)), "本期应收：550.00");
        EXPECT_EQ(book.Text(Place(last + 4, 8)), "承租单位（盖章/签字）：");
        EXPECT_EQ(book.sheet.find("<row r=\"" + std::to_string(last + 5) + "\""), std::string::npos);
        EXPECT_EQ(book.Text(Place(last + 6, 1)), "出租方联系电话：0571-1");
    }
}

TEST_F(BillWorkbookTest, TheStraightListingIsRefused) {
    Bill(SettlementAlgorithm::StraightListing, false, {BillRow("钢管")});
    AnswerBox("直列算法不提供生成excel1", IDOK);
    UserInput::Click(Form11->BitBtn7);
    EXPECT_EQ(LastBox().caption, "");
    EXPECT_TRUE(backend.FileDialogs().empty());
    EXPECT_TRUE(processes.documents.empty());
}

TEST_F(BillWorkbookTest, RefusingToOverwriteLeavesTheFile) {
    Bill(SettlementAlgorithm::Cumulative, false, {BillRow("钢管")});
    const std::filesystem::path book = Folder() / "结算.xlsx";
    { std::ofstream(book) << "旧"; }
    ChooseFile(book.string());
    AnswerBox("文件已存在，是否覆盖？", IDNO);
    UserInput::Click(Form11->BitBtn7);
    EXPECT_EQ(FileBytes(book), "旧");
    EXPECT_TRUE(processes.documents.empty());
    const FileDialogRequest& dialog = backend.FileDialogs().back();
    EXPECT_EQ(dialog.fileName, "R001");
    EXPECT_EQ(dialog.defaultExt, "xlsx");
}

} // namespace
