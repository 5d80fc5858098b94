// Measures of printed pages: a text's width as the Song face draws it and the words of a printed PDF with
// their places; the rows a report under test prints.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <regex>
#include <string>
#include <vector>

#include "app/qt_shots.h"
#include "platform/db/table.h"
#include "platform/qt/report_painter.h"
#include "platform/report/page_model.h"

// The width of a printed text as the Song face draws it, in layout pixels.
inline double DrawnWidth(const ReportText& text) {
    QImage layoutPixels(1, 1, QImage::Format_RGB32);
    layoutPixels.setDotsPerMeterX(3780); // 96 per inch
    layoutPixels.setDotsPerMeterY(3780);
    QFont font(ReportFontFamily(text.font.name));
    font.setPointSizeF(text.font.size);
    return QFontMetricsF(font, &layoutPixels).horizontalAdvance(QString::fromStdString(text.text));
}

// A word of a PDF page as pdftotext -bbox finds it, in points from the page's top-left corner.
struct PdfWord {
    std::string text;
    double left, top, right, bottom;
};

inline std::vector<PdfWord> PdfWords(const std::string& file) {
    std::vector<PdfWord> words;
    const std::string html = PdfText(file, "-bbox");
    const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back(
            {(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return words;
}

// The word of the PDF that stands in the cell, whole and between its edges.
inline bool StandsInCell(const std::vector<PdfWord>& words, const ReportText& cell) {
    constexpr double kPoints = 72.0 / 96, kSlack = 0.5;
    for (const PdfWord& w : words)
        if (w.text == cell.text && w.left >= cell.left * kPoints - kSlack &&
            w.right <= (cell.left + cell.width) * kPoints + kSlack && w.top >= cell.top * kPoints - kSlack &&
            w.bottom <= (cell.top + cell.height) * kPoints + kSlack)
            return true;
    return false;
}

// The rows a report prints in a test: a table of the file, emptied and bound to the report for the scope's
// time; without a file the report's own table, opened.
class ReportRows {
public:
    ReportRows(TQuickRep* report, const char* file) : report_(report), bound_(report->DataSet) {
        rows_ = dynamic_cast<TTable*>(report->DataSet);
        if (file) {
            table_.SetTableName(file);
            table_.Open();
            table_.EmptyTable();
            report->DataSet = rows_ = &table_;
        }
        if (rows_ && !rows_->Active()) rows_->Open();
    }
    ~ReportRows() { report_->DataSet = bound_; }
    ReportRows(const ReportRows&) = delete;
    ReportRows& operator=(const ReportRows&) = delete;
    TTable* Table() const { return rows_; }

private:
    TQuickRep* report_;
    TDataSet* bound_;
    TTable table_;
    TTable* rows_ = nullptr;
};
