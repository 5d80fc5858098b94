// The bill's print layouts as data: which one a bill uses, its page totals and label texts.
#include <gtest/gtest.h>

#include "billing/bill_report_formats.h"

namespace {

using SA = SettlementAlgorithm;

// Each case runs an algorithm, the by-name flag and the pieces flag through ChooseBillReport and
// then BillLayoutOf. StraightListing lands on TForm50::QuickRep4 whatever the two flags are.
// Deduction changes form with by-name only. Cumulative changes with both flags.
TEST(BillLayoutsTest, LayoutByAlgorithmAndOptions) {
    struct Case {
        SA algorithm;
        bool byName, pieces;
        const char* layout;
        int rowsPerPage;
    };
    // Rows per page differ by layout: 34 for the QuickRep1 and by-name QuickRep2 layouts, 33 for
    // both QuickRep4 layouts, and 21 for TForm17::QuickRep2.
    const Case cases[] = {
        {SA::StraightListing, false, false, "TForm50::QuickRep4", 33},
        {SA::StraightListing, true, true, "TForm50::QuickRep4", 33},
        {SA::Deduction, true, true, "TForm38::QuickRep1", 34},
        {SA::Deduction, false, true, "TForm17::QuickRep1", 34},
        {SA::Cumulative, true, true, "TForm38::QuickRep2", 34},
        {SA::Cumulative, false, true, "TForm17::QuickRep2", 21},
        {SA::Cumulative, false, false, "TForm17::QuickRep4", 33},
    };
    for (const Case& c : cases) {
        const BillLayout& layout = BillLayoutOf(ChooseBillReport(c.algorithm, c.byName, c.pieces));
        EXPECT_STREQ(layout.name, c.layout);
        EXPECT_EQ(layout.rowsPerPage, c.rowsPerPage) << c.layout;
        // Among these cases only TForm17::QuickRep2 is expected in landscape; every other layout
        // must report portrait.
        EXPECT_EQ(layout.landscape, std::string(c.layout) == "TForm17::QuickRep2") << c.layout;
    }
    // The period captions differ only in their colon: the two QuickRep1 layouts end in a
    // half-width colon, while Form17Rep4 ends in a full-width one.
    EXPECT_STREQ(BillLayoutOf(BillReport::Form17Rep1).periodCaption, "结算日期:");
    EXPECT_STREQ(BillLayoutOf(BillReport::Form38Rep1).periodCaption, "结算日期:");
    EXPECT_STREQ(BillLayoutOf(BillReport::Form17Rep4).periodCaption, "结算日期：");
}

TEST(BillLayoutsTest, PageTotalsAndShortDates) {
    struct Case {
        int rows, perPage;
        const char* total;
    };
    // PageTotalText rounds the quotient up, and no rows gives "0" rather than one page. For
    // example, 35 rows at 34 per page give "2", and 34 rows at 33 give "2".
    for (const Case& c : {Case{0, 34, "0"}, Case{34, 34, "1"}, Case{35, 34, "2"}, Case{21, 21, "1"},
                          Case{22, 21, "2"}, Case{34, 33, "2"}})
        EXPECT_EQ(PageTotalText(c.rows, c.perPage), c.total) << c.rows << "/" << c.perPage;
    EXPECT_EQ(ShortDate("2024-03-05"), "24-03-05");
    EXPECT_EQ(ShortDate(""), "");
    int shortened = 0;
    // Each shortDate flag adds as 0 or 1, so the sum is the number of columns in Form50Rep4
    // printed with the shortened date.
    for (const ReportColumn& column : BillLayoutOf(BillReport::Form50Rep4).columns)
        shortened += column.shortDate;
    EXPECT_EQ(shortened, 3);
}

TEST(BillLayoutsTest, StraightListingOutHeading) {
    // The first flag appends 或结转 and sets the heading's left edge to 187 instead of 203. The
    // second flag puts 租入 in place of 出库.
    EXPECT_EQ(StraightOutHeading(true, true).left, 187);
    EXPECT_EQ(StraightOutHeading(true, true).text, "租入或结转");
    EXPECT_EQ(StraightOutHeading(true, false).text, "出库或结转");
    EXPECT_EQ(StraightOutHeading(false, false).left, 203);
    EXPECT_EQ(StraightOutHeading(false, false).text, "出库");
    EXPECT_EQ(StraightOutHeading(false, true).text, "租入");
}

TEST(BillLayoutsTest, LabelTexts) {
    const BillLayout& layout = BillLayoutOf(BillReport::Form17Rep1);
    // Thirty-five rows on Form17Rep1, at 34 per page, give a page total of "2". The empty company
    // leaves the title unset. The formula text is appended to the receivable for its label.
    BillFigures figures{"2024-03-01", "2024-04-30", 35, "",      "0551-1234", "客户甲", "1234.50",
                        "其它应收=运费30.00", "累计欠款…", "=租金1204.50+其它应收30.00"};
    BillTexts texts = MakeBillTexts(layout, figures);
    EXPECT_EQ(texts.period, "2024-03-01 － 2024-04-30");
    EXPECT_EQ(texts.pageTotal, "2");
    EXPECT_FALSE(texts.title); // the layout keeps its own title
    EXPECT_EQ(texts.phone, "0551-1234");
    EXPECT_EQ(texts.receivable, "1234.50=租金1204.50+其它应收30.00");
    figures.company = "安达";
    figures.phone = "";
    texts = MakeBillTexts(layout, figures);
    // Once a company is given, the title is the company followed by 租赁结算单. An empty phone gives an
    // empty phone text.
    EXPECT_EQ(texts.title, "安达租赁结算单");
    EXPECT_EQ(texts.phone, "");
    // The by-name fixed text and the currency text give the same capitals.
    figures.receivable = "￥1,234.50";
    const std::string currency = MakeBillTexts(layout, figures).capitals;
    EXPECT_EQ(currency, texts.capitals);
    EXPECT_FALSE(currency.empty());
    figures.receivable = "-0.50";
    // A negative receivable gives capitals that start with 负.
    EXPECT_EQ(MakeBillTexts(layout, figures).capitals.rfind("负", 0), 0u);
    EXPECT_STREQ(layout.labels.receivable, "QRLabel27");
    EXPECT_STREQ(BillLayoutOf(BillReport::Form50Rep4).labels.phone, "QRLabel139");
}

} // namespace
