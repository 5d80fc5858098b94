// What the tests of the HTML sheet exports compare: the fixed start every sheet is written with, a data
// cell, plain or marked as text, and a written file's bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
