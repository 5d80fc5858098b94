// A small SQL tokenizer, enough to find table names, parameters and the statement's shape.
#include "platform/db/sql_text.h"

#include <algorithm>
#include <cctype>

#include "platform/db/schema.h"
#include "platform/sys/text.h"

namespace {

struct Token {
    enum Kind { Word, Quoted, Text, Param, Symbol, Number } kind;
    size_t begin, end; // source range
    std::string text;  // the word, the unquoted name, the parameter name or the symbol
};

bool WordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

std::vector<Token> Tokenize(const std::string& s) {
    std::vector<Token> out;
    size_t p = 0;
    while (p < s.size()) {
        char c = s[p];
        size_t start = p;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++p;
        } else if (c == '-' && p + 1 < s.size() && s[p + 1] == '-') {
            while (p < s.size() && s[p] != '\n')
                ++p;
        } else if (c == '/' && p + 1 < s.size() && s[p + 1] == '*') {
            size_t e = s.find("*/", p + 2);
            p = e == std::string::npos ? s.size() : e + 2;
        } else if (c == '\'' || c == '"' || c == '[' || c == '`') {
            char close = c == '[' ? ']' : c;
            std::string text;
            for (++p; p < s.size(); ++p) {
                if (s[p] == close) {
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
            out.push_back({c == '\'' ? Token::Text : Token::Quoted, start, p, text});
        } else if (c == ':' && p + 1 < s.size() && WordChar(s[p + 1])) {
            ++p;
            while (p < s.size() && WordChar(s[p]))
                ++p;
            out.push_back({Token::Param, start, p, s.substr(start + 1, p - start - 1)});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (p < s.size() && (WordChar(s[p]) || s[p] == '.'))
                ++p;
            out.push_back({Token::Number, start, p, s.substr(start, p - start)});
        } else if (WordChar(c)) {
            while (p < s.size() && WordChar(s[p]))
                ++p;
            out.push_back({Token::Word, start, p, s.substr(start, p - start)});
        } else {
            ++p;
            out.push_back({Token::Symbol, start, p, std::string(1, c)});
        }
    }
    return out;
}

bool Is(const Token& t, const char* word) {
    return t.kind == Token::Word && SameText(t.text, word);
}

bool IsExtension(const Token& t) {
    return (t.kind == Token::Word || t.kind == Token::Quoted) &&
           (SameText(t.text, "db") || SameText(t.text, "dt"));
}

// The table file a name stands for ("tavo21", "tavo21.DB" quoted), or "".
std::string FileOf(const std::string& name, const std::map<std::string, std::string>& files) {
    std::string base = LowerCase(name);
    size_t dot = base.rfind('.');
    if (dot != std::string::npos && (base.substr(dot) == ".db" || base.substr(dot) == ".dt"))
        base.resize(dot);
    auto it = files.find(base);
    return it == files.end() ? "" : it->second;
}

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
        std::string type = i + 2 < t.size() ? s.substr(t[i + 2].begin) : "";
        while (!type.empty() && (type.back() == ';' || std::isspace(static_cast<unsigned char>(type.back()))))
            type.pop_back();
        out.sql = head + " ADD COLUMN " + ColumnSql(FieldFromDeclared(column, type));
        return true;
    }
    return false;
}

} // namespace

std::vector<std::string> SqlParams(const std::string& sql) {
    std::vector<std::string> params;
    for (const auto& t : Tokenize(sql))
        if (t.kind == Token::Param && std::none_of(params.begin(), params.end(),
                                                   [&](const std::string& p) { return SameText(p, t.text); }))
            params.push_back(t.text);
    return params;
}

TSqlText PrepareSql(const std::string& sql, const std::map<std::string, std::string>& tableFiles) {
    TSqlText out;
    out.params = SqlParams(sql);
    std::vector<Token> t = Tokenize(sql);
    if (RewriteAlter(sql, t, tableFiles, out)) return out;
    size_t copied = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Word && t[i].kind != Token::Quoted) continue;
        bool qualifier = i > 0 && t[i - 1].text == "." && t[i - 1].kind == Token::Symbol;
        std::string file = qualifier ? "" : FileOf(t[i].text, tableFiles);
        if (file.empty()) continue;
        if (std::find(out.files.begin(), out.files.end(), file) == out.files.end()) out.files.push_back(file);
        size_t begin = t[i].begin, end = t[i].end;
        std::string name = t[i].text;
        if (i + 2 < t.size() && t[i + 1].text == "." && IsExtension(t[i + 2])) {
            end = t[i + 2].end;
            i += 2;
        }
        out.sql += sql.substr(copied, begin - copied) + QuoteName(BaseName(name));
        copied = end;
    }
    out.sql += sql.substr(copied);

    bool select = !t.empty() && Is(t[0], "select");
    int selects = 0;
    bool grouped = false;
    for (const auto& tok : t) {
        if (Is(tok, "select")) ++selects;
        for (const char* w : {"group", "distinct", "union", "join", "having", "intersect", "except"})
            if (Is(tok, w)) grouped = true;
    }
    out.singleTableSelect = select && selects == 1 && !grouped && out.files.size() == 1;
    return out;
}
