// The HTML sheet that spreadsheet programs open as a workbook: one file without line breaks, declared
// gb2312, a title table, a bordered data table over a data set and an optional footer table. Every
// exporting window describes its copy in an HtmlSheetLayout; the frame, escaping, encoding, text marking
// and the walk over the rows are this one writer's, the choice of the file is exportToChosenFile's.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TDataSet;

// How a data cell is aligned: by whether its text reads as a floating-point number, or fixed by its column.
enum class SheetAlign { ByNumber, Left, Right, Center };

// What a column's cells hold. A text that a spreadsheet program would take for a formula or a number is
// marked as text, so that it shows as the program showed it; numbers are left to be read as numbers.
enum class SheetContent { Texts, Numbers };

struct SheetColumn {
    std::string heading;
    int width; // 0: the heading cell carries no width
    SheetAlign align;
    SheetContent content;
};

struct HtmlSheetLayout {
    std::string dialogTitle; // empty: the dialog's own
    std::string filter = "Excel文件|*.xls";
    // Rows of the title table, markup with escaped values; the writer closes the table after them.
    std::vector<std::string> headingRows;
    std::vector<SheetColumn> columns;
    // Rows of the footer table; none: the sheet ends right after the data table.
    std::vector<std::string> footerRows;
    bool openAfterwards = false; // hands the written file to the desktop
    std::string* keptFileName = nullptr; // as ExportFileDialog
};

// The value as markup text: & < > " ' become entities.
std::string HtmlEscape(const std::string& text);

// "<tr><td colspan=N" + attributes + ">" + text + "</td></tr>", the text escaped and marked as a text cell
// where a spreadsheet program would read it otherwise.
std::string SheetTitleRow(int span, const std::string& attributes, const std::string& text);
// The footer of the signed notes: the two parties' signature captions and the company's phone.
std::vector<std::string> SignatureAndPhoneRows(int span, const std::string& phone);

// The cell texts of the data set's current record, in the order of the layout's columns; none: the
// record is not written.
using SheetRowTexts = std::function<std::vector<std::string>(TDataSet& source)>;

// Asks for the file (extension ".xls") as exportToChosenFile does, then writes the sheet, walking the
// source from its first record to its end as a user's moves would. True when written.
bool htmlSheetExport(const HtmlSheetLayout& layout, TDataSet& source, const SheetRowTexts& rowTexts);
