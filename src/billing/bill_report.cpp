/*
 * Builds one printed settlement bill from a BillLayout: the ruled table sized to the page band,
 * the texts above it, the footer lines and two page handlers. RuledColumns turns the layout's
 * columns into widths; BuildBillReport adds the labels, hands back the ones the caller fills in
 * BillReportParts, and wires BeforePrint to reset the caller's page counter and OnStartPage to
 * count the page and place the footer below its last row. The handlers hold the counter by
 * reference and read the caller's labels, so the counter must outlive the report and the labels
 * are filled before each run.
 */
#include "billing/bill_report.h"

#include "billing/bill_window.h"
#include "contracts/contract_details_window.h"
#include <algorithm>
#include <cmath>

#include "common/amounts_line.h"
#include "platform/report/ruled_table.h"
#include "platform/report/text_fit.h"

namespace {

constexpr int kTextHeight = 17;
constexpr int kTitleRowHeight = 24;
constexpr int kLineStep = 20; // from one footer line to the next
constexpr auto L = ReportAlignment::Left;
constexpr auto R = ReportAlignment::Right;
constexpr auto C = ReportAlignment::Center;

// The width of a cell that holds the sample at the size.
int CellWidth(const char* sample, int points) {
    ReportFont font;
    font.size = points;
    // The measured width is rounded up, plus the ruled cell's padding on each side.
    return static_cast<int>(std::ceil(ReportTextWidth(sample, font))) + 2 * kRuledCellPadding;
}

// A column's width as the layout prefers it and the least it takes.
struct ColumnWidths {
    int preferred, least;
};

// The landscape bill has the room for a size with its length.
ColumnWidths TextWidths(const std::string& field, bool shortDate, bool landscape) {
    // Texts start at their preferred width and may shrink to the least; in landscape 规格 has both
    // set to a full size with length, so it never gives way.
    if (field == "m2") return {72, CellWidth("脚手钢管", 10)};
    if (field == "M3" && landscape) return {CellWidth("Φ48*3.5*6m", 10), CellWidth("Φ48*3.5*6m", 10)};
    if (field == "M3") return {60, CellWidth("Φ48*3.5", 10)};
    if (field == "m18" || field == "M4") return {field == "M4" ? 34 : 36, CellWidth("平米", 10)};
    // Any other text column is a date (m8, m14, m15); a short date needs room for two fewer
    // characters.
    if (shortDate) return {60, CellWidth("24-03-05", 10)};
    return {72, CellWidth("2024-03-05", 10)};
}

// True for every field not listed, such as m5, M7 or M13; M16 and m19 are matched before this is
// asked.
bool IsFigure(const std::string& field) {
    for (const char* text : {"m2", "M3", "m18", "M4", "m8", "m14", "m15", "m19"})
        if (field == text) return false;
    return true;
}

// The figures come first: each at least a total of nine integer digits at the smallest size, 天数 a day
// count. 备注, the last column, takes what is left, but at least a fee remark; below that the texts give
// way, 规格 first, then 名称, then the others, down to what they hold. Room 备注 does not need goes to the
// figures evenly, up to twelve integer digits at the layout's size.
std::vector<RuledColumn> RuledColumns(const BillLayout& layout, int bandWidth) {
    const int leastFigure = CellWidth("999999999.99", kSmallestFigureSize);
    const int widestFigure = CellWidth("-999999999999.999", 10);
    const int leastRemark = CellWidth("修理费-弯曲|5根", 10);
    std::vector<RuledColumn> columns;
    std::vector<ColumnWidths> texts(layout.columns.size(), {0, 0});
    std::vector<size_t> growing;
    int used = 0;
    for (const ReportColumn& c : layout.columns) {
        const std::string field = c.field;
        if (field == "m19") {
            // 备注 adds nothing to used, so rest below is exactly the room it would get.
            columns.push_back({c.title, c.field, L, 0, c.group});
        } else if (field == "M16") {
            columns.push_back(FigureColumn(c.title, c.field, 36, c.group));
        } else if (IsFigure(field)) {
            growing.push_back(columns.size());
            columns.push_back(FigureColumn(c.title, c.field, leastFigure, c.group));
        } else {
            // texts is indexed by column position, so figure, day and remark columns keep {0, 0}
            // and are never chosen as givers.
            texts[columns.size()] = TextWidths(field, c.shortDate, layout.landscape);
            const ReportAlignment alignment = field == "M4" ? C : L;
            columns.push_back({c.title, c.field, alignment, texts[columns.size()].preferred, c.group});
        }
        used += columns.back().width;
    }
    int rest = bandWidth - used;
    std::vector<size_t> givers;
    // Givers go in order: 规格, then 名称, then every other text column in table order; the find keeps
    // 规格 and 名称 from being listed twice.
    for (const char* field : {"M3", "m2"})
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].field == std::string_view(field)) givers.push_back(i);
    for (size_t i = 0; i < columns.size(); ++i)
        if (texts[i].least && std::find(givers.begin(), givers.end(), i) == givers.end()) givers.push_back(i);
    for (size_t i : givers) {
        // Each giver gives only what 备注 still lacks, never going below its least: say rest is 40
        // and a fee remark needs 100; a 规格 at 60 with least 50 gives 10, then a 名称 at 72 with
        // least 60 gives 12. Once rest reaches the fee remark, every later giver gives 0.
        const int given = std::clamp(leastRemark - rest, 0, columns[i].width - texts[i].least);
        columns[i].width -= given;
        rest += given;
    }
    // Say rest is 400, a fee remark needs 120 and there are four figures: each figure gets (400 −
    // 120) / 4 = 70, capped at the widest figure less the least, and the division's remainder
    // stays with 备注.
    if (!growing.empty() && rest > leastRemark) {
        const int added =
            std::min(widestFigure - leastFigure, (rest - leastRemark) / static_cast<int>(growing.size()));
        for (size_t i : growing)
            columns[i].width += added;
    }
    return columns;
}

} // namespace

BillReportParts BuildBillReport(TComponent* owner, const std::string& name, BillReport which,
                                int& pageCount) {
    BillReportParts parts;
    const BillLayout& layout = BillLayoutOf(which);
    parts.layout = &layout;
    parts.pageCount = &pageCount;
    auto* report = new TQuickRep(owner, name);
    parts.report = report;
    report->Margins = {layout.marginTop, layout.marginBottom, layout.marginLeft, layout.marginRight};
    report->Orientation = layout.landscape ? ReportOrientation::Landscape : ReportOrientation::Portrait;
    report->ReportTitle = "租赁结算单";
    // The bill's rows come from Form11's query, so Form11 must exist before any holder builds its
    // reports.
    report->DataSet = Form11->Query1.get();
    const bool twoLineTitles = which == BillReport::Form50Rep4;
    const int headerHeight = twoLineTitles ? 2 * kTitleRowHeight : kTitleRowHeight;
    BuildRuledTable(*report, RuledColumns(layout, report->BandWidth()), headerHeight, kDetailRowHeight);
    // Only db texts whose field is a column marked shortDate get the trimming hook; the others
    // print their value whole.
    for (TQRPrintable* item : report->Detail->Items())
        if (auto* text = dynamic_cast<TQRDBText*>(item))
            for (const ReportColumn& column : layout.columns)
                if (column.shortDate && text->DataField == column.field)
                    text->OnPrint = [](const TQRDBText*, std::string& value) { value = ShortDate(value); };

    const int left = report->BandLeft(), width = report->BandWidth();
    // Texts to the right of the table end at the table's edge or at the printable edge, whichever
    // is further left.
    const int right = std::min(left + width, report->PrintableRight()); // of the texts right of the table
    const int headerTop = TQuickRep::MmToPixels(layout.marginTop);
    auto text = [&](const std::string& label, int x, int top, int w, const std::string& caption) {
        return report->AddLabel(nullptr, name + "." + label, left + x, top, w, kTextHeight, caption);
    };
    BillReportLabels& l = parts.labels;
    const BillLabelNames& names = layout.labels;
    const int border = TQuickRep::PrintableBorder();
    // The title spans the paper between the printable borders rather than the band, so it centres
    // on the page; it and the two lines below sit 78, 48 and 26 above headerTop, the top margin in
    // pixels.
    l.title = report->AddLabel(nullptr, name + "." + names.title, border, headerTop - 78,
                               report->PageWidth() - 2 * border, 22, "租赁结算单");
    l.title->Alignment = C;
    l.title->Font.size = 14;
    l.title->Font.bold = true;
    const int lineA = headerTop - 48, lineB = headerTop - 26;
    text("customerCaption", 0, lineA, 70, "客户名称：");
    l.customer = text(names.customer, 70, lineA, 250, "");
    text("contractCaption", 330, lineA, 70, "合 同 号：");
    l.contract = text("contract", 400, lineA, 140, "");
    auto* printed =
        report->Add<TQRSysData>(nullptr, name + ".printTime", right - 230, lineA, 230, kTextHeight);
    printed->Text = "打印时间：";
    printed->Alignment = R;
    text("periodCaption", 0, lineB, 70, layout.periodCaption);
    l.period = text(names.period, 70, lineB, 250, "");
    l.pageNumber = text("pageNumber", 400, lineB, 60, "第1页");
    text("pagesCaption", 460, lineB, 20, "共");
    l.pageTotal = text(names.pageTotal, 480, lineB, 30, "");
    l.pageTotal->Alignment = C;
    text("pagesUnit", 510, lineB, 20, "页");
    // Placed at right − left − 80 from the band's left, so with width 80 and right alignment it
    // ends at right.
    text("unit", right - left - 80, lineB, 80, "单位：元")->Alignment = R;
    // The heading is added without the text helper, so its x of 203 is absolute, not offset by the
    // band's left, matching the left values StraightOutHeading gives.
    if (twoLineTitles) {
        // The out group's title is the caller's, at the left position the caller gives it.
        l.outHeading =
            report->AddLabel(nullptr, name + ".QRLabel1", 203, headerTop, 110, kTitleRowHeight, "出库");
        l.outHeading->Alignment = C;
    }

    // Footer lines; their tops follow the last row of each page.
    TQRLabel* amountsCaption = text("amountsCaption", 0, 0, 70, "本期应收：");
    l.receivable = text(names.receivable, 70, 0, 380, "");
    TQRLabel* capitalsCaption = text("capitalsCaption", 460, 0, 45, "大写：");
    l.capitals = text(names.capitals, 505, 0, right - left - 505, "");
    const AmountsLine amounts(amountsCaption, l.receivable, capitalsCaption, l.capitals, right);
    l.otherReceivables = text(names.otherReceivables, 0, 0, right - left, "");
    l.arrears = text(names.arrears, 0, 0, right - left, "");
    TQRLabel* tenant = text("tenantSignature", 0, 0, 300, "承租方（盖章/签字）：");
    TQRLabel* owner17 = text("ownerSignature", width / 2, 0, 300, "出租方（盖章/签字）：");
    TQRLabel* phoneCaption = text("phoneCaption", width / 2, 0, 70, "联系电话：");
    l.phone = text(names.phone, width / 2 + 70, 0, 200, "");

    report->BeforePrint = [&pageCount](TObject*) { pageCount = 0; };
    // l is copied here after every label has been created, so the handler holds the finished
    // pointers; layout refers into the static table and stays valid.
    report->OnStartPage = [&pageCount, report, &layout, l, amountsCaption, capitalsCaption, tenant, owner17,
                           phoneCaption, amounts](TObject*) {
        ++pageCount;
        const FooterOffsets& f = layout.footer;
        // A filled other-receivables line picks index 1 of the paired offsets: for
        // TForm17::QuickRep1 the signatures sit 160 below the last row when it is empty and 180
        // when it is filled.
        const int filled = l.otherReceivables->Caption.empty() ? 0 : 1;
        footerPlacement(layout.footerRule, pageCount, report->RecordCount(),
                        {{amountsCaption, f.amounts},
                         {l.receivable, f.amounts},
                         {capitalsCaption, f.amounts},
                         {l.capitals, f.amounts},
                         {l.otherReceivables, f.firstExplanation},
                         {l.arrears, f.secondExplanation[filled]},
                         {tenant, f.signature[filled]},
                         {owner17, f.signature[filled]},
                         {phoneCaption, f.phone[filled]},
                         {l.phone, f.phone[filled]}});
        amounts.Arrange({l.otherReceivables, l.arrears, tenant, owner17, phoneCaption, l.phone}, kLineStep);
        l.pageNumber->Caption = "第" + std::to_string(pageCount) + "页";
        // The contract number is read from the current contract when the page is laid out.
        l.contract->Caption = Form15->Table1->FieldByName("M1")->AsString();
    };
    return parts;
}
