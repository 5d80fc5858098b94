// What the tests of the HTML sheet exports compare: the fixed start every sheet is written with, a data
// cell, plain or marked as text, a written file's bytes, and its cells as Gnumeric reads them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// The head and the opening of the title table, in UTF-8.
inline const std::string kSheetStart =
    "<html><head><meta http-equiv='Content-Type' content='text/html; charset=gb2312' />"
    "<style type='text/css'><!--.STYLE1 {font-size: 12px}.STYLE2 {font-size: 18px}"
    "@page{margin:.98in .2in .98in .2in;mso-header-margin:.51in;mso-footer-margin:.51in;"
    "mso-horizontal-page-align:center;}"
    "body,td,th{font-size:14px;}--></style></head><body>"
    "<table width='92%' border='0' align='center'>";

// What closes every sheet after its last table.
inline const std::string kSheetEnd = "</body></html>";

// What marks a cell as text.
inline const std::string kTextMark = " class=text sdnum=\"2052;0;@\"";

// The start of a sheet with a cell marked as text: its style block defines the text class.
inline std::string MarkedSheetStart() {
    std::string start = kSheetStart;
    start.insert(start.find("--></style>"), ".text{mso-number-format:'\\@';}");
    return start;
}

// The start of a sheet with these cells.
inline std::string SheetStartFor(const std::string& cells) {
    return cells.find(kTextMark) == std::string::npos ? kSheetStart : MarkedSheetStart();
}

// A data cell as the writer aligns it.
inline std::string Cell(const char* align, const std::string& text) {
    return std::string("<td align='") + align + "' valign='bottom'>" + text + "</td>";
}

// A data cell marked as text.
inline std::string TextCell(const char* align, const std::string& text) {
    return std::string("<td align='") + align + "' valign='bottom'" + kTextMark + ">" + text + "</td>";
}

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

using SheetRows = std::vector<std::vector<std::string>>;

// The rows of a CSV text, each as its cells.
inline SheetRows CsvRows(const std::string& csv) {
    SheetRows rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    for (size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            if (c != '"')
                cell += c;
            else if (i + 1 < csv.size() && csv[i + 1] == '"')
                cell += csv[++i];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',' || c == '\n') {
            row.push_back(cell);
            cell.clear();
            if (c == '\n') rows.push_back(std::move(row)), row.clear();
        } else if (c != '\r') {
            cell += c;
        }
    }
    return rows;
}

// The cells of a sheet file as Gnumeric reads it: converted by its ssconvert to CSV beside the file, in a
// home folder of its own there. nullopt when Gnumeric is not installed.
inline std::optional<SheetRows> GnumericCells(const std::filesystem::path& sheet) {
    if (std::system("command -v ssconvert >/dev/null 2>&1") != 0) return std::nullopt;
    const std::filesystem::path folder = sheet.parent_path(), csv = folder / "gnumeric.csv";
    const std::string command =
        "HOME='" + (folder / "gnumeric-home").string() +
        "' LC_ALL=C.UTF-8 GSETTINGS_BACKEND=memory ssconvert --export-type=Gnumeric_stf:stf_csv '" +
        sheet.string() + "' '" + csv.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return SheetRows{};
    return CsvRows(FileBytes(csv));
}
