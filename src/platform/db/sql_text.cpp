// A small SQL tokenizer, enough to find table names, parameters and the statement's shape.
#include "platform/db/sql_text.h"

#include <algorithm>
#include <cctype>

#include "platform/db/schema.h"
#include "platform/sys/text.h"

namespace {

// One lexical unit of the text. begin and end are byte offsets into the source, so PrepareSql can
// splice replacements back into the original text and keep everything else as written.
struct Token {
    enum Kind { Word, Quoted, Text, Param, Symbol, Number } kind;
    size_t begin, end; // source range
    std::string text;  // the word, the unquoted name, the parameter name or the symbol
};

// Every byte from 0x80 up counts as a word character, so multibyte UTF-8 names such as Chinese
// table or column names tokenize as single words without being decoded.
bool WordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Scans the text once, left to right. Whitespace and comments yield no token. An unterminated
// comment or quote runs to the end of the text rather than failing.
std::vector<Token> Tokenize(const std::string& s) {
    std::vector<Token> out;
    size_t p = 0;
    while (p < s.size()) {
        char c = s[p];
        size_t start = p;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++p;
        } else if (c == '-' && p + 1 < s.size() && s[p + 1] == '-') {
            // Stops before the newline, which the next pass consumes as whitespace.
            while (p < s.size() && s[p] != '\n')
                ++p;
        } else if (c == '/' && p + 1 < s.size() && s[p + 1] == '*') {
            size_t e = s.find("*/", p + 2);
            p = e == std::string::npos ? s.size() : e + 2;
        } else if (c == '\'' || c == '"' || c == '[' || c == '`') {
            // A bracket closes with ']'. The other quotes close with themselves.
            char close = c == '[' ? ']' : c;
            std::string text;
            for (++p; p < s.size(); ++p) {
                if (s[p] == close) {
                    // A doubled closing quote is an escaped quote: 'it''s' gives the text it's.
                    // Brackets have no such escape, so the first ']' ends the name.
                    if (close != ']' && p + 1 < s.size() && s[p + 1] == close) {
                        text += close;
                        ++p;
                        continue;
                    }
                    ++p;
                    break;
                }
                text += s[p];
            }
            // Single quotes make a string literal (Text). Double quotes, brackets and backticks
            // make a quoted name (Quoted), so a quoted name can still be a table name.
            out.push_back({c == '\'' ? Token::Text : Token::Quoted, start, p, text});
        } else if (c == ':' && p + 1 < s.size() && WordChar(s[p + 1])) {
            ++p;
            while (p < s.size() && WordChar(s[p]))
                ++p;
            out.push_back({Token::Param, start, p, s.substr(start + 1, p - start - 1)});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // A number also takes in letters and dots, so "1.5e3" is one Number token. "tavo21"
            // starts with a letter and is a Word.
            while (p < s.size() && (WordChar(s[p]) || s[p] == '.'))
                ++p;
            out.push_back({Token::Number, start, p, s.substr(start, p - start)});
        } else if (WordChar(c)) {
            while (p < s.size() && WordChar(s[p]))
                ++p;
            out.push_back({Token::Word, start, p, s.substr(start, p - start)});
        } else {
            // Every other byte is a one-character Symbol, including '.', '(' and ','. A
            // two-character operator such as "<=" becomes two symbols.
            ++p;
            out.push_back({Token::Symbol, start, p, std::string(1, c)});
        }
    }
    return out;
}

// Keywords match case-insensitively and only as unquoted words, so a quoted "from" is never taken
// as a keyword.
bool Is(const Token& t, const char* word) {
    return t.kind == Token::Word && SameText(t.text, word);
}

bool IsExtension(const Token& t) {
    return (t.kind == Token::Word || t.kind == Token::Quoted) &&
           (SameText(t.text, "db") || SameText(t.text, "dt"));
}

// The table file a name stands for ("tavo21", "tavo21.DB" quoted), or "".
std::string FileOf(const std::string& name, const std::map<std::string, std::string>& files) {
    // Lower-cases the name and strips only a .db or .dt suffix, so the map's keys must be
    // lower-case base names: "Tavo21.DB" is looked up as "tavo21".
    std::string base = LowerCase(name);
    size_t dot = base.rfind('.');
    if (dot != std::string::npos && (base.substr(dot) == ".db" || base.substr(dot) == ".dt"))
        base.resize(dot);
    auto it = files.find(base);
    return it == files.end() ? "" : it->second;
}

// Strips any last extension, not only .db or .dt: "a.b" gives "a". A name without a dot stays
// unchanged.
std::string BaseName(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// "alter table X add C varchar (8)" -> the column with the storage rules; "drop C" -> "drop column C".
bool RewriteAlter(const std::string& s, const std::vector<Token>& t,
                  const std::map<std::string, std::string>& files, TSqlText& out) {
    if (t.size() < 5 || !Is(t[0], "alter") || !Is(t[1], "table")) return false;
    size_t i = 2;
    std::string table = t[i].text;
    std::string file = FileOf(table, files);
    // An extension written as separate tokens (tavo21 . db) is stepped over here. A quoted
    // "tavo21.DB" is a single token, and FileOf has already stripped its suffix.
    if (i + 2 < t.size() && t[i + 1].text == "." && IsExtension(t[i + 2])) i += 2;
    ++i;
    if (!file.empty()) out.files.push_back(file);
    std::string head = "ALTER TABLE " + QuoteName(BaseName(table));
    if (Is(t[i], "add") || Is(t[i], "drop")) {
        bool add = Is(t[i], "add");
        if (i + 1 < t.size() && Is(t[i + 1], "column")) ++i;
        if (i + 1 >= t.size()) return false;
        std::string column = t[i + 1].text;
        if (!add) {
            out.sql = head + " DROP COLUMN " + QuoteName(column);
            return true;
        }
        // The type is the raw source text from the token after the column name, so "varchar (8)"
        // reaches FieldFromDeclared with its spacing intact. Trailing semicolons and spaces are
        // then trimmed.
        std::string type = i + 2 < t.size() ? s.substr(t[i + 2].begin) : "";
        while (!type.empty() && (type.back() == ';' || std::isspace(static_cast<unsigned char>(type.back()))))
            type.pop_back();
        // The added column goes through ColumnSql, so it gets the same storage rules as the
        // columns of a created table.
        out.sql = head + " ADD COLUMN " + ColumnSql(FieldFromDeclared(column, type));
        return true;
    }
    // Other ALTER forms fall through, and PrepareSql then handles the statement like any other.
    return false;
}

} // namespace

// Duplicates are dropped case-insensitively, and the first spelling is kept: ":Date1 … :date1"
// gives ["Date1"]. Colons inside quotes or comments never become parameters.
std::vector<std::string> SqlParams(const std::string& sql) {
    std::vector<std::string> params;
    for (const auto& t : Tokenize(sql))
        if (t.kind == Token::Param && std::none_of(params.begin(), params.end(),
                                                   [&](const std::string& p) { return SameText(p, t.text); }))
            params.push_back(t.text);
    return params;
}

namespace {

// These are words that can follow a table name without being its alias. This keeps "FROM t WHERE"
// from taking "where" as t's alias.
bool IsClauseWord(const Token& t) {
    for (const char* w : {"where", "group", "order", "having", "union", "join", "inner", "left", "right", "outer",
                          "cross", "natural", "full", "on", "using", "set", "values", "select", "limit", "except",
                          "intersect", "default"})
        if (Is(t, w)) return true;
    return false;
}

struct TableRef {
    size_t token;      // the name's token
    size_t end;        // source end of the name, extension included
    std::string label; // what columns are qualified with: the alias, or the table's name
    std::string file;  // "" for a name that is no table file
    bool source;       // named after FROM or JOIN (not the target of INTO or UPDATE)
};

// The table names of a statement: after FROM (a comma list), JOIN, INTO and UPDATE, each with its alias.
std::vector<TableRef> TableRefs(const std::vector<Token>& t, const std::map<std::string, std::string>& files,
                                std::vector<std::pair<size_t, size_t>>& skip) {
    std::vector<TableRef> refs;
    for (size_t i = 0; i < t.size(); ++i) {
        bool from = Is(t[i], "from"), join = Is(t[i], "join");
        if (!from && !join && !Is(t[i], "into") && !Is(t[i], "update")) continue;
        // Only names (words or quoted) are taken, so "FROM (SELECT …)" adds no reference at this
        // FROM.
        for (size_t j = i + 1; j < t.size() && (t[j].kind == Token::Word || t[j].kind == Token::Quoted);) {
            TableRef ref{j, t[j].end, BaseName(t[j].text), FileOf(t[j].text, files), from || join};
            size_t k = j + 1;
            // An unquoted "tavo21.db" arrives as Word, ".", Word. Extending end makes the later
            // edit replace the name and its extension together.
            if (k + 1 < t.size() && t[k].text == "." && IsExtension(t[k + 1])) {
                ref.end = t[k + 1].end;
                k += 2;
            }
            if (k < t.size() && Is(t[k], "as")) ++k;
            if (k < t.size() && (t[k].kind == Token::Word || t[k].kind == Token::Quoted) && !IsClauseWord(t[k])) {
                ref.label = t[k].text;
                // The alias token goes into skip so it is never treated as a column reference.
                skip.emplace_back(k, k);
                ++k;
            }
            refs.push_back(ref);
            // In "INSERT INTO t (a, b)", the column list up to the first ')' is skipped, so those
            // names are never qualified.
            if (!ref.source && k < t.size() && t[k].text == "(") { // the column list of an insert
                size_t close = k;
                while (close < t.size() && t[close].text != ")")
                    ++close;
                skip.emplace_back(k, close);
            }
            // Only FROM continues through a comma list. JOIN, INTO and UPDATE take one name each.
            if (!from || k >= t.size() || t[k].text != ",") break;
            j = k + 1;
        }
    }
    return refs;
}

} // namespace

TSqlText PrepareSql(const std::string& sql, const std::map<std::string, std::string>& tableFiles,
                    const TColumnsOf& columnsOf) {
    TSqlText out;
    out.params = SqlParams(sql);
    std::vector<Token> t = Tokenize(sql);
    // An ALTER statement that was rewritten returns here, with its parameters already collected.
    if (RewriteAlter(sql, t, tableFiles, out)) return out;
    std::vector<std::pair<size_t, size_t>> skip; // token ranges that are no column references
    std::vector<TableRef> refs = TableRefs(t, tableFiles, skip);
    struct Edit {
        size_t begin, end;
        std::string text;
    };
    std::vector<Edit> edits;
    for (const auto& r : refs) {
        // Every table-name token is skipped, even one that is not a known file, so it is never
        // qualified as a column.
        skip.emplace_back(r.token, r.token);
        // Names that are no table file of the directory, such as subquery aliases, are left as
        // written.
        if (r.file.empty()) continue;
        if (std::find(out.files.begin(), out.files.end(), r.file) == out.files.end()) out.files.push_back(r.file);
        edits.push_back({t[r.token].begin, r.end, QuoteName(BaseName(t[r.token].text))});
    }

    // More than one SELECT (subqueries, unions) turns off column qualification below and rules out
    // singleTableSelect.
    int selects = 0;
    bool grouped = false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (Is(t[i], "select")) ++selects;
        if (Is(t[i], "order") && i + 1 < t.size() && Is(t[i + 1], "by")) out.ordered = true;
        for (const char* w : {"group", "distinct", "union", "join", "having", "intersect", "except"})
            if (Is(t[i], w)) grouped = true;
    }

    // A column that several of the listed tables hold, named without its table, is the first listed
    // table's.
    std::vector<std::pair<std::string, std::vector<std::string>>> sources;
    // Only FROM and JOIN sources count, and only when columnsOf is given. INTO and UPDATE targets
    // never count.
    for (const auto& r : refs)
        if (r.source && !r.file.empty() && columnsOf) sources.emplace_back(r.label, columnsOf(r.file));
    if (selects == 1 && sources.size() >= 2) {
        auto skipped = [&](size_t i) {
            return std::any_of(skip.begin(), skip.end(), [&](const auto& s) { return i >= s.first && i <= s.second; });
        };
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i].kind != Token::Word || skipped(i)) continue;
            // A word is passed over when it comes after "." (already qualified, like a.code) or
            // after AS (an output name), or when it comes before "." (a qualifier) or "(" (a
            // function call).
            if (i > 0 && (t[i - 1].text == "." || Is(t[i - 1], "as"))) continue;
            if (i + 1 < t.size() && (t[i + 1].text == "." || t[i + 1].text == "(")) continue;
            const std::string* owner = nullptr;
            int holders = 0;
            for (const auto& [label, columns] : sources)
                if (std::any_of(columns.begin(), columns.end(),
                                [&](const std::string& c) { return SameText(c, t[i].text); })) {
                    if (!owner) owner = &label;
                    ++holders;
                }
            // Example: with FROM a, b where both hold "code", a bare code becomes "a".code. A
            // column that only one table holds (holders 1) is left as written.
            if (holders >= 2) edits.push_back({t[i].begin, t[i].end, QuoteName(*owner) + "." + t[i].text});
        }
    }
    // Table edits and column edits are collected separately, so they are sorted here. They never
    // overlap, because table and alias tokens are in skip.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    size_t copied = 0;
    for (const auto& e : edits) {
        // Copies the untouched text up to the edit, then the replacement, then jumps past the
        // replaced range.
        out.sql += sql.substr(copied, e.begin - copied) + e.text;
        copied = e.end;
    }
    out.sql += sql.substr(copied);

    bool select = !t.empty() && Is(t[0], "select");
    out.singleTableSelect = select && selects == 1 && !grouped && out.files.size() == 1 && refs.size() == 1;
    return out;
}
