// The ruled table of the movement notes and bills.
#include "platform/report/ruled_table.h"

#include <string_view>

namespace {

void AddRule(TQuickRep& report, TQRBand* band, int x, int top, int height, int& index) {
    // The index is passed by reference and advanced, so each call gives the next number in that
    // counter's sequence of rule names.
    auto* rule =
        report.Add<TQRLine>(band, report.Name + ".rule" + std::to_string(index++), x, top, 1, height);
    rule->Vertical = true;
}

bool SameGroup(const RuledColumn* a, const RuledColumn& b) {
    // Two columns share a group only if both have a title and the titles match as text. The first
    // column has no previous column, so it always starts a new group.
    return a && a->group && b.group && std::string_view(a->group) == b.group;
}
} // namespace

void BuildRuledTable(TQuickRep& report, const std::vector<RuledColumn>& columns, int headerHeight,
                     int rowHeight) {
    TQRBand* header = report.AddBand(rbColumnHeader, headerHeight);
    TQRBand* detail = report.AddBand(rbDetail, rowHeight);
    header->FrameTop = header->FrameBottom = true;
    detail->FrameBottom = true;

    const int total = report.BandWidth();
    const int half = headerHeight / 2;
    int x = 0, headerRules = 0, detailRules = 0, groupLeft = 0;
    size_t groupFirst = 0;
    const RuledColumn* previous = nullptr;
    for (size_t i = 0; i < columns.size(); ++i) {
        const RuledColumn& column = columns[i];
        // A width of 0 takes whatever is left of the band after the columns before it.
        const int width = column.width ? column.width : total - x;
        const bool inGroup = SameGroup(previous, column);
        // Each column that does not continue the previous group starts a new one here, even a
        // column with no group at all.
        if (!inGroup) groupLeft = x, groupFirst = i;
        // Inside a group, the rule stops at the header's middle so it does not cross the shared
        // title. With a 41-pixel header, half is 20 and the rule runs from 20 down 21 pixels.
        AddRule(report, header, x, inGroup ? half : 0, inGroup ? headerHeight - half : headerHeight,
                headerRules);
        AddRule(report, detail, x, 0, rowHeight, detailRules);
        const std::string name = report.Name + "." + column.field;
        // A grouped column's caption fills only the header's lower half, under the group title.
        const int captionTop = column.group ? half : 0;
        auto* caption =
            report.AddLabel(header, name + ".caption", x + kRuledCellPadding, captionTop,
                            width - 2 * kRuledCellPadding, headerHeight - captionTop, column.caption);
        caption->Alignment = ReportAlignment::Center;
        auto* text = report.Add<TQRDBText>(detail, name, x + kRuledCellPadding, 0,
                                           width - 2 * kRuledCellPadding, rowHeight);
        text->DataField = column.field;
        text->Alignment = column.alignment;
        text->Figure = column.figure;
        x += width;
        previous = &column;
        // A group ends: its title over it, ruled off from its columns' captions.
        const bool groupEnds =
            column.group && (i + 1 == columns.size() || !SameGroup(&column, columns[i + 1]));
        if (!groupEnds) continue;
        const std::string first = report.Name + "." + columns[groupFirst].field;
        // The rule under the title runs from the group's first column to the right edge of its
        // last.
        report.Add<TQRLine>(header, first + ".groupRule", groupLeft, half, x - groupLeft, 1);
        // An empty title gets the rule but no label, which leaves the caller free to place the
        // title itself.
        if (*column.group)
            report
                .AddLabel(header, first + ".group", groupLeft + kRuledCellPadding, 0,
                          x - groupLeft - 2 * kRuledCellPadding, half, column.group)
                ->Alignment = ReportAlignment::Center;
    }
    // This closing rule stands at the right end of the last column.
    AddRule(report, header, x, 0, headerHeight, headerRules);
    AddRule(report, detail, x, 0, rowHeight, detailRules);
    // Both bands take the columns' total width, so their frame rules end at the last column rather
    // than at the right margin.
    header->Width = detail->Width = x;
}
