// A written .xlsx read back: its first sheet's cells with their texts, whether they went in as numbers,
// their borders and number formats, and the sheet's page set-up. The parts are taken out with 7-Zip.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Each side is true only when the style names it "thin"; the defaulted == lets a test compare all
// four sides at once.
struct WorkbookBorders {
    bool left = false, right = false, top = false, bottom = false;
    bool operator==(const WorkbookBorders&) const = default;
};

class WorkbookFile {
public:
    // numberFormat is filled only for format ids declared in the styles' numFmts section; built-in
    // ids leave it empty.
    struct Cell {
        std::string text;
        bool number = false;
        WorkbookBorders borders;
        std::string numberFormat;
    };

    // The shared strings and styles are read before the cells because each cell refers to them by
    // index: s="3" picks the fourth cellXfs entry, whose borderId and numFmtId then select a
    // border and a format.
    explicit WorkbookFile(const std::filesystem::path& path) : path_(path) {
        sheet = Part("xl/worksheets/sheet1.xml");
        workbook = Part("xl/workbook.xml");
        const std::vector<std::string> strings = Texts(Part("xl/sharedStrings.xml"));
        const std::string styles = Part("xl/styles.xml");
        const std::vector<WorkbookBorders> borders = Borders(Section(styles, "borders"));
        const std::map<std::string, std::string> formats = Formats(Section(styles, "numFmts"));
        const std::vector<std::string> xfs = Elements(Section(styles, "cellXfs"), "xf");
        for (const std::string& c : Elements(sheet, "c")) {
            Cell cell;
            const std::string value = Between(c, "<v>", "</v>");
            // Only a cell with no t attribute and a value counts as a number. For t="s" the value
            // is an index into the shared texts, so <v>2</v> gives the third one.
            cell.number = Attribute(c, "t").empty() && !value.empty();
            cell.text = Attribute(c, "t") == "s" ? strings.at(std::stoul(value)) : value;
            const std::string style = Attribute(c, "s");
            if (!style.empty()) {
                const std::string& xf = xfs.at(std::stoul(style));
                cell.borders = borders.at(std::stoul(Attribute(xf, "borderId")));
                const auto format = formats.find(Attribute(xf, "numFmtId"));
                if (format != formats.end()) cell.numberFormat = format->second;
            }
            // Cells are keyed by their r attribute, such as "B2"; a cell without one is stored
            // under "".
            cells[Attribute(c, "r")] = cell;
        }
    }

    // The cell at a place such as "B2"; an unwritten one is empty.
    Cell At(const std::string& place) const {
        // A copy is returned, so a place never written gives empty text, number false and no
        // borders.
        const auto found = cells.find(place);
        return found == cells.end() ? Cell{} : found->second;
    }
    std::string Text(const std::string& place) const { return At(place).text; }

    std::map<std::string, Cell> cells;
    std::string sheet;    // xl/worksheets/sheet1.xml
    std::string workbook; // xl/workbook.xml

private:
    // 7-Zip writes the part to its output, which is read through a pipe in 4096-byte pieces. An
    // empty result records a failure but still returns "", so the constructor goes on. The name is
    // not quoted and must hold no spaces.
    std::string Part(const std::string& name) const {
        const std::string command = "7zz x -so '" + path_.string() + "' " + name + " 2>/dev/null";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                out.append(buffer, n);
            pclose(pipe);
        }
        EXPECT_FALSE(out.empty()) << name << " of " << path_;
        return out;
    }

    // The text between the first open at or after from and the next close; "" when either is
    // missing. For example, Between("<v>12</v>", "<v>", "</v>") gives "12".
    static std::string Between(const std::string& s, const std::string& open, const std::string& close,
                               size_t from = 0) {
        const size_t a = s.find(open, from);
        if (a == std::string::npos) return "";
        const size_t b = s.find(close, a + open.size());
        return b == std::string::npos ? "" : s.substr(a + open.size(), b - a - open.size());
    }
    static std::string Section(const std::string& xml, const std::string& name) {
        // The open tag has no ">", so a start tag with attributes such as count="2" matches. The
        // result begins with the rest of that tag.
        return Between(xml, "<" + name, "</" + name + ">");
    }
    // Every element <name ...> or <name .../> with its content up to its end.
    static std::vector<std::string> Elements(const std::string& xml, const std::string& name) {
        std::vector<std::string> found;
        for (size_t at = xml.find("<" + name); at != std::string::npos; at = xml.find("<" + name, at + 1)) {
            // The character after the name must end it, so a search for "c" passes over "<cols".
            const char next = xml[at + name.size() + 1];
            if (next != ' ' && next != '>' && next != '/') continue;
            const size_t tagEnd = xml.find('>', at);
            const size_t end =
                xml[tagEnd - 1] == '/' ? tagEnd + 1 : xml.find("</" + name + ">", at) + name.size() + 3;
            found.push_back(xml.substr(at, end - at));
        }
        return found;
    }
    static std::string Attribute(const std::string& element, const std::string& name) {
        // Only the opening tag is searched, so child elements' attributes never match. The leading
        // space keeps "Id" from matching inside "numFmtId".
        const std::string tag = element.substr(0, element.find('>'));
        return Between(tag, " " + name + "=\"", "\"");
    }
    static std::string Unescaped(std::string text) {
        // &amp; is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
        const std::pair<const char*, const char*> entities[] = {
            {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
        for (const auto& [entity, character] : entities)
            for (size_t at; (at = text.find(entity)) != std::string::npos;)
                text.replace(at, std::string(entity).size(), character);
        return text;
    }
    static std::vector<std::string> Texts(const std::string& sharedStrings) {
        std::vector<std::string> texts;
        for (const std::string& si : Elements(sharedStrings, "si")) {
            // Only the first <t> of each <si> is read, and a self-closing <t/> gives "". The place
            // in the list is the shared-string index.
            const std::string t = Elements(si, "t").at(0);
            texts.push_back(
                Unescaped(t.back() == '>' && t[t.size() - 2] == '/' ? "" : Between(t, ">", "</t>")));
        }
        return texts;
    }
    static std::vector<WorkbookBorders> Borders(const std::string& section) {
        std::vector<WorkbookBorders> borders;
        // The borders come in file order, so each one's place is its borderId. A side with any
        // style but "thin" counts as no border.
        for (const std::string& border : Elements(section, "border")) {
            const auto thin = [&](const char* side) {
                const std::vector<std::string> edges = Elements(border, side);
                return !edges.empty() && Attribute(edges[0], "style") == "thin";
            };
            borders.push_back({thin("left"), thin("right"), thin("top"), thin("bottom")});
        }
        return borders;
    }
    static std::map<std::string, std::string> Formats(const std::string& section) {
        std::map<std::string, std::string> formats;
        for (const std::string& format : Elements(section, "numFmt"))
            formats[Attribute(format, "numFmtId")] = Unescaped(Attribute(format, "formatCode"));
        return formats;
    }

    // Set in the initializer list, so Part can use it in the constructor body.
    std::filesystem::path path_;
};
