// One settlement bill report built from its layout data: the ruled table over the bill's rows, the page
// texts, the footer that follows the last row of every page, and the page number.
#pragma once

#include "billing/bill_report_formats.h"
#include "platform/report/quick_report.h"

// The labels a caller fills; outHeading only on the straight listing's layout.
struct BillReportLabels {
    TQRLabel *period, *pageTotal, *title, *phone, *customer, *capitals, *otherReceivables, *arrears, *receivable;
    TQRLabel *contract, *pageNumber, *outHeading = nullptr;
};

struct BillReportParts {
    TQuickRep* report = nullptr;
    const BillLayout* layout = nullptr;
    int* pageCount = nullptr;
    BillReportLabels labels{};
};

// Built on the holder `owner`; its page counter is reset before every run and counts the pages.
BillReportParts BuildBillReport(TComponent* owner, const std::string& name, BillReport report, int& pageCount);
