// The choice of 打印机设置 and of a preview's print dialog: a printer or a PDF file with copies, duplex and
// colour, kept as settings for the run. Every print and preview makes its own printer from it, so a failed
// print leaves nothing half open behind.
#pragma once

#include <QPrinter>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

struct PrinterChoice {
    QString printerName; // empty: the system's default printer
    QString pdfFile;     // not empty: print to this PDF file instead of a printer
    int copies = 1;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::ColorMode colorMode = QPrinter::Color;
};

// The system's printers, the default first.
using PrinterList = std::function<QStringList()>;
QStringList SystemPrinters();

// Points the printer at the choice; the choice a print dialog left on the printer.
void ApplyChoice(QPrinter& printer, const PrinterChoice& choice);
PrinterChoice ChoiceOf(const QPrinter& printer);

// The PDF file a print proposes: named by what it prints (the contract or document number and the title),
// in the folder of the file printed to last.
QString ProposedPdfFile(const QString& lastFile, const std::string& subject, const std::string& title);

// Throws EPrinter, with what the user can do, when the choice names no printer of the list and no file.
void CheckChoice(const PrinterChoice& choice, const QStringList& printers);
// The text of a print that failed on this printer.
std::string PrintFailure(const QPrinter& printer);
