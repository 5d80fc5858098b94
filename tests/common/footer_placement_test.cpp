// Footer placement of the printed layouts and the title rule of printed documents.
#include <gtest/gtest.h>

#include "common/footer_placement.h"
#include "common/report_title.h"

namespace {

// In every case the footer top is offset plus rows times 25, for example 150 + 35 × 25 = 1025 and
// 121 + 17 × 25 = 546.
TEST(FooterPlacementTest, FooterFollowsTheLastRowOfEveryPage) {
    const FooterRule note{35, 35, 35, 25};
    const FooterRule deductionBill{35, 34, 35, 25};
    struct Case {
        const char* what;
        FooterRule rule;
        int records, page, rows, offset, top;
    } cases[] = {
        {"no rows", note, 0, 1, 0, 150, 150},
        {"35 rows fill one page", note, 35, 1, 35, 150, 1025},
        {"36 rows: page 1 full", note, 36, 1, 35, 185, 1060},
        {"36 rows: page 2 has one", note, 36, 2, 1, 150, 175},
        {"36 rows: page 2 phone line", note, 36, 2, 1, 185, 210},
        {"70 rows: page 2 full", note, 70, 2, 35, 150, 1025},
        {"bill of 50: page 1", deductionBill, 50, 1, 35, 121, 996},
        {"bill of 50: page 2", deductionBill, 50, 2, 17, 121, 546},
        {"bill of 34 fits one page", deductionBill, 34, 1, 35, 121, 996},
    };
    TQuickRep report(nullptr, "QuickRep1");
    // Its starting top of 1045 is overwritten on each footerPlacement call.
    TQRLabel* label = report.AddLabel(nullptr, "QRLabel12", 30, 1045, 70, 17, "出租方：");
    for (const Case& c : cases) {
        EXPECT_EQ(footerRows(c.rule, c.page, c.records), c.rows) << c.what;
        footerPlacement(c.rule, c.page, c.records, {{label, c.offset}});
        EXPECT_EQ(label->Top, c.top) << c.what;
    }
}

TEST(ReportTitleTest, CompanyNameThenKindAndThePhoneLine) {
    // The company name comes before the document kind; an empty name leaves the kind alone.
    EXPECT_EQ(reportTitle({"华达租赁", "0571-1234"}, "租赁出库单"), "华达租赁租赁出库单");
    EXPECT_EQ(reportTitle({"", ""}, "租赁出库单"), "租赁出库单");
    TQuickRep report(nullptr, "QuickRep1");
    TQRLabel* title = report.AddLabel(nullptr, "QRLabel1", 0, 45, 794, 22, "租赁出库单");
    TQRLabel* phone = report.AddLabel(nullptr, "QRLabel40", 100, 1069, 209, 17, "     ");
    // The overload with labels writes the joined title and the phone text into their captions.
    reportTitle({"华达租赁", "0571-1234"}, "租赁返还单", title, phone);
    EXPECT_EQ(title->Caption, "华达租赁租赁返还单");
    EXPECT_EQ(phone->Caption, "0571-1234");
}

} // namespace
