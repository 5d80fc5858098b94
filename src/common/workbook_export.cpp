// workbookExport on libxlsxwriter: the template's set-up, the cells and the borders of the records.
#include "common/workbook_export.h"

#include <xlsxwriter.h>

#include <cmath>

#include "common/export_file.h"
#include "common/whole_workbook.h"
#include "platform/db/dataset.h"
#include "platform/sys/numbers.h"

namespace {

// Rows 1 to 3 hold the title and captions, and records begin on row 5.
constexpr int kHeadingRow = 4;
// Paper index 9 is A4 in the library's paper numbering.
constexpr int kA4 = 9;

// Each record cell draws its left and bottom lines, and the last column also draws its right line.
// Together with the boxed headings this closes the grid.
lxw_format* Bordered(lxw_workbook* book, const std::string& numberFormat, bool right) {
    lxw_format* format = workbook_add_format(book);
    format_set_left(format, LXW_BORDER_THIN);
    format_set_bottom(format, LXW_BORDER_THIN);
    if (right) format_set_right(format, LXW_BORDER_THIN);
    if (!numberFormat.empty()) format_set_num_format(format, numberFormat.c_str());
    return format;
}

// Rows and columns are counted from 1 here and from 0 in the library.
void WriteText(lxw_worksheet* sheet, int row, int column, const std::string& text, lxw_format* format) {
    // Row 4 here is library row 3.
    worksheet_write_string(sheet, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1),
                           text.c_str(), format);
}

void WriteCell(lxw_worksheet* sheet, int row, int column, const std::string& text, bool numeric,
               lxw_format* format) {
    double number = 0;
    // This applies only to columns with a number format. A text that fails to parse or is not
    // finite, such as an empty one, is written as text.
    if (numeric && TryStrToFloat(text, number) && std::isfinite(number))
        worksheet_write_number(sheet, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1),
                               number, format);
    else
        WriteText(sheet, row, column, text, format);
}

class Workbook {
public:
    // workbook_new returns null when the workbook cannot be created, and Write then reports
    // failure.
    Workbook(const std::string& path, const WorkbookLayout& layout)
        : book_(workbook_new(path.c_str())), layout_(layout) {}
    // A run that failed half-way writes nothing.
    ~Workbook() {
        // workbook_close already frees the workbook whether or not it succeeds, so freeing is
        // limited to a workbook that was never closed.
        if (book_ && !closed_) lxw_workbook_free(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    bool Write(TDataSet& source, const WorkbookRowTexts& rowTexts) {
        if (!book_) return false;
        // A single sheet with the library's default name.
        sheet_ = workbook_add_worksheet(book_, nullptr);
        SetUpPage();
        WriteTemplate();
        const int last = WriteRecords(source, rowTexts);
        // Footer rows are relative to the last record: a footer at row 2 after a last record on
        // row 12 lands on row 14.
        for (const WorkbookCell& cell : layout_.footerCells)
            WriteText(sheet_, last + cell.row, cell.column, cell.text, nullptr);
        // This is set before the call because workbook_close frees the book even when it fails.
        closed_ = true;
        return workbook_close(book_) == LXW_NO_ERROR;
    }

private:
    void SetUpPage() {
        worksheet_set_paper(sheet_, kA4);
        if (layout_.landscape) worksheet_set_landscape(sheet_);
        worksheet_set_margins(sheet_, layout_.leftMargin, layout_.rightMargin, layout_.topMargin,
                              layout_.bottomMargin);
        // Zero-based rows 0 to 3 are rows 1 to 4, repeated on every printed page.
        worksheet_repeat_rows(sheet_, 0, kHeadingRow - 1);
        // One page wide, with a height of 0 meaning any number of pages.
        worksheet_fit_to_pages(sheet_, 1, 0);
    }

    void WriteTemplate() {
        lxw_format* title = workbook_add_format(book_);
        format_set_bold(title);
        format_set_font_size(title, 16);
        format_set_align(title, LXW_ALIGN_CENTER);
        // The headings are boxed: their bottom line is the line above the first record.
        lxw_format* heading = workbook_add_format(book_);
        format_set_border(heading, LXW_BORDER_THIN);
        format_set_bold(heading);
        format_set_align(heading, LXW_ALIGN_CENTER);

        const int count = static_cast<int>(layout_.columns.size());
        for (int i = 0; i < count; ++i) {
            const auto at = static_cast<lxw_col_t>(i);
            worksheet_set_column(sheet_, at, at, layout_.columns[i].width, nullptr);
            WriteText(sheet_, kHeadingRow, i + 1, layout_.columns[i].heading, heading);
        }
        for (const WorkbookCell& cell : layout_.captions)
            WriteText(sheet_, cell.row, cell.column, cell.text, nullptr);
        for (const WorkbookCell& cell : layout_.headingCells) {
            // Only the cell at row 1, column 1 is the title. It is merged across every column when
            // there is more than one.
            const bool isTitle = cell.row == 1 && cell.column == 1;
            if (isTitle && count > 1)
                worksheet_merge_range(sheet_, 0, 0, 0, static_cast<lxw_col_t>(count - 1), cell.text.c_str(),
                                      title);
            else
                WriteText(sheet_, cell.row, cell.column, cell.text, isTitle ? title : nullptr);
        }
    }

    // The row of the last record written, the heading row when there is none.
    int WriteRecords(TDataSet& source, const WorkbookRowTexts& rowTexts) {
        // Formats belong to the workbook, so they are made once per column and not once per cell.
        std::vector<lxw_format*> inner, last;
        for (const WorkbookColumn& column : layout_.columns) {
            inner.push_back(Bordered(book_, column.numberFormat, false));
            last.push_back(Bordered(book_, column.numberFormat, true));
        }
        int row = kHeadingRow;
        for (source.First(); !source.Eof(); source.Next()) {
            const std::vector<std::string> texts = rowTexts(source);
            // Extra texts are dropped, and a record with fewer texts leaves the later columns
            // blank. Three texts under five columns put the right border on column 3.
            const size_t n = std::min(texts.size(), layout_.columns.size());
            ++row;
            for (size_t i = 0; i < n; ++i)
                WriteCell(sheet_, row, static_cast<int>(i) + 1, texts[i],
                          !layout_.columns[i].numberFormat.empty(), i + 1 == n ? last[i] : inner[i]);
        }
        // With no records this is row 4, so footers count from the heading row.
        return row;
    }

    lxw_workbook* book_;
    lxw_worksheet* sheet_ = nullptr;
    const WorkbookLayout& layout_;
    bool closed_ = false;
};

} // namespace

bool workbookExport(const WorkbookLayout& layout, TDataSet& source, const WorkbookRowTexts& rowTexts) {
    const ExportFileDialog dialog{"", "Excel 工作簿 (*.xlsx)|*.xlsx", "xlsx"};
    // The Workbook temporary lives until Write returns. WholeWorkbook is handed over as the check
    // of the written workbook.
    return exportToChosenFile(
        dialog, true, [&](const std::string& path) { return Workbook(path, layout).Write(source, rowTexts); },
        WholeWorkbook);
}
