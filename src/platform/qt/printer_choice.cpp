// The printer choice.
#include "platform/qt/printer_choice.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QRegularExpression>

#include "platform/qt/qt_convert.h"
#include "platform/vcl/printer_error.h"

// removeAll counts the removals, so the default moves to the front only when it is in the list.
// For example, [A, B, C] with default B gives [B, A, C]; when the default is not in the list, the
// order stays as it was.
QStringList SystemPrinters() {
    QStringList printers = QPrinterInfo::availablePrinterNames();
    const QString fallback = QPrinterInfo::defaultPrinterName();
    if (printers.removeAll(fallback) > 0) printers.prepend(fallback);
    return printers;
}

void ApplyChoice(QPrinter& printer, const PrinterChoice& choice) {
    // A PDF file wins over any printer name. An empty printer name leaves the printer at the
    // system default.
    if (!choice.pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.pdfFile);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        if (!choice.printerName.isEmpty()) printer.setPrinterName(choice.printerName);
    }
    printer.setCopyCount(choice.copies);
    printer.setDuplex(choice.duplex);
    printer.setColorMode(choice.colorMode);
}

// Fills only one of pdfFile and printerName, according to the output format, so ApplyChoice then
// restores the same target.
PrinterChoice ChoiceOf(const QPrinter& printer) {
    PrinterChoice choice;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.pdfFile = printer.outputFileName();
    else
        choice.printerName = printer.printerName();
    choice.copies = printer.copyCount();
    choice.duplex = printer.duplex();
    choice.colorMode = printer.colorMode();
    return choice;
}

QString ProposedPdfFile(const QString& lastFile, const std::string& subject, const std::string& title) {
    // A space joins the two parts only when both are present. For example, "HT001" and "合同" give
    // "HT001 合同", and when one part is empty the other stands alone.
    std::string name = subject.empty() || title.empty() ? subject + title : subject + " " + title;
    QString file = QStr(name).trimmed();
    // A contract number may hold what a file name cannot.
    static const QRegularExpression kNotInNames(R"([/\\:*?"<>|])");
    file.replace(kNotInNames, "_");
    if (file.isEmpty()) file = QString::fromUtf8("打印");
    return QFileInfo(lastFile).absoluteDir().filePath(file + ".pdf");
}

void CheckChoice(const PrinterChoice& choice, const QStringList& printers) {
    // A PDF choice always passes. An empty name passes while the list has any printer, because the
    // system default is then used.
    if (!choice.pdfFile.isEmpty()) return;
    if (choice.printerName.isEmpty() && printers.isEmpty())
        throw EPrinter("没有可用的打印机，请先在“打印机设置”中选择打印机或“打印到文件(PDF)”！");
    if (!choice.printerName.isEmpty() && !printers.contains(choice.printerName))
        throw EPrinter("打印失败，请检查打印机后重新打印！");
}

std::string PrintFailure(const QPrinter& printer) {
    // For a PDF, the message names the file, so the user knows which location could not be
    // written.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return "无法写入文件“" + StdStr(printer.outputFileName()) + "”，请重新打印并另选保存位置！";
    return "打印失败，请检查打印机后重新打印！";
}
