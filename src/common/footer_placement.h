// The footer rule of every printed layout: at the start of each page the footer lines move to just below
// the last row printed on it, a full page's rows while rows remain for later pages, else the rest.
#pragma once

#include <initializer_list>

#include "platform/report/quick_report.h"

struct FooterRule {
    int full; // rows on a full page
    int test; // rows per page in the test "n × TEST < R"
    int add;  // added on the last page
    int rowHeight;
};

struct FooterOffset {
    TQRPrintable* item;
    int offset;
};

// The row count that page n places its footer under, R rows in the data set at that moment.
int footerRows(const FooterRule& rule, int page, int records);
// Moves each footer item to rows × row height + its offset.
void footerPlacement(const FooterRule& rule, int page, int records,
                     std::initializer_list<FooterOffset> offsets);
