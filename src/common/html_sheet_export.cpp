// htmlSheetExport: the GBK markup of the sheet, written to the file the user chose.
#include "common/html_sheet_export.h"

#include <algorithm>
#include <fstream>

#include "common/export_file.h"
#include "platform/db/dataset.h"
#include "platform/sys/numbers.h"
#include "platform/sys/text.h"

namespace {

const char* const kHead =
    "<head><meta http-equiv='Content-Type' content='text/html; charset=gb2312' />"
    "<style type='text/css'><!--.STYLE1 {font-size: 12px}.STYLE2 {font-size: 18px}"
    "@page{margin:.98in .2in .98in .2in;mso-header-margin:.51in;mso-footer-margin:.51in;"
    "mso-horizontal-page-align:center;}"
    "body,td,th{font-size:14px;}--></style></head><body>";
const char* const kPlainTable = "<table width='92%' border='0' align='center'>";
const char* const kDataTable = "<table cellspacing=0 bordercolordark=#FFFFFF width='92%' "
                               "bordercolorlight=#000000 border=1 align='center' cellpadding='2'>";
const char* const kRightCell = "<td align='right' valign='bottom'>";
const char* const kLeftCell = "<td align='left' valign='bottom'>";
const char* const kCenterCell = "<td align='center' valign='bottom'>";

// Length of the UTF-8 sequence that starts with this byte; a stray byte counts as one.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

char32_t CodePoint(const std::string& sequence) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(sequence[i]); };
    switch (sequence.size()) {
    case 2:
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    default:
        return byte(0);
    }
}

// The file's bytes: GBK, and a numeric character reference for a character that GBK lacks, so that
// no character is lost to a "?".
std::string SheetBytes(const std::string& utf8) {
    // Nearly always every character has its GBK bytes: one conversion then serves.
    const std::string whole = Utf8ToGbk(utf8);
    if (std::count(whole.begin(), whole.end(), '?') == std::count(utf8.begin(), utf8.end(), '?'))
        return whole;
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        if (n == 1) {
            out += utf8[i++];
            continue;
        }
        const std::string sequence = utf8.substr(i, n);
        const std::string gbk = Utf8ToGbk(sequence);
        out +=
            gbk == "?" ? "&#" + std::to_string(static_cast<unsigned long>(CodePoint(sequence))) + ";" : gbk;
        i += n;
    }
    return out;
}

const char* CellOpening(SheetAlign align, const std::string& text) {
    double ignored = 0;
    if (align == SheetAlign::Center) return kCenterCell;
    const bool right =
        align == SheetAlign::Right || (align == SheetAlign::ByNumber && TryStrToFloat(text, ignored));
    return right ? kRightCell : kLeftCell;
}

} // namespace

std::string HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string SheetTitleRow(int span, const std::string& attributes, const std::string& text) {
    return "<tr><td colspan=" + std::to_string(span) + attributes + ">" + HtmlEscape(text) + "</td></tr>";
}

std::vector<std::string> SignatureAndPhoneRows(int span, const std::string& phone) {
    const std::string colspan = "<tr><td colspan=" + std::to_string(span);
    return {colspan + " height=22 "
                      "valign='bottom'>出租方（盖章/签字）：　　　　　　　　承租方（盖章/签字）：</td> </tr>",
            colspan + " height=30 valign='bottom'>联系电话：" + HtmlEscape(phone) + "</td> </tr>"};
}

bool htmlSheetExport(const HtmlSheetLayout& layout, TDataSet& source, const SheetRowTexts& rowTexts) {
    const ExportFileDialog dialog{layout.dialogTitle, layout.filter, "xls", layout.keptFileName};
    return exportToChosenFile(dialog, layout.openAfterwards, [&](const std::string& path) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file) return false;

        std::string start = std::string(kHead) + kPlainTable;
        for (const std::string& row : layout.headingRows)
            start += row;
        start += std::string("</table>") + kDataTable + "<tr style='color:FFFFFF'>";
        for (const SheetColumn& column : layout.columns)
            start +=
                (column.width ? "<td width='" + std::to_string(column.width) + "' " : std::string("<td ")) +
                "align='center' valign='bottom'>" + HtmlEscape(column.heading) + "</td>";
        start += "</tr>";
        file << SheetBytes(start);

        for (source.First(); !source.Eof(); source.Next()) {
            const std::vector<std::string> texts = rowTexts(source);
            if (texts.empty()) continue;
            file << "<tr>";
            for (size_t i = 0; i < layout.columns.size() && i < texts.size(); ++i)
                file << CellOpening(layout.columns[i].align, texts[i]) << SheetBytes(HtmlEscape(texts[i]))
                     << "</td>";
            file << "</tr>";
        }
        file << "</table>";

        if (!layout.footerRows.empty()) {
            std::string footer = kPlainTable;
            for (const std::string& row : layout.footerRows)
                footer += row;
            file << SheetBytes(footer) << "</table>";
        }
        file << "</body>";
        file.close();
        return !file.fail();
    });
}
