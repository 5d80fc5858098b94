// The parts of the movement note layouts.
#include "contracts/note_layout.h"

namespace {
// Short names keep each column of the tables below on one line.
constexpr auto L = ReportAlignment::Left;
constexpr auto C = ReportAlignment::Center;
} // namespace

const std::vector<RuledColumn>& RentOutNoteColumns() {
    // A function-local static, so every rent-out note shares one table, built at the first call.
    static const std::vector<RuledColumn> columns{
        {"名称", "M2", L, 110},
        {"规格", "M3", L, 95},
        {"出库日期", "M8", L, 80},
        FigureColumn("件数", "M16", 55),
        FigureColumn("数量", "M17", 70),
        {"单位", "M4", L, 40},
        FigureColumn("日租金", "M6", 60),
        FigureColumn("费用单价", "M9", 65),
        FigureColumn("其它应收", "M13", 65),
        {"备注", "M19", L, 0},
    };
    return columns;
}

// The return lines' 备注 holds fee remarks such as "修理费-弯曲|5根": it gets the room the figures do not need.
std::vector<RuledColumn> ReturnNoteColumns(const char* feeCaption) {
    // Built per call because the fee caption varies; the figure columns are narrower than the
    // rent-out note's (45 to 60 against 55 to 70), and 单位 is centred rather than left.
    return {
        {"名称", "M2", L, 95},
        {"规格", "M3", L, 85},
        {"退库日期", "M8", L, 75},
        FigureColumn("件数", "M11", 45),
        FigureColumn(" 数量", "M5", 60),
        {"单位", "M4", C, 36},
        FigureColumn("日租金", "M6", 52),
        FigureColumn(feeCaption, "M9", 60),
        FigureColumn("其它应收", "M13", 60),
        {"备注", "M19", L, 0},
    };
}

TQuickRep* NewNoteReport(TComponent* owner, const std::string& name, TQRMargins margins,
                         const std::string& reportTitle) {
    auto* report = new TQuickRep(owner, name);
    report->Margins = margins;
    report->ReportTitle = reportTitle;
    return report;
}

TQRLabel* NoteTitle(TQuickRep* report, const std::string& name, int top, const std::string& caption) {
    // The title spans the page between equal borders: a page 800 wide with border 20 gives a label
    // at 20, 760 wide and 22 high.
    const int border = TQuickRep::PrintableBorder();
    TQRLabel* title =
        report->AddLabel(nullptr, name, border, top, report->PageWidth() - 2 * border, 22, caption);
    title->Alignment = ReportAlignment::Center;
    title->Font.size = 14;
    title->Font.bold = true;
    return title;
}

TQRLabel* NoteText(TQuickRep* report, const std::string& name, int left, int top, int width,
                   const std::string& caption) {
    // Every note text shares kNoteLabelHeight; only position and width differ.
    return report->AddLabel(nullptr, name, left, top, width, kNoteLabelHeight, caption);
}

TQRSysData* NotePrintTime(TQuickRep* report, const std::string& name, int left, int top) {
    auto* time = report->Add<TQRSysData>(nullptr, name, left, top, 230, kNoteLabelHeight);
    // qrsDateTime makes the field show the date and time of printing after its Text.
    time->Data = qrsDateTime;
    time->Text = "打印时间：";
    return time;
}

NoteFooter AddNoteFooter(TQuickRep* report, const std::array<const char*, 4>& names, int left, int top,
                         int tenantLeft, int phoneTop) {
    // Each caption is 70 wide; the phone label starts where its caption ends, at left + 70, is 209
    // wide and holds blanks until the caller sets it.
    return {NoteText(report, names[0], left, top, 70, "出租方："),
            NoteText(report, names[1], tenantLeft, top, 70, "承租方："),
            NoteText(report, names[2], left, phoneTop, 70, "联系电话："),
            NoteText(report, names[3], left + 70, phoneTop, 209, "     ")};
}

void PlaceNoteFooter(const NoteFooter& footer, int page, int records) {
    // Unpacks the tuple so each label is paired with its offset in the NoteFooter order, all
    // placed by the one note rule.
    const auto& [owner, tenant, phoneCaption, phone] = footer;
    footerPlacement(kNoteFooterRule, page, records,
                    {{owner, 150}, {tenant, 150}, {phoneCaption, 185}, {phone, 185}});
}
