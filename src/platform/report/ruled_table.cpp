// The ruled table of the movement notes and bills.
#include "platform/report/ruled_table.h"

namespace {
constexpr int kPadding = 2; // text kept off the rules

void AddRule(TQuickRep& report, TQRBand* band, int x, int height, int index) {
    auto* rule = report.Add<TQRLine>(band, report.Name + ".rule" + std::to_string(index), x, 0, 1, height);
    rule->Vertical = true;
}
} // namespace

void BuildRuledTable(TQuickRep& report, const std::vector<RuledColumn>& columns, int headerHeight,
                     int rowHeight) {
    TQRBand* header = report.AddBand(rbColumnHeader, headerHeight);
    TQRBand* detail = report.AddBand(rbDetail, rowHeight);
    header->FrameTop = header->FrameBottom = true;
    detail->FrameBottom = true;

    const int total = report.BandWidth();
    int x = 0, index = 0;
    for (const RuledColumn& column : columns) {
        int width = column.width ? column.width : total - x;
        AddRule(report, header, x, headerHeight, index);
        AddRule(report, detail, x, rowHeight, index++);
        const std::string name = report.Name + "." + column.field;
        auto* caption = report.AddLabel(header, name + ".caption", x + kPadding, 0, width - 2 * kPadding,
                                        headerHeight, column.caption);
        caption->Alignment = ReportAlignment::Center;
        auto* text = report.Add<TQRDBText>(detail, name, x + kPadding, 0, width - 2 * kPadding, rowHeight);
        text->DataField = column.field;
        text->Alignment = column.alignment;
        x += width;
    }
    AddRule(report, header, x, headerHeight, index);
    AddRule(report, detail, x, rowHeight, index);
    header->Width = detail->Width = x;
}
