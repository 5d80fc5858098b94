// 生成Excel2 of the bill: the sheet's bytes by algorithm and by-name view, escaping, and the file's fate.
#include <gtest/gtest.h>

#include <filesystem>

#include "billing/bill_export_fixture.h"
#include "platform/sys/text.h"
#include "support/sheet_file.h"

namespace {

// A heading cell carries a fixed width and is centred and bottom-aligned.
std::string Heading(int width, const std::string& text) {
    return "<td width='" + std::to_string(width) + "' align='center' valign='bottom'>" + text + "</td>";
}

std::string Left(const std::string& text) {
    return Cell("left", text);
}
std::string Right(const std::string& text) {
    return Cell("right", text);
}

// n is the number of data columns and serves as the colspan of every full-width row. unitSpan is
// the colspan of the 单位：元 cell. headings and cells describe the sheet's one data row.
struct Expected {
    int n;
    std::string period; // the third row's contract and period cells
    int unitSpan;
    std::string headings, cells;
};

// Builds the whole expected sheet: the title, customer and period rows, then the data table, then
// the footer. The & in the company name and the < > around the customer come out as entities. The
// other-receivables row is written only when its text is non-empty.
std::string ExpectedSheet(const Expected& e, const std::string& otherReceivables) {
    const std::string span = "<tr><td colspan=" + std::to_string(e.n);
    std::string s = SheetStartFor(e.cells);
    s += span +
         " height=35 align='center' valign='top' style='font-size:20px'>华达&amp;子租赁结算单</td></tr>";
    s += span + " height=20>客户名称：客户&lt;甲&gt; </td> </tr>";
    s += e.period + "2024-03-01－2024-04-30</td><td align='right' colspan=" + std::to_string(e.unitSpan) +
         " height=20>单位：元</td></tr></table>";
    s += "<table cellspacing=0 bordercolordark=#FFFFFF width='92%' bordercolorlight=#000000 border=1 "
         "align='center' cellpadding='2'><tr style='color:FFFFFF'>" +
         e.headings + "</tr><tr>" + e.cells + "</tr></table>";
    s += "<table width='92%' border='0' align='center'>";
    // The receivable 550.00 is followed by the Label8 formula "=A" and by its capitals, 伍佰伍拾元整.
    s += span + " height=25 valign='bottom'>本期应收：550.00=A　　　　　大写：伍佰伍拾元整</td></tr>";
    if (!otherReceivables.empty())
        s += span + " height=22 valign='bottom'>" + otherReceivables + "</td> </tr>";
    s += span + " height=22 valign='bottom'>欠款</td> </tr>";
    s += span +
         " height=22 "
         "valign='bottom'>出租单位（盖章/经办人签字）：　　　　　　　　承租单位（盖章/签字）：</td> </tr>";
    s += span + " height=30 valign='bottom'>出租方联系电话：0571-1</td> </tr></table>" + kSheetEnd;
    return s;
}

class BillSheetTest : public BillExportTest {
protected:
    void Bill(SettlementAlgorithm algorithm, bool byName, const std::string& name = "钢管",
              const std::string& remark = "") {
        BillExportTest::Bill(algorithm, byName, {BillRow(name, remark)});
    }
    // Every export writes 结算.xls in the test folder. Export deletes the old file first, so each
    // comparison reads a freshly written file.
    std::filesystem::path Export() { return BillExportTest::Export(Form11->BitBtn3, "结算.xls"); }
};

// A phone number in the remark reads as a number: it goes out marked as a text.
TEST_F(BillSheetTest, WritesTheColumnsOfTheBillsAlgorithmAndView) {
    const std::string remark = TextCell("right", "13800138000");
    // The straight listing has the same 15 columns whether or not by-name is ticked; its first two
    // cases expect identical sheets.
    const std::string straightHeadings =
        Heading(72, "名称") + Heading(70, "规格") + Heading(38, "单位") + Heading(85, "出库日期") +
        Heading(70, "出库数量") + Heading(85, "退库日期") + Heading(70, "退库数量") +
        Heading(85, "结算日期") + Heading(70, "在用数量") + Heading(50, "天数") + Heading(55, "日租金") +
        Heading(85, "租金") + Heading(38, "单价") + Heading(80, "其他应收") + Heading(80, "备注");
    // Values come from BillRow: 61 days from m16, a daily rent of 0.5 from m6, a unit price of 2.5
    // from m9 and other receivables of 30 from m13. The remark is the last cell in every view.
    const std::string straightCells = Left("钢管") + Left("48*3.5") + Left("米") + Left("2024-03-01") +
                                      Right("100") + Left("2024-04-30") + Right("40") + Left("2024-04-30") +
                                      Right("60") + Right("61") + Right("0.5") + Right("100") + Right("2.5") +
                                      Right("30") + remark;
    const std::string straightPeriod =
        "<tr><td colspan=5 height=20>合同号：C1</td><td align='center' colspan=5 height=20>结算日期：";
    struct Case {
        SettlementAlgorithm algorithm;
        bool byName;
        Expected expected;
    };
    // Ticking by-name drops the 规格 and 件数 columns. Deduction goes from 14 columns to 12 and
    // cumulative from 15 to 13. Under deduction the contract cell's colspan also falls from 5 to 4
    // and the unit cell's from 3 to 2.
    const Case cases[] = {
        {SettlementAlgorithm::StraightListing,
         false,
         {15, straightPeriod, 5, straightHeadings, straightCells}},
        {SettlementAlgorithm::StraightListing,
         true,
         {15, straightPeriod, 5, straightHeadings, straightCells}},
        {SettlementAlgorithm::Deduction,
         false,
         {14, "<tr><td colspan=5 height=20>合同号：C1</td><td align='left' colspan=6 height=20>结算日期:", 3,
          Heading(72, "名称") + Heading(70, "规格") + Heading(70, "类别") + Heading(85, "发生日期") +
              Heading(85, "结算日期") + Heading(50, "天数") + Heading(70, "件数") + Heading(70, "数量") +
              Heading(38, "单位") + Heading(55, "日租金") + Heading(85, "租金") + Heading(38, "单价") +
              Heading(80, "其他应收") + Heading(80, "备注"),
          Left("钢管") + Left("48*3.5") + Left("出租") + Left("2024-03-01") + Left("2024-04-30") +
              Right("61") + Right("60") + Right("40") + Left("米") + Right("0.5") + Right("100") +
              Right("2.5") + Right("30") + remark}},
        {SettlementAlgorithm::Deduction,
         true,
         {12, "<tr><td colspan=4 height=20>合同号：C1</td><td align='left' colspan=6 height=20>结算日期:", 2,
          Heading(72, "名称") + Heading(70, "类别") + Heading(85, "发生日期") + Heading(85, "结算日期") +
              Heading(50, "天数") + Heading(70, "数量") + Heading(38, "单位") + Heading(55, "日租金") +
              Heading(85, "租金") + Heading(38, "单价") + Heading(80, "其他应收") + Heading(80, "备注"),
          Left("钢管") + Left("出租") + Left("2024-03-01") + Left("2024-04-30") + Right("61") + Right("40") +
              Left("米") + Right("0.5") + Right("100") + Right("2.5") + Right("30") + remark}},
        {SettlementAlgorithm::Cumulative,
         false,
         {15, "<tr><td colspan=4 height=20>合同号：C1</td><td align='center' colspan=6 height=20>结算日期：",
          5,
          Heading(72, "名称") + Heading(70, "规格") + Heading(70, "类别") + Heading(70, "件数") +
              Heading(70, "数量") + Heading(38, "单位") + Heading(85, "发生日期") + Heading(85, "截止日期") +
              Heading(50, "天数") + Heading(80, "在租数量") + Heading(55, "日租金") + Heading(85, "租金") +
              Heading(38, "单价") + Heading(80, "其他应收") + Heading(80, "备注"),
          Left("钢管") + Left("48*3.5") + Left("出租") + Right("100") + Right("40") + Left("米") +
              Left("2024-03-01") + Left("2024-04-30") + Right("61") + Right("60") + Right("0.5") +
              Right("100") + Right("2.5") + Right("30") + remark}},
        {SettlementAlgorithm::Cumulative,
         true,
         {13, "<tr><td colspan=4 height=20>合同号：C1</td><td align='center' colspan=6 height=20>结算日期：",
          3,
          Heading(72, "名称") + Heading(70, "类别") + Heading(70, "数量") + Heading(38, "单位") +
              Heading(85, "发生日期") + Heading(85, "截止日期") + Heading(50, "天数") +
              Heading(80, "在租数量") + Heading(55, "日租金") + Heading(85, "租金") + Heading(38, "单价") +
              Heading(80, "其他应收") + Heading(80, "备注"),
          Left("钢管") + Left("出租") + Right("40") + Left("米") + Left("2024-03-01") + Left("2024-04-30") +
              Right("61") + Right("60") + Right("0.5") + Right("100") + Right("2.5") + Right("30") + remark}},
    };
    // Each pass rewrites the table through Bill, then compares the whole file with the expected
    // UTF-8 text converted to GBK.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.algorithm)) + (c.byName ? " by name" : ""));
        Bill(c.algorithm, c.byName, "钢管", "13800138000");
        EXPECT_EQ(FileBytes(Export()), Utf8ToGbk(ExpectedSheet(c.expected, "")));
    }
    // Each successful export opens its file once, so the number of opened documents equals the
    // number of cases.
    EXPECT_EQ(processes.documents.size(), std::size(cases));
}

TEST_F(BillSheetTest, EscapesNamesAndKeepsCharactersGbkLacks) {
    // ₩ has no GBK code, so it must come out as the character reference &#8361;, while <, & and >
    // become entities.
    Bill(SettlementAlgorithm::Deduction, true, "扣件<A&B>₩");
    Form11->Label5->SetCaption("其它应收=运费30.00");
    const std::string bytes = FileBytes(Export());
    // With other receivables set, the explanation row appears with colspan 12, matching the 12
    // columns of the deduction by-name view.
    EXPECT_NE(bytes.find(Utf8ToGbk(Left("扣件&lt;A&amp;B&gt;&#8361;"))), std::string::npos);
    EXPECT_NE(
        bytes.find(Utf8ToGbk("<tr><td colspan=12 height=22 valign='bottom'>其它应收=运费30.00</td> </tr>")),
        std::string::npos);
}

// The folder in the path does not exist, so writing fails. The expected message must match the box
// exactly, and no file is opened.
TEST_F(BillSheetTest, AnUnwritablePathGivesAMessageAndOpensNothing) {
    Bill(SettlementAlgorithm::Cumulative, false);
    const std::string path = (Folder() / "无此文件夹" / "结算.xls").string();
    ChooseFile(path);
    AnswerBox("无法写入文件“" + path + "”，请确认文件没有被其它程序打开，且文件夹可以写入。", IDOK);
    UserInput::Click(Form11->BitBtn3);
    EXPECT_TRUE(processes.documents.empty());
}

// Answering no leaves the old bytes and opens nothing. Answering yes replaces the file with a
// sheet that starts with the sheet opening in GBK and opens that file once.
TEST_F(BillSheetTest, RefusingToOverwriteLeavesTheFile) {
    Bill(SettlementAlgorithm::Cumulative, false);
    const std::filesystem::path sheet = Folder() / "结算.xls";
    { std::ofstream(sheet) << "旧"; }
    ChooseFile(sheet.string());
    AnswerBox("文件已存在，是否覆盖？", IDNO);
    UserInput::Click(Form11->BitBtn3);
    EXPECT_EQ(FileBytes(sheet), "旧");
    EXPECT_TRUE(processes.documents.empty());
    ChooseFile(sheet.string());
    AnswerBox("文件已存在，是否覆盖？", IDYES);
    UserInput::Click(Form11->BitBtn3);
    EXPECT_EQ(FileBytes(sheet).rfind(Utf8ToGbk(kSheetStart), 0), 0u);
    EXPECT_EQ(processes.documents, std::vector<std::string>{sheet.string()});
}

// The second save dialog proposes the full path chosen in the first one, not the initial name
// R001.
TEST_F(BillSheetTest, TheDialogProposesTheLastChosenFile) {
    Bill(SettlementAlgorithm::Cumulative, false);
    const std::filesystem::path first = Export();
    Export();
    ASSERT_EQ(backend.FileDialogs().size(), 2u);
    EXPECT_EQ(backend.FileDialogs()[0].fileName, "R001");
    EXPECT_EQ(backend.FileDialogs()[1].fileName, first.string());
}

} // namespace
