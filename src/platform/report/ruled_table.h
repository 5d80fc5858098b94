// The ruled table of a report: a column-header band of captions and a detail band of the row's fields,
// with a vertical rule at every column border and at both ends and a horizontal rule above the header and
// under every row. Adjacent columns of one group share a title in the header's upper half, ruled off
// beneath it; their own captions and the rules between them stand in the lower half.
#pragma once

#include <vector>

#include "platform/report/quick_report.h"

inline constexpr int kRuledCellPadding = 2; // a cell's text kept off the rules on either side

struct RuledColumn {
    const char* caption;
    const char* field;
    ReportAlignment alignment;
    int width;                   // 0: the rest of the band's width
    const char* group = nullptr; // the group's title; "" when the caller places the title itself
    bool figure = false;         // numbers: right-aligned, printed smaller rather than cut
};

// A column of numbers.
constexpr RuledColumn FigureColumn(const char* caption, const char* field, int width,
                                   const char* group = nullptr) {
    return {caption, field, ReportAlignment::Right, width, group, true};
}

// Builds both bands of the report; the cells are named "<report>.<field>" and "<report>.<field>.caption",
// a group's title "<report>.<first field>.group".
void BuildRuledTable(TQuickRep& report, const std::vector<RuledColumn>& columns, int headerHeight,
                     int rowHeight);
