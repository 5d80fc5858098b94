// Draws the report pages of the page model on a Qt printer: the page set-up taken from the layout, a
// painter scaled from layout pixels, 宋体 drawn with an installed CJK serif font.
#pragma once

struct ReportDocument;
class QPainter;
class QPrinter;
class QSizeF;
struct ReportPage;
class QWidget;

// Sets the printer's paper, orientation and job name from the document (the whole sheet is the page).
void SetUpPrinter(QPrinter& printer, const ReportDocument& document);
// Paints one page scaled to a target of the given size in device pixels (a sheet, an image).
void PaintReportPage(QPainter& painter, const ReportPage& page, const QSizeF& target);
// Paints every page; false when the printer cannot be opened (nothing is printed then).
bool PaintReport(QPrinter& printer, const ReportDocument& document);
// The preview window, until the person closes it; printing from it prints the same pages.
void RunReportPreview(QPrinter& printer, const ReportDocument& document, QWidget* parent);
