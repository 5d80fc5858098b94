// What laying out a report produces: pages of positioned texts and ruled lines, in layout pixels (96 per
// inch, from the page's top-left corner). Plain data, so the window layer's backends can preview, print
// and record it without knowing the report objects.
#pragma once

#include <string>
#include <vector>

enum class ReportPaper { A4, B5 };
enum class ReportOrientation { Portrait, Landscape };
enum class ReportAlignment { Left, Right, Center };

struct ReportFont {
    std::string name = "宋体";
    int size = 10; // points
    bool bold = false;
    bool underline = false;
    bool operator==(const ReportFont&) const = default;
};

struct ReportText {
    std::string name; // the control that printed it
    std::string text;
    int left = 0, top = 0, width = 0, height = 0;
    ReportFont font;
    ReportAlignment alignment = ReportAlignment::Left;
    bool figure = false; // a number
    bool operator==(const ReportText&) const = default;
};

struct ReportLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const ReportLine&) const = default;
};

struct ReportPage {
    int width = 0, height = 0;
    ReportOrientation orientation = ReportOrientation::Portrait;
    std::vector<ReportText> texts;
    std::vector<ReportLine> lines;
    bool operator==(const ReportPage&) const = default;
};

struct ReportDocument {
    std::string title;   // the print job's name
    std::string subject; // the contract or document number printed; with the title it names a PDF file
    ReportPaper paper = ReportPaper::A4;
    ReportOrientation orientation = ReportOrientation::Portrait;
    std::vector<ReportPage> pages;
    bool operator==(const ReportDocument&) const = default;
};
