// The report engine: pages laid out from the bands, the page items and the rows of the data set.
#include "platform/report/quick_report.h"

#include <cmath>

#include "platform/db/dataset.h"
#include "platform/report/text_fit.h"
#include "platform/vcl/backend.h"

// The item takes a copy of the report's Font as it is now, so changing the report's Font later
// only affects items created after that. The item joins its band's list, or the page list when
// band is null, and each list is placed in the order its items were created.
TQRPrintable::TQRPrintable(TQuickRep* report, TQRBand* band, const std::string& name)
    : TComponent(report), Font(report->Font), report_(report) {
    Name = name;
    if (band)
        band->items_.push_back(this);
    else
        report->pageItems_.push_back(this);
}

void TQRPrintable::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

// The text's box is the item's bounds shifted by the band origin. FitText may then shrink the font
// or switch the alignment to Left, so the page can differ from the item's own properties.
void TQRPrintable::Place(ReportPage& page, int dx, int dy) const {
    ReportText& text = page.texts.emplace_back(
        ReportText{Name, PrintedText(), Left + dx, Top + dy, Width, Height, Font, Alignment, Figure});
    FitText(text);
}

std::string TQRDBText::PrintedText() const {
    // An inactive or missing data set gives an empty value. OnPrint still sees that empty text and
    // may replace it.
    TDataSet* data = DataSet ? DataSet : Report()->DataSet;
    std::string value;
    if (data && data->Active()) value = data->FieldByName(DataField)->DisplayText();
    if (OnPrint) OnPrint(this, value);
    return value;
}

std::string TQRSysData::PrintedText() const {
    // RunTime is set once at the start of Layout, so every date and time on every page of a run
    // shows the same moment.
    TDateTime at = Report()->RunTime();
    switch (Data) {
    case qrsDate:
        return Text + DateToStr(at);
    case qrsTime:
        return Text + TimeToStr(at);
    case qrsDateTime:
        return Text + DateToStr(at) + " " + TimeToStr(at);
    }
    // Any Data value outside the three cases prints just the fixed text.
    return Text;
}

void TQRLine::Place(ReportPage& page, int dx, int dy) const {
    // A vertical line ignores Width and a horizontal one ignores Height, so a rule only needs its
    // length in one dimension.
    int x = Left + dx, y = Top + dy;
    if (Vertical)
        page.lines.push_back({x, y, x, y + Height});
    else
        page.lines.push_back({x, y, x + Width, y});
}

TQRBand::TQRBand(TQuickRep* report, TQRBandType type, const std::string& name, int height)
    : TComponent(report), BandType(type), Height(height) {
    Name = name;
}

TQuickRep::TQuickRep(TComponent* owner, const std::string& name) : TComponent(owner) {
    Name = name;
}

TQRBand* TQuickRep::AddBand(TQRBandType type, int height) {
    // Any type other than rbDetail becomes the column header. A second call for the same type
    // replaces the pointer Layout reads.
    auto* band = new TQRBand(this, type, type == rbDetail ? "DetailBand" : "ColumnHeaderBand", height);
    (type == rbDetail ? Detail : ColumnHeader) = band;
    return band;
}

TQRLabel* TQuickRep::AddLabel(TQRBand* band, const std::string& name, int left, int top, int width,
                              int height, const std::string& caption) {
    auto* label = Add<TQRLabel>(band, name, left, top, width, height);
    label->Caption = caption;
    return label;
}

int TQuickRep::MmToPixels(double mm) {
    // 96 pixels per inch over 25.4 mm, rounded to the nearest pixel: A4 is 210 × 297 mm, which
    // gives 793.7 and 1122.5, so 794 × 1123 pixels.
    return static_cast<int>(std::lround(mm * 96.0 / 25.4));
}

void TQuickRep::PagePixels(ReportPaper paper, ReportOrientation orientation, int& width, int& height) {
    // A4 210 × 297 mm, B5 (JIS) 182 × 257 mm.
    width = MmToPixels(paper == ReportPaper::A4 ? 210 : 182);
    height = MmToPixels(paper == ReportPaper::A4 ? 297 : 257);
    if (orientation == ReportOrientation::Landscape) std::swap(width, height);
}

int TQuickRep::PageWidth() const {
    int width = 0, height = 0;
    PagePixels(PaperSize, Orientation, width, height);
    return width;
}

int TQuickRep::PrintableBottom() const {
    int width = 0, height = 0;
    PagePixels(PaperSize, Orientation, width, height);
    return height - PrintableBorder();
}

int TQuickRep::RecordCount() const {
    return DataSet && DataSet->Active() ? DataSet->RecordCount() : 0;
}

void TQuickRep::PlaceBand(const TQRBand& band, ReportPage& page, int top) const {
    // The band's left edge is the left margin. A Width of 0 means the full width between the
    // margins.
    int left = BandLeft(), width = band.Width ? band.Width : BandWidth();
    if (band.FrameTop) page.lines.push_back({left, top, left + width, top});
    if (band.FrameBottom) page.lines.push_back({left, top + band.Height, left + width, top + band.Height});
    for (const TQRPrintable* item : band.Items())
        item->Place(page, left, top);
}

namespace {
// Fields read the row being laid out, as they read a grid's paint row; the cursor never moves.
class PaintRowScope {
public:
    explicit PaintRowScope(TDataSet* data) : data_(data) {}
    ~PaintRowScope() {
        if (data_) data_->SetPaintRow(-1);
    }
    void Set(int row) {
        if (data_) data_->SetPaintRow(row);
    }

private:
    TDataSet* data_;
};
} // namespace

ReportDocument TQuickRep::Layout() {
    // BeforePrint runs before RunTime is read and before the title, subject and paper are copied,
    // so a handler can still change them for this run.
    if (BeforePrint) BeforePrint(this);
    runTime_ = Now();
    ReportDocument document;
    document.title = ReportTitle;
    document.subject = Subject;
    document.paper = PaperSize;
    document.orientation = Orientation;

    // An inactive data set counts as no rows. The row count comes from DisplayCount, not from
    // RecordCount.
    TDataSet* data = DataSet && DataSet->Active() ? DataSet : nullptr;
    const int rows = data ? data->DisplayCount() : 0;
    // With no rows and PrintIfEmpty false, the document has no pages, so Preview and Print do
    // nothing. With PrintIfEmpty true, the do-while still lays out one page of page items and the
    // header.
    if (rows == 0 && !PrintIfEmpty) return document;

    int width = 0, height = 0;
    PagePixels(PaperSize, Orientation, width, height);
    const int bottom = height - MmToPixels(Margins.Bottom);
    // The scope resets the paint row to -1 when Layout leaves, including when the throw below ends
    // it.
    PaintRowScope paintRow(data);
    int row = 0;
    do {
        ReportPage& page = document.pages.emplace_back();
        page.width = width;
        page.height = height;
        page.orientation = Orientation;
        // OnStartPage fires before any item of the new page is placed, so it can change what they
        // print.
        if (OnStartPage) OnStartPage(this);
        for (const TQRPrintable* item : pageItems_)
            item->Place(page, 0, 0);
        int y = MmToPixels(Margins.Top);
        if (ColumnHeader) {
            PlaceBand(*ColumnHeader, page, y);
            y += ColumnHeader->Height;
        }
        const int firstRow = row;
        // A row fits only if its whole band ends on or above the bottom margin. For example, an A4
        // portrait page with 10 mm margins has y starting at 38 and bottom at 1085. A 30-pixel
        // header puts y at 68, and 20-pixel rows then give (1085 − 68) / 20 = 50 rows a page.
        while (Detail && row < rows && y + Detail->Height <= bottom) {
            paintRow.Set(row++);
            PlaceBand(*Detail, page, y);
            y += Detail->Height;
        }
        // If not one row fits on a fresh page, every further page would stay empty, so Layout
        // throws instead of looping.
        if (row == firstRow && row < rows) throw Exception("The detail band does not fit on the page");
    } while (row < rows);
    return document;
}

void TQuickRep::Preview() {
    // A document with no pages never reaches the backend.
    ReportDocument document = Layout();
    if (!document.pages.empty()) GetBackend().PreviewReport(document);
}

void TQuickRep::Print() {
    ReportDocument document = Layout();
    if (!document.pages.empty()) GetBackend().PrintReport(document);
}
