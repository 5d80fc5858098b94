// The bill on paper: each layout's pages (footer under the last row, page numbers, shortened dates) and
// 打印预览 / 打   印 of the bill window (limits, layout, labels, the window's state around the run).
#include <gtest/gtest.h>

#include "bill_fixture.h"
#include "billing/bill_layouts.h"
#include "billing/bill_window.h"
#include "contracts/contract_details_window.h"
#include "platform/db/database.h"
#include "platform/sys/numbers.h"
#include "settlement/statement_tables.h"
#include "shell/settings_window.h"
#include "support/report_texts.h"

namespace {

// The bill's query over `count` statement rows.
void FillBill(int count) {
    // Rows start default-constructed and get only a name, a direction, the two dates and a
    // quantity of 1. That is enough for every layout to print one line per row.
    std::vector<StatementRow> rows(count);
    for (StatementRow& row : rows) {
        row.m2 = "钢管", row.m18 = "出租", row.m8 = kMar1, row.m14 = kApr30, row.m5 = 1;
    }
    // The batch stays open for the whole write and closes when the function returns.
    TWriteBatch batch(Form11->Table1->Database());
    WriteStatement(*Form11->Query1, *Form11->Table1, rows, kStraightListingStatementSql); // every column
}

// Finds the first text with the given name and returns its top. It returns -1 when there is none,
// so a missing footer fails the comparison instead of reading past the page.
int Top(const ReportPage& page, const std::string& name) {
    for (const ReportText& t : page.texts)
        if (t.name == name) return t.top;
    return -1;
}

class BillPrintTest : public BillFixture {};

TEST_F(BillPrintTest, FooterFollowsTheLastRowOfEveryPage) {
    struct Case {
        BillReportParts* parts;
        int rows;
        bool firstExplanation;
        std::vector<int> amounts, signatures, pageRows;
    };
    // Rows are 25 pixels apart. On Form17 QuickRep1 the amounts line sits at 146 with no rows and
    // at 146 + 34×25 = 996 with a full page; 50 rows split as 34 and 16 and give 996 and 546. The
    // signature sits 59 pixels below the amounts line when an explanation is shown. Without one
    // the gap is 39, 40 or 49 pixels, depending on the layout.
    const Case cases[] = {
        {&Form17->QuickRep1, 50, true, {996, 546}, {1055, 605}, {34, 16}},
        {&Form17->QuickRep1, 34, false, {996}, {1035}, {34}},
        {&Form17->QuickRep1, 0, true, {146}, {205}, {0}},
        {&Form38->QuickRep1, 1, false, {171}, {210}, {1}},
        {&Form17->QuickRep4, 34, true, {1006, 206}, {1065, 265}, {33, 1}},
        {&Form17->QuickRep4, 1, false, {206}, {246}, {1}},
        {&Form50->QuickRep4, 1, false, {206}, {255}, {1}},
        {&Form17->QuickRep2, 22, true, {671, 171}, {730, 230}, {21, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parts->layout->name) + " " + std::to_string(c.rows));
        FillBill(c.rows);
        // An explanation caption adds a line above the signatures. An empty one removes that line,
        // which is why the cases with and without it differ in the signature gap.
        c.parts->labels.otherReceivables->Caption = c.firstExplanation ? "其它应收=运费30.00" : "";
        const std::string name = c.parts->report->Name;
        // The report is laid out directly, with no preview or print, so only the page geometry is
        // measured.
        const ReportDocument document = c.parts->report->Layout();
        ASSERT_EQ(document.pages.size(), c.amounts.size());
        EXPECT_EQ(document.orientation, c.parts->layout->landscape ? ReportOrientation::Landscape
                                                                   : ReportOrientation::Portrait);
        for (size_t i = 0; i < document.pages.size(); ++i) {
            const ReportPage& page = document.pages[i];
            EXPECT_EQ(Top(page, name + ".amountsCaption"), c.amounts[i]);
            EXPECT_EQ(Top(page, name + ".tenantSignature"), c.signatures[i]);
            EXPECT_EQ(Texts(page, name + ".m2").size(), static_cast<size_t>(c.pageRows[i]));
            // Each page carries exactly one page number, counted from 第1页.
            EXPECT_EQ(Texts(page, name + ".pageNumber"), std::vector<std::string>{"第" + std::to_string(i + 1) + "页"});
        }
    }
}

TEST_F(BillPrintTest, DatesShortenedWhereMarkedAndPagesNumberedFromOneEveryRun) {
    // Forty rows fill more than one QuickRep1 page at 34 per page, so the deduction document has a
    // second page to check.
    FillBill(40);
    const ReportDocument cumulative = Form17->QuickRep4.report->Layout();
    EXPECT_EQ(Texts(cumulative.pages[0], "QuickRep4.m8")[0], "24-03-01");
    EXPECT_EQ(Texts(cumulative.pages[0], "QuickRep4.m14")[0], "24-04-30");
    const ReportDocument deduction = Form17->QuickRep1.report->Layout();
    EXPECT_EQ(Texts(deduction.pages[0], "QuickRep1.m8")[0], "2024-03-01");
    EXPECT_EQ(Texts(deduction.pages[1], "QuickRep1.pageNumber")[0], "第2页");
    // A second layout of the same report numbers its pages from 第1页 again, rather than carrying on
    // from the previous run.
    const ReportDocument again = Form17->QuickRep1.report->Layout();
    EXPECT_EQ(Texts(again.pages[0], "QuickRep1.pageNumber")[0], "第1页");
    EXPECT_EQ(Texts(again.pages[0], "QuickRep1.periodCaption")[0], "结算日期:");
    EXPECT_EQ(Texts(again.pages[0], "QuickRep1.contract")[0], "C1");
}

TEST_F(BillPrintTest, PreviewFillsTheLayoutOfTheBill) {
    SettleBy(5);
    bool duringPreview = false;
    // The callback records the window's state while the preview is showing. The test then checks
    // that billReady drops to 0 and the form leaves stay-on-top only for the duration of the run,
    // and that both are restored after it.
    backend.OnPreview = [&](const ReportDocument&) {
        duringPreview = Form11->billReady == 0 && Form11->FormStyle() == fsNormal;
    };
    UserInput::Click(Form11->BitBtn2);
    ASSERT_EQ(backend.Previews().size(), 1u);
    EXPECT_TRUE(duringPreview);
    EXPECT_EQ(Form11->billReady, 1);
    EXPECT_EQ(Form11->FormStyle(), fsStayOnTop);
    const ReportPage& page = backend.Previews().back().pages.at(0);
    EXPECT_EQ(Texts(page, "QuickRep4.QRLabel97"), std::vector<std::string>{"租赁结算单"}); // no company name
    EXPECT_EQ(Texts(page, "QuickRep4.QRLabel134"), std::vector<std::string>{"2024-03-01 － 2024-04-30"});
    EXPECT_EQ(Texts(page, "QuickRep4.QRLabel129"), std::vector<std::string>{"1"});
    EXPECT_EQ(Texts(page, "QuickRep4.QRLabel131"), std::vector<std::string>{"客户甲"});
    // The amount label is the receivable with a ￥ sign, followed by the formula caption from
    // Label8.
    EXPECT_EQ(Texts(page, "QuickRep4.QRLabel132")[0], "￥550.00" + Form11->Label8->Caption());
    EXPECT_EQ(Texts(page, "QuickRep4.QRLabel123")[0], Form11->totalInCapitals);
    EXPECT_FALSE(Form11->totalInCapitals.empty());

    // 打印件数 takes the landscape layout; the company name becomes the title; print asks nothing.
    Form16->Edit1->SetText("华达");
    Form16->Edit2->SetText("0571-1");
    // With pieces ticked, this bill's layout moves from QuickRep4 to the landscape QuickRep2,
    // which shows the company title and the phone from the settings window.
    Form11->CheckBox6->SetChecked(true);
    UserInput::Click(Form11->BitBtn5);
    ASSERT_EQ(backend.Prints().size(), 1u);
    const ReportPage& printed = backend.Prints().back().pages.at(0);
    EXPECT_EQ(printed.orientation, ReportOrientation::Landscape);
    EXPECT_EQ(Texts(printed, "QuickRep2.QRLabel32"), std::vector<std::string>{"华达租赁结算单"});
    EXPECT_EQ(Texts(printed, "QuickRep2.QRLabel96"), std::vector<std::string>{"0571-1"});
}

TEST_F(BillPrintTest, RowLimitsAndAFailingPrinter) {
    SettleBy(2);
    struct Case {
        int rows;
        TBitBtn* TForm11::*button;
        bool refused;
    };
    // Preview accepts up to 3600 rows and print up to 3400. One row above each limit is refused: a
    // message box appears and no run takes place.
    for (const Case& c : {Case{3600, &TForm11::BitBtn2, false}, Case{3601, &TForm11::BitBtn2, true},
                          Case{3400, &TForm11::BitBtn5, false}, Case{3401, &TForm11::BitBtn5, true}}) {
        SCOPED_TRACE(c.rows);
        FillBill(c.rows);
        // Previews and prints are summed, so one count serves for both buttons.
        const size_t runs = backend.Previews().size() + backend.Prints().size();
        const size_t boxes = Boxes().size();
        UserInput::Click(Form11->*c.button);
        EXPECT_EQ(backend.Previews().size() + backend.Prints().size(), runs + (c.refused ? 0 : 1));
        EXPECT_EQ(Boxes().size(), boxes + (c.refused ? 1 : 0));
        if (c.refused) {
            EXPECT_EQ(Boxes().back().text, "超过页数限制！");
        }
    }
    // After a failing printer the exception leaves BitBtn5Click, yet billReady and the stay-on-top
    // style come back as they were. The restore must therefore also happen on the failure path.
    backend.FailPrinter("打印机未就绪");
    FillBill(3);
    EXPECT_ANY_THROW(Form11->BitBtn5Click(nullptr));
    EXPECT_EQ(Form11->billReady, 1);
    EXPECT_EQ(Form11->FormStyle(), fsStayOnTop);
}

TEST_F(BillPrintTest, StraightListingOutHeadingByDirectionAndCarryOver) {
    // M20 is edited and posted before settling, so the settlement reads a 租入 contract.
    Form15->Table1->Edit();
    Form15->Table1->FieldByName("M20")->SetAsString("租入合同");
    Form15->Table1->Post();
    SettleBy(6);
    // startMode -1 together with the 租入 contract gives the same heading as
    // StraightOutHeading(true, true): 租入或结转 at a left edge of 187.
    Form1->startMode = -1;
    UserInput::Click(Form11->BitBtn2);
    EXPECT_EQ(Form50->QuickRep4.labels.outHeading->Caption, "租入或结转");
    EXPECT_EQ(Form50->QuickRep4.labels.outHeading->Left, 187);
    // The second change is made without settling again, yet the heading follows it. The heading is
    // therefore worked out from the contract and from startMode when the preview button is
    // clicked.
    Form15->Table1->Edit();
    Form15->Table1->FieldByName("M20")->SetAsString("租出合同");
    Form15->Table1->Post();
    Form1->startMode = 0;
    UserInput::Click(Form11->BitBtn2);
    EXPECT_EQ(Form50->QuickRep4.labels.outHeading->Caption, "出库");
    EXPECT_EQ(Form50->QuickRep4.labels.outHeading->Left, 203);
}

// The straight listing's two-line header: each group's title over its two columns, ruled off beneath it,
// the rule between the group's 日期 and 数量 in the lower half only; the other columns ruled full height.
TEST_F(BillPrintTest, StraightListingHeaderRulesItsGroups) {
    FillBill(1);
    const ReportPage page = Form50->QuickRep4.report->Layout().pages.at(0);
    // The header starts 35 mm down the page and is split into two bands of 24 pixels, so middle
    // and bottom are 24 and 48 pixels below the top.
    const int top = TQuickRep::MmToPixels(35), middle = top + 24, bottom = top + 48;
    // Finds the first text with this caption whose centre lies right of `from`. Starting from a
    // group's rule therefore picks that group's own copy of a repeated caption. It returns an
    // empty text when nothing matches.
    auto textAt = [&](const std::string& text, int from) {
        for (const ReportText& t : page.texts)
            if (t.text == text && t.left + t.width / 2 > from) return t;
        return ReportText{};
    };
    std::vector<ReportLine> groupRules, innerRules, fullRules;
    for (const ReportLine& line : page.lines) {
        // Lines are sorted by shape: horizontal ones at the middle are group rules, vertical ones
        // in the lower band only are inner rules, and vertical ones spanning both bands are full
        // rules.
        if (line.y1 == middle && line.y2 == middle) groupRules.push_back(line);
        if (line.x1 == line.x2 && line.y1 == middle && line.y2 == bottom) innerRules.push_back(line);
        if (line.x1 == line.x2 && line.y1 == top && line.y2 == bottom) fullRules.push_back(line);
    }
    ASSERT_EQ(groupRules.size(), 3u);
    ASSERT_EQ(innerRules.size(), 3u);
    EXPECT_EQ(fullRules.size(), 11u) << "both ends and the borders of 名称 … 备注 and of each group";
    const char* titles[] = {"出库", "退库", "在用"};
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(titles[g]);
        const ReportLine& rule = groupRules[g];
        const ReportText title = textAt(titles[g], rule.x1);
        EXPECT_EQ(title.top, top);
        EXPECT_EQ(title.height, 24);
        // The group title's centre must fall between the two ends of its rule, which means it sits
        // over the group's two columns.
        EXPECT_GT(title.left + title.width / 2, rule.x1);
        EXPECT_LT(title.left + title.width / 2, rule.x2);
        EXPECT_GT(innerRules[g].x1, rule.x1) << "the inner rule stands under its group's title";
        EXPECT_LT(innerRules[g].x1, rule.x2);
        // No full-height rule may fall strictly between the rule's ends, or it would cut through
        // the title in the upper band.
        for (const ReportLine& full : fullRules)
            EXPECT_FALSE(full.x1 > rule.x1 && full.x1 < rule.x2) << "a full rule crosses the group's title";
        // The third group, 在用, labels its date column 截至日期 instead of 日期.
        const ReportText date = textAt(g == 2 ? "截至日期" : "日期", rule.x1);
        EXPECT_EQ(date.top, middle);
        EXPECT_LT(date.left, innerRules[g].x1);
    }
    // The single columns have no group, so each caption spans both bands: top at the header top
    // and a height of 48.
    for (const char* title : {"名称", "规格", "单位", "天数", "日租金", "租金", "备注"}) {
        const ReportText caption = textAt(title, 0);
        EXPECT_EQ(caption.top, top) << title;
        EXPECT_EQ(caption.height, 48) << title;
    }
}

} // namespace
