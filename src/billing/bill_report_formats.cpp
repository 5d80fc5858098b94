/*
 * Keeps the six bill layouts in one static table, along with the small rules around them.
 * BillLayoutOf finds a layout by its enum value, and ChooseBillReport picks one from the algorithm
 * and two options. MakeBillTexts turns the bill's figures into label texts, taking the page total
 * from the chosen layout's rows per page. ShortDate and StraightOutHeading supply the date
 * trimming and the straight listing's heading, used when a report is built and printed.
 */
#include "billing/bill_report_formats.h"

#include "common/amount_in_capitals.h"

namespace {

// The names follow BillLabelNames' order, from period to receivable.
const BillLabelNames kForm17Rep1Labels{"QRLabel77", "QRLabel91", "QRLabel3",  "QRLabel94", "QRLabel22",
                                       "QRLabel21", "QRLabel78", "QRLabel82", "QRLabel27"};
const BillLabelNames kForm38Rep1Labels{"QRLabel77", "QRLabel91", "QRLabel3", "QRLabel40", "QRLabel22",
                                       "QRLabel21", "QRLabel78", "QRLabel5", "QRLabel27"};
const BillLabelNames kForm38Rep2Labels{"QRLabel76", "QRLabel70", "QRLabel32", "QRLabel86", "QRLabel72",
                                       "QRLabel64", "QRLabel79", "QRLabel2",  "QRLabel73"};
const BillLabelNames kForm17Rep2Labels{"QRLabel76", "QRLabel70", "QRLabel32", "QRLabel96", "QRLabel72",
                                       "QRLabel64", "QRLabel79", "QRLabel81", "QRLabel73"};
// Shared by TForm17::QuickRep4 and TForm50::QuickRep4; the names stay distinct because
// BuildBillReport prefixes each with its report's name.
const BillLabelNames kRep4Labels{"QRLabel134", "QRLabel129", "QRLabel97",  "QRLabel139", "QRLabel131",
                                 "QRLabel123", "QRLabel135", "QRLabel136", "QRLabel132"};

const char* const kAsciiColon = "结算日期:";
const char* const kWideColon = "结算日期：";

// Only TForm17::QuickRep2 is landscape, with 21 rows a page against 33 or 34 for the others. In
// the straight listing the two out columns have group "", so their shared title is the caller's
// heading, while the 退库 and 在用 pairs carry fixed group titles.
const BillLayout kLayouts[] = {
    {BillReport::Form17Rep1, "TForm17::QuickRep1", false, 30, 30, 6, 2, 137, 34, {35, 34, 35, kDetailRowHeight},
     {121, 141, {141, 161}, {160, 180}, {180, 200}}, kAsciiColon,
     {{"名称", "m2"}, {"规格", "M3"}, {"类别", "m18"}, {"发生日期", "m8"}, {"天数", "M16"}, {"件数", "m11"},
      {"数量", "m5"}, {"单位", "M4"}, {"日租金", "M6"}, {"租金", "M7"}, {"单价", "M9"}, {"其它应收", "M13"},
      {"备注", "m19"}},
     kForm17Rep1Labels},
    {BillReport::Form38Rep1, "TForm38::QuickRep1", false, 30, 30, 6, 5, 137, 34, {35, 34, 35, kDetailRowHeight},
     {121, 141, {140, 160}, {160, 180}, {180, 200}}, kAsciiColon,
     {{"名称", "m2"}, {"类别", "m18"}, {"发生日期", "m8"}, {"天数", "M16"}, {"数量", "m5"}, {"单位", "M4"},
      {"日租金", "M6"}, {"租金", "M7"}, {"单价", "M9"}, {"其它应收", "M13"}, {"备注", "m19"}},
     kForm38Rep1Labels},
    {BillReport::Form17Rep4, "TForm17::QuickRep4", false, 40, 30, 8, 6, 175, 33, {34, 33, 34, kDetailRowHeight},
     {156, 176, {176, 196}, {196, 215}, {216, 235}}, kWideColon,
     {{"名称", "m2"}, {"规格", "M3"}, {"类别", "m18"}, {"数量", "m5"}, {"单位", "M4"}, {"发生日期", "m8", true},
      {"截止日期", "m14", true}, {"天数", "M16"}, {"在租数量", "m11"}, {"日租金", "M6"}, {"租金", "M7"},
      {"单价", "m9"}, {"其它应收", "m13"}, {"备注", "m19"}},
     kRep4Labels},
    {BillReport::Form17Rep2, "TForm17::QuickRep2", true, 30, 30, 26, 5, 137, 21, {22, 21, 22, kDetailRowHeight},
     {121, 141, {140, 160}, {160, 180}, {180, 200}}, kWideColon,
     {{"名称", "m2"}, {"规格", "M3"}, {"类别", "m18"}, {"件数", "m17"}, {"数量", "m5"}, {"单位", "M4"},
      {"发生日期", "m8", true}, {"截止日期", "m14", true}, {"天数", "M16"}, {"在租数量", "m11"},
      {"日租金", "M6"}, {"租金", "M7"}, {"单价", "M9"}, {"其它应收", "M13"}, {"备注", "m19"}},
     kForm17Rep2Labels},
    {BillReport::Form38Rep2, "TForm38::QuickRep2", false, 30, 30, 6, 5, 137, 34, {35, 34, 35, kDetailRowHeight},
     {121, 141, {141, 161}, {160, 180}, {180, 200}}, kWideColon,
     {{"名称", "m2"}, {"类别", "m18"}, {"数量", "m5"}, {"单位", "M4"}, {"发生日期", "m8", true},
      {"截止日期", "m14", true}, {"天数", "M16"}, {"在租数量", "m11"}, {"日租金", "M6"}, {"租金", "M7"},
      {"其它应收", "M13"}, {"备注", "m19"}},
     kForm38Rep2Labels},
    {BillReport::Form50Rep4, "TForm50::QuickRep4", false, 35, 30, 8, 6, 180, 33, {34, 33, 34, kDetailRowHeight},
     {156, 176, {176, 196}, {205, 215}, {235, 235}}, kWideColon,
     {{"名称", "m2"}, {"规格", "M3"}, {"单位", "M4"}, {"日期", "m8", true, ""}, {"数量", "m17", false, ""},
      {"日期", "m14", true, "退库"}, {"数量", "m5", false, "退库"}, {"截至日期", "m15", true, "在用"},
      {"数量", "m11", false, "在用"}, {"天数", "M16"}, {"日租金", "M6"}, {"租金", "M7"}, {"备注", "m19"}},
     kRep4Labels},
};

} // namespace

const BillLayout& BillLayoutOf(BillReport report) {
    for (const BillLayout& layout : kLayouts)
        if (layout.report == report) return layout;
    // An unknown value falls back to the first layout, TForm17::QuickRep1; each enum value appears
    // once in the table.
    return kLayouts[0];
}

BillReport ChooseBillReport(SettlementAlgorithm algorithm, bool byName, bool printPieces) {
    // The straight listing ignores both options and deduction ignores 打印件数; any other algorithm
    // uses both, with pieces giving the landscape TForm17::QuickRep2.
    if (algorithm == SettlementAlgorithm::StraightListing) return BillReport::Form50Rep4;
    if (algorithm == SettlementAlgorithm::Deduction) return byName ? BillReport::Form38Rep1 : BillReport::Form17Rep1;
    if (byName) return BillReport::Form38Rep2;
    return printPieces ? BillReport::Form17Rep2 : BillReport::Form17Rep4;
}

std::string PageTotalText(int rows, int rowsPerPage) {
    // Ceiling division: 69 rows at 34 a page gives "3" and 68 gives "2"; rowsPerPage is positive
    // in every table entry.
    return std::to_string((rows + rowsPerPage - 1) / rowsPerPage);
}

std::string ShortDate(const std::string& text) {
    // Texts of two characters or fewer become empty.
    return text.size() > 2 ? text.substr(2) : std::string();
}

OutHeading StraightOutHeading(bool carryOver, bool rentIn) {
    // The carry-over text is longer, so it starts further left, at 187 instead of 203.
    if (carryOver) return {187, rentIn ? "租入或结转" : "出库或结转"};
    return {203, rentIn ? "租入" : "出库"};
}

BillTexts MakeBillTexts(const BillLayout& layout, const BillFigures& figures) {
    BillTexts texts;
    texts.period = figures.start + " － " + figures.end;
    texts.pageTotal = PageTotalText(figures.rows, layout.rowsPerPage);
    // An empty company leaves the title unset, so the caller keeps the built-in title.
    if (!figures.company.empty()) texts.title = figures.company + "租赁结算单";
    texts.phone = figures.phone;
    texts.customer = figures.customer;
    // The capitals come from the bare receivable, before the formula is appended to the receivable
    // line below.
    texts.capitals = amountInCapitals(figures.receivable);
    texts.otherReceivables = figures.otherReceivables;
    texts.arrears = figures.arrears;
    texts.receivable = figures.receivable + figures.formula;
    return texts;
}
