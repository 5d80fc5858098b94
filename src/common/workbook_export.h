// The .xlsx workbook an exporting window writes: one sheet laid out as its template (captions, column
// headings in row 4 with widths and number formats, A4 set-up with rows 1 to 4 on every page), the
// window's heading cells in rows 1 to 3, one row a record from row 5 with thin borders, and footer cells
// below the last record. Texts go in as strings, never as formulas.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TDataSet;

struct WorkbookCell {
    int row;    // from 1
    int column; // from 1
    std::string text;
};

struct WorkbookColumn {
    std::string heading;
    double width; // in characters
    // Empty: a text column. Otherwise a text that reads as a number goes in as a number in this format.
    std::string numberFormat;
};

struct WorkbookLayout {
    // The template.
    std::vector<WorkbookCell> captions; // beside the written heading cells
    std::vector<WorkbookColumn> columns;
    bool landscape = false;
    double leftMargin = 0.4, rightMargin = 0.4, topMargin = 0.6, bottomMargin = 0.6; // inches
    // The window's cells: the title (1, 1) spans every column.
    std::vector<WorkbookCell> headingCells;
    // Row counted from the last record's row (4 without records).
    std::vector<WorkbookCell> footerCells;
};

// The cell texts of the data set's current record, in the order of the layout's columns.
using WorkbookRowTexts = std::function<std::vector<std::string>(TDataSet& source)>;

// Asks for the file ("R001", .xlsx) as exportToChosenFile does, writes the workbook walking the source
// from its first record to its end, and opens it. True when written.
bool workbookExport(const WorkbookLayout& layout, TDataSet& source, const WorkbookRowTexts& rowTexts);
