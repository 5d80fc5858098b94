// Draws the report pages of the page model on a Qt printer: the page set-up taken from the layout, a
// painter scaled from layout pixels, 宋体 drawn with an installed Song face whose PDF text reads back whole.
#pragma once

#include <QString>
#include <functional>
#include <string>

struct ReportDocument;
class QFontMetricsF;
class QPainter;
class QPrinter;
class QSizeF;
struct ReportPage;
class QWidget;

// How much of a text its box shows, in the box's units: -1 when the whole text fits, else the width of its
// characters up to the last whole one that fits (0 when not even the first does).
double ShownWidth(const QString& text, const QFontMetricsF& metrics, double width);
// The installed face that draws a layout's font.
QString ReportFontFamily(const std::string& name);
// Sets the printer's paper, orientation and job name from the document (the whole sheet is the page).
void SetUpPrinter(QPrinter& printer, const ReportDocument& document);
// Paints one page scaled to a target of the given size in device pixels (a sheet, an image).
void PaintReportPage(QPainter& painter, const ReportPage& page, const QSizeF& target);
// Paints every page; false when the printer cannot be opened, cannot finish or ends in its error state.
// A print to a PDF file goes through PrintPdfFile: the file is whole, or it is left as it was.
bool PaintReport(QPrinter& printer, const ReportDocument& document);
// The preview window, until the person closes it; printing from it prints the same pages. With the printer
// on a PDF file, its 打印 asks where through `askFile` (given the preview as the window it belongs to) and
// prints nothing when that returns false; on a printer it opens the print dialog.
enum class PreviewOutcome { Closed, Printed, PrintFailed };
using PdfFileQuestion = std::function<bool(QPrinter& printer, QWidget* preview)>;
PreviewOutcome RunReportPreview(QPrinter& printer, const ReportDocument& document, QWidget* parent,
                                const PdfFileQuestion& askFile);
