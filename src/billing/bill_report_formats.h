// The six print layouts of the settlement bill as data: which one a bill uses, their page geometry,
// columns, labels and footer offsets, and the texts the bill's print and preview write into them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/footer_placement.h"
#include "settlement/statement_engine.h"

enum class BillReport : int { Form17Rep1, Form38Rep1, Form17Rep4, Form17Rep2, Form38Rep2, Form50Rep4 };

struct ReportColumn {
    const char* title;
    const char* field;
    bool shortDate = false;      // printed without its first two characters
    const char* group = nullptr; // the straight listing's two-line titles ("": the caller's out title)
};

// The labels a caller fills, by layout.
struct BillLabelNames {
    const char *period, *pageTotal, *title, *phone, *customer, *capitals, *otherReceivables, *arrears, *receivable;
};

// Footer offsets below the last row; the lines under the first explanation have one offset for an empty
// first explanation and one for a filled one.
struct FooterOffsets {
    int amounts, firstExplanation;
    int secondExplanation[2], signature[2], phone[2];
};

struct BillLayout {
    BillReport report;
    const char* name; // "TForm17::QuickRep1"
    bool landscape;
    double marginTop, marginBottom, marginLeft, marginRight; // mm
    int firstRowTop;                                         // 1/96 inch from the paper's top
    int rowsPerPage;
    FooterRule footerRule;
    FooterOffsets footer;
    const char* periodCaption; // "结算日期:" or "结算日期："
    std::vector<ReportColumn> columns;
    BillLabelNames labels;
};

inline constexpr int kDetailRowHeight = 25;
inline constexpr int kPreviewRowLimit = 3600;
inline constexpr int kPrintRowLimit = 3400;

const BillLayout& BillLayoutOf(BillReport report);
// By the bill's algorithm and its options 仅按名称 and 打印件数.
BillReport ChooseBillReport(SettlementAlgorithm algorithm, bool byName, bool printPieces);
// ⌈rows / rows a page⌉ as text; "0" for an empty bill.
std::string PageTotalText(int rows, int rowsPerPage);
// A date column marked short prints "24-03-05" for "2024-03-05".
std::string ShortDate(const std::string& text);

// The heading over the straight listing's out columns (TForm50::QRLabel1).
struct OutHeading {
    int left;
    std::string text;
};
OutHeading StraightOutHeading(bool carryOver, bool rentIn);

// What the bill's print and preview write into the layout's labels.
struct BillTexts {
    std::string period, pageTotal;
    std::optional<std::string> title; // only with a company name
    std::string phone, customer, capitals, otherReceivables, arrears, receivable;
};
struct BillFigures {
    std::string start, end; // date texts
    int rows = 0;
    std::string company, phone, customer, receivable, otherReceivables, arrears, formula;
};
BillTexts MakeBillTexts(const BillLayout& layout, const BillFigures& figures);
