// htmlSheetExport: the markup of the sheet in gb2312, written to the file the user chose.
#include "common/html_sheet_export.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "common/export_file.h"
#include "platform/db/dataset.h"
#include "platform/sys/numbers.h"
#include "platform/sys/text.h"

namespace {

// A whole document, so that every spreadsheet program reads the file as a page of tables.
const char* const kHeadStart =
    "<html><head><meta http-equiv='Content-Type' content='text/html; charset=gb2312' />"
    "<style type='text/css'><!--.STYLE1 {font-size: 12px}.STYLE2 {font-size: 18px}"
    "@page{margin:.98in .2in .98in .2in;mso-header-margin:.51in;mso-footer-margin:.51in;"
    "mso-horizontal-page-align:center;}"
    "body,td,th{font-size:14px;}";
// Defined only in a sheet that has a marked text cell.
const char* const kTextClass = ".text{mso-number-format:'\\@';}";
const char* const kHeadEnd = "--></style></head><body>";
// A text cell: spreadsheet programs read one marking or the other, so a cell carries both. A user's text
// cannot spell it, its quotes being escaped.
const char* const kTextMark = " class=text sdnum=\"2052;0;@\"";
const char* const kPlainTable = "<table width='92%' border='0' align='center'>";
const char* const kDataTable = "<table cellspacing=0 bordercolordark=#FFFFFF width='92%' "
                               "bordercolorlight=#000000 border=1 align='center' cellpadding='2'>";
const char* const kRightCell = "<td align='right' valign='bottom'";
const char* const kLeftCell = "<td align='left' valign='bottom'";
const char* const kCenterCell = "<td align='center' valign='bottom'";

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

// Whether GBK's two bytes are a GB2312 character: inside GB2312's rows and not one of the characters GBK
// added there (small roman numerals, vertical forms, four phonetic letters).
bool InGb2312(unsigned char lead, unsigned char trail) {
    if (lead < 0xA1 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE) return false;
    const int code = lead << 8 | trail;
    return !(code >= 0xA2A1 && code <= 0xA2AA) && !(code >= 0xA6E0 && code <= 0xA6F5) &&
           !(code >= 0xA8BB && code <= 0xA8C0);
}

// Whether every character of the GBK bytes is ASCII or a GB2312 character.
bool AllGb2312(const std::string& gbk) {
    for (size_t i = 0; i < gbk.size(); i += static_cast<unsigned char>(gbk[i]) < 0x80 ? 1 : 2)
        if (static_cast<unsigned char>(gbk[i]) >= 0x80 &&
            (i + 1 == gbk.size() ||
             !InGb2312(static_cast<unsigned char>(gbk[i]), static_cast<unsigned char>(gbk[i + 1]))))
            return false;
    return true;
}

// A character outside GB2312 as a character reference; one of Latin-1 by its name, since spreadsheet
// programs may take a number below 256 for a byte of the declared encoding.
std::string CharacterReference(char32_t c) {
    static const char* const kLatin1Names[] = {
        "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
        "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
        "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
        "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
        "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
        "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
        "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
        "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
        "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
        "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
    if (c >= 0xA0 && c <= 0xFF) return std::string("&") + kLatin1Names[c - 0xA0] + ";";
    return "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
}

// The file's bytes: the GBK bytes of a GB2312 character, which the declared gb2312 reads back, and a
// character reference for any other, so that no character is lost to a "?" or read as another.
std::string SheetBytes(const std::string& utf8) {
    // Nearly always every character is in GB2312: one conversion then serves.
    const std::string whole = Utf8ToGbk(utf8);
    if (AllGb2312(whole) &&
        std::count(whole.begin(), whole.end(), '?') == std::count(utf8.begin(), utf8.end(), '?'))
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
        out += gbk.size() == 2 && AllGb2312(gbk) ? gbk : CharacterReference(CodePoint(sequence));
        i += n;
    }
    return out;
}

// The text without the blanks a spreadsheet program skips around a value: white space and no-break spaces.
std::string_view WithoutBlanks(std::string_view text) {
    constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    for (;;) {
        if (!text.empty() && blank(text.front()))
            text.remove_prefix(1);
        else if (text.starts_with(kNoBreakSpace))
            text.remove_prefix(kNoBreakSpace.size());
        else if (!text.empty() && blank(text.back()))
            text.remove_suffix(1);
        else if (text.ends_with(kNoBreakSpace))
            text.remove_suffix(kNoBreakSpace.size());
        else
            return text;
    }
}

// Whether a spreadsheet program would take the text for a formula or a number: it begins with "=", "+",
// "-" or "@", or it is digits with thousands separators, a point and an exponent (a leading zero, a
// phone or card number included).
bool ReadsAsFormulaOrNumber(const std::string& text) {
    const std::string_view t = WithoutBlanks(text);
    if (t.empty()) return false;
    if (std::string_view("=+-@").find(t.front()) != std::string_view::npos) return true;
    const auto digit = [&](size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    size_t i = 0;
    bool digits = false;
    for (; digit(i) || (digits && i < t.size() && t[i] == ','); ++i)
        digits = true;
    if (i < t.size() && t[i] == '.')
        for (++i; digit(i); ++i)
            digits = true;
    if (!digits) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        if (++i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digit(i)) return false;
        while (digit(i))
            ++i;
    }
    return i == t.size();
}

const char* TextMark(const std::string& text) {
    return ReadsAsFormulaOrNumber(text) ? kTextMark : "";
}

std::string CellOpening(const SheetColumn& column, const std::string& text) {
    double ignored = 0;
    const bool right = column.align == SheetAlign::Right ||
                       (column.align == SheetAlign::ByNumber && TryStrToFloat(text, ignored));
    return std::string(column.align == SheetAlign::Center ? kCenterCell
                       : right                            ? kRightCell
                                                          : kLeftCell) +
           (column.content == SheetContent::Texts ? TextMark(text) : "") + ">";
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
    return "<tr><td colspan=" + std::to_string(span) + attributes + TextMark(text) + ">" + HtmlEscape(text) +
           "</td></tr>";
}

std::vector<std::string> SignatureAndPhoneRows(int span, const std::string& phone) {
    const std::string colspan = "<tr><td colspan=" + std::to_string(span);
    return {colspan + " height=22 "
                      "valign='bottom'>出租方（盖章/签字）：　　　　　　　　承租方（盖章/签字）：</td> </tr>",
            colspan + " height=30 valign='bottom'>联系电话：" + HtmlEscape(phone) + "</td> </tr>"};
}

bool htmlSheetExport(const HtmlSheetLayout& layout, TDataSet& source, const SheetRowTexts& rowTexts) {
    const ExportFileDialog dialog{layout.dialogTitle, layout.filter, "xls", layout.keptFileName};
    std::string written; // the file's bytes, which the file read back must equal
    const auto write = [&](const std::string& path) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file) return false;

        // The head is known once the cells are: the whole sheet is made before it is written.
        std::string start = kPlainTable;
        for (const std::string& row : layout.headingRows)
            start += row;
        start += std::string("</table>") + kDataTable + "<tr style='color:FFFFFF'>";
        for (const SheetColumn& column : layout.columns)
            start +=
                (column.width ? "<td width='" + std::to_string(column.width) + "' " : std::string("<td ")) +
                "align='center' valign='bottom'>" + HtmlEscape(column.heading) + "</td>";
        start += "</tr>";
        std::string sheet = SheetBytes(start);

        for (source.First(); !source.Eof(); source.Next()) {
            const std::vector<std::string> texts = rowTexts(source);
            if (texts.empty()) continue;
            sheet += "<tr>";
            for (size_t i = 0; i < layout.columns.size() && i < texts.size(); ++i)
                sheet +=
                    CellOpening(layout.columns[i], texts[i]) + SheetBytes(HtmlEscape(texts[i])) + "</td>";
            sheet += "</tr>";
        }
        sheet += "</table>";

        if (!layout.footerRows.empty()) {
            std::string footer = kPlainTable;
            for (const std::string& row : layout.footerRows)
                footer += row;
            sheet += SheetBytes(footer) + "</table>";
        }
        sheet += "</body></html>";
        const bool marked = sheet.find(kTextMark) != std::string::npos;
        written = kHeadStart + std::string(marked ? kTextClass : "") + kHeadEnd + sheet;
        file << written;
        file.close();
        return !file.fail();
    };
    return exportToChosenFile(dialog, layout.openAfterwards, write,
                              [&](const std::string& bytes) { return bytes == written; });
}
