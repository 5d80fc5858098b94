// Painting the page model.
#include "platform/qt/report_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QAction>
#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "platform/qt/pdf_file.h"
#include "platform/qt/qt_convert.h"
#include "platform/report/page_model.h"

QString ReportFontFamily(const std::string& name) {
    // The layouts' 宋体 is a Song face with half-width Latin letters; AR PL UMing CN (fonts-arphic-uming) is
    // one whose TrueType outlines keep every character, digits and Latin letters too, in a PDF's text.
    if (name == "宋体") return QStringLiteral("AR PL UMing CN");
    return QString::fromStdString(name);
}

namespace {
constexpr double kLayoutDpi = 96.0;

QFont MakeFont(const ReportFont& font, const QPaintDevice& device) {
    QFont result(ReportFontFamily(font.name));
    // Points on the page: layout pixels are scaled to the device by the painter, so the size is given
    // in layout terms relative to the device's own resolution.
    result.setPointSizeF(font.size * kLayoutDpi / device.logicalDpiY());
    result.setBold(font.bold);
    result.setUnderline(font.underline);
    return result;
}

int Flags(ReportAlignment alignment) {
    switch (alignment) {
    case ReportAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ReportAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case ReportAlignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// A text wider than its box shows its characters from the box's left edge up to the last whole one that
// fits: the box is clipped at that character's end, never through the next. The whole text stays in a
// PDF's text layer.
void DrawText(QPainter& painter, const ReportText& text) {
    const QString whole = QStr(text.text);
    const QRectF box(text.left, text.top, text.width, text.height);
    const double shown = ShownWidth(whole, QFontMetricsF(painter.font(), painter.device()), box.width());
    if (shown < 0) {
        painter.drawText(box, Flags(text.alignment) | Qt::TextSingleLine, whole);
        return;
    }
    painter.save();
    painter.setClipRect(QRectF(box.left(), box.top(), shown, box.height()), Qt::IntersectClip);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, whole);
    painter.restore();
}

} // namespace

double ShownWidth(const QString& text, const QFontMetricsF& metrics, double width) {
    if (metrics.horizontalAdvance(text) <= width) return -1;
    double shown = 0;
    for (qsizetype end = 1; end <= text.size(); ++end) {
        if (end < text.size() && text.at(end).isLowSurrogate()) continue;
        const double advance = metrics.horizontalAdvance(text.left(end));
        if (advance > width) break;
        shown = advance;
    }
    return shown;
}

void PaintReportPage(QPainter& painter, const ReportPage& page, const QSizeF& target) {
    painter.save();
    painter.scale(target.width() / page.width, target.height() / page.height);
    QPen pen(Qt::black);
    pen.setWidthF(1.0);
    painter.setPen(pen);
    for (const ReportLine& line : page.lines)
        painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
    for (const ReportText& text : page.texts) {
        painter.setFont(MakeFont(text.font, *painter.device()));
        DrawText(painter, text);
    }
    painter.restore();
}

void SetUpPrinter(QPrinter& printer, const ReportDocument& document) {
    printer.setFullPage(true);
    printer.setDocName(QStr(document.title));
    printer.setPageSize(QPageSize(document.paper == ReportPaper::A4 ? QPageSize::A4 : QPageSize::JisB5));
    printer.setPageOrientation(document.orientation == ReportOrientation::Landscape ? QPageLayout::Landscape
                                                                                    : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// A preview paints into pictures of its own, never into the printer's file.
static bool PaintsAPreview(QPrinter& printer) {
    return printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Picture;
}

static bool PaintPages(QPrinter& printer, const ReportDocument& document) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    bool painted = true;
    for (size_t i = 0; i < document.pages.size() && painted; ++i) {
        const ReportPage& page = document.pages[i];
        if (i > 0) painted = printer.newPage();
        PaintReportPage(painter, page, printer.pageLayout().fullRectPixels(printer.resolution()).size());
    }
    return painter.end() && painted && printer.printerState() != QPrinter::Error;
}

bool PaintReport(QPrinter& printer, const ReportDocument& document) {
    if (PaintsAPreview(printer) || printer.outputFormat() != QPrinter::PdfFormat)
        return PaintPages(printer, document);
    return PrintPdfFile(printer, [&printer, &document] { return PaintPages(printer, document); });
}

namespace {
// Printing to a PDF file from the preview asks where first, as every print to a file does.
void AskBeforePrintingToFile(QPrintPreviewDialog& dialog, QPrinter& printer, const PdfFileQuestion& askFile) {
    auto* pages = dialog.findChild<QPrintPreviewWidget*>();
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text() != print || !pages) continue;
        action->disconnect(&dialog);
        QObject::connect(action, &QAction::triggered, &dialog, [&dialog, &printer, pages, askFile] {
            if (!askFile(printer, &dialog)) return;
            pages->print();
            dialog.accept();
        });
    }
}
} // namespace

PreviewOutcome RunReportPreview(QPrinter& printer, const ReportDocument& document, QWidget* parent,
                                const PdfFileQuestion& askFile) {
    SetUpPrinter(printer, document);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QString::fromUtf8("打印预览"));
    bool failed = false;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&document, &failed](QPrinter* target) {
        if (!PaintReport(*target, document) && !PaintsAPreview(*target)) failed = true;
    });
    if (printer.outputFormat() == QPrinter::PdfFormat) AskBeforePrintingToFile(dialog, printer, askFile);
    // The dialog is accepted only by printing from it.
    const bool printed = dialog.exec() == QDialog::Accepted;
    if (failed) return PreviewOutcome::PrintFailed;
    return printed ? PreviewOutcome::Printed : PreviewOutcome::Closed;
}
