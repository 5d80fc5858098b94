// The peer of 租赁费明细统计 and 未退数量统计: a plain SQLite program on a connection of its own (PlainBooks,
// tavot.db attached) that reads the ticked contracts of the opening period and their movement lines with
// statements of its own, groups and totals them with its own code, and writes the report's rows into
// tavot.db in one of the three layouts. It shares no code with the program. Texts sort by their GBK bytes
// (through glibc's iconv, each distinct text's once), ties by their UTF-8 bytes; money is kept to the cent after the small offset.
#pragma once

#include <iconv.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "plain_statistics.h"

enum class PlainReportOf { kRent, kStillOut };
enum class PlainLayoutOf { kVertical, kByClass, kSummary };

// The GBK bytes of a text; the text itself where it has no GBK form.
inline std::string PlainGbk(std::string_view text) {
    static const iconv_t cd = iconv_open("GBK", "UTF-8");
    std::string out(text.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    char* to = out.data();
    size_t inLeft = text.size(), outLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &to, &outLeft) == static_cast<size_t>(-1)) return std::string(text);
    out.resize(out.size() - outLeft);
    return out;
}

// The GBK bytes of a text, made the first time the text is compared and kept: a report compares the same
// few names over and over. Looked up by the text's bytes, without a copy.
inline const std::string& PlainGbkKey(std::string_view text) {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static std::unordered_map<std::string, std::string, Hash, std::equal_to<>> keys;
    auto it = keys.find(text);
    if (it == keys.end()) it = keys.emplace(std::string(text), PlainGbk(text)).first;
    return it->second;
}

// Texts in the order of their GBK bytes, equal ones by their UTF-8 bytes. Where the first byte that
// differs is ASCII in either text, both encodings order them alike.
inline int PlainCompareText(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    if (i == n) return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    const auto ua = static_cast<unsigned char>(a[i]), ub = static_cast<unsigned char>(b[i]);
    if (ua < 0x80 || ub < 0x80) return ua < ub ? -1 : 1;
    const std::string &ga = PlainGbkKey(a), &gb = PlainGbkKey(b);
    if (ga != gb) return ga < gb ? -1 : 1;
    return a < b ? -1 : 1;
}

struct PlainTextOrder {
    bool operator()(const std::string& a, const std::string& b) const { return PlainCompareText(a, b) < 0; }
};

// A value as a table file keeps it: null, a number or a text.
struct PlainValue {
    int type = SQLITE_NULL; // SQLITE_NULL, SQLITE_FLOAT or SQLITE_TEXT
    double number = 0;
    std::string text;
    static PlainValue Text(std::string t) { return {SQLITE_TEXT, 0, std::move(t)}; }
    static PlainValue Number(std::optional<double> n) {
        return n ? PlainValue{SQLITE_FLOAT, *n, {}} : PlainValue{};
    }
    static PlainValue Read(const PlainStatement& row, int column) {
        const int type = sqlite3_column_type(*row, column);
        if (type == SQLITE_NULL) return {};
        if (type == SQLITE_TEXT || type == SQLITE_BLOB) return Text(row.Text(column));
        return {SQLITE_FLOAT, row.Number(column), {}};
    }
    std::optional<double> Amount() const { // a blank text is no amount
        if (type == SQLITE_NULL || (type == SQLITE_TEXT && text.empty())) return std::nullopt;
        return type == SQLITE_FLOAT ? number : std::atof(text.c_str());
    }
    void Bind(sqlite3_stmt* st, int at) const {
        if (type == SQLITE_FLOAT)
            sqlite3_bind_double(st, at, number);
        else if (type == SQLITE_TEXT)
            sqlite3_bind_text(st, at, text.c_str(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(st, at);
    }
};

inline std::optional<double> PlainAdd(std::optional<double> a, std::optional<double> b) {
    if (!a) return b;
    if (!b) return a;
    return *a + *b;
}

inline PlainValue PlainMoney(std::optional<double> value) {
    return PlainValue::Number(PlainRound(value.value_or(0), 100));
}

// tavot.db's columns in the order the peer writes and reads them.
inline constexpr const char* kPlainReportColumns[] = {"m1", "m12", "m16", "m15", "m13", "m14", "m11",
                                                      "m2", "m3",  "m4",  "m5",  "m6",  "m7"};
inline constexpr int kPlainReportWidth = 13;

inline int PlainColumn(const std::string& name) {
    for (int i = 0; i < kPlainReportWidth; ++i)
        if (name == kPlainReportColumns[i]) return i;
    throw std::runtime_error("tavot has no column " + name);
}

// A row of tavot.db: blank texts for the text columns (m1, m12, m11), nulls elsewhere.
struct PlainReportRow {
    PlainValue values[kPlainReportWidth] = {PlainValue::Text(""), PlainValue::Text(""), {}, {}, {}, {},
                                            PlainValue::Text("")};
    PlainValue& operator[](const std::string& column) { return values[PlainColumn(column)]; }
};

// tavot.db attached and kept as the program keeps a work table: its rollback journal on disk, no disk
// sync. The tables' texts compare under the collation they declare, GBK, here the peer's own.
inline void PlainAttachReport(PlainBooks& books, const std::string& folder) {
    sqlite3_create_collation(
        *books, "GBK", SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
            return PlainCompareText({static_cast<const char*>(a), static_cast<size_t>(na)},
                                    {static_cast<const char*>(b), static_cast<size_t>(nb)});
        });
    books.Exec("ATTACH '" + folder + "/tavot.db' AS tavot");
    books.Exec("PRAGMA tavot.cache_size = -16384");
    books.Exec("PRAGMA tavot.synchronous = OFF");
}

// The report over the ticked contracts opened from..to (yyyy-mm-dd) that are not deleted, written into
// tavot.db in the layout, in place of what it held. One contract at a time in the order of its number:
// its movement lines looked up by number, grouped by item name, its rows written.
inline void PlainReport(PlainBooks& books, PlainReportOf report, PlainLayoutOf layout,
                        const std::string& from, const std::string& to) {
    const bool rent = report == PlainReportOf::kRent;
    struct Group {
        std::optional<double> sums[4]; // rent: the lines' rent; still out: out, back, pieces out, pieces back
        std::optional<double> value1, value2;
    };
    PlainStatement contracts(*books, std::string("SELECT m1, m2, m6, m14, ") +
                                         (rent ? "m9, m10" : "m12, m13") +
                                         ", m0 FROM main.tavo3 WHERE m15<1 AND m6>=? AND m6<=? ORDER BY m1");
    sqlite3_bind_text(*contracts, 1, from.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(*contracts, 2, to.c_str(), -1, SQLITE_TRANSIENT);
    PlainStatement lines(*books, rent ? "SELECT m2, m7 FROM tavo21.tavo21 WHERE m10=?"
                                      : "SELECT m2, m17, m5, m16, m11, mz FROM tavo21.tavo21 WHERE m10=?");
    std::string names, marks;
    for (const char* column : kPlainReportColumns) {
        names += (names.empty() ? "" : ", ") + std::string(column);
        marks += marks.empty() ? "?" : ", ?";
    }
    books.Exec("BEGIN");
    books.Exec("DELETE FROM tavot.tavot");
    PlainStatement insert(*books, "INSERT INTO tavot.tavot (" + names + ") VALUES (" + marks + ")");
    auto write = [&](const PlainReportRow& row) {
        for (int i = 0; i < kPlainReportWidth; ++i)
            row.values[i].Bind(*insert, i + 1);
        insert.Run();
    };

    struct Class {
        const char *word, *first, *second;
    };
    const std::vector<Class> classes = {
        {"钢管", "m2", "m3"}, {"模板", "m6", "m7"}, {"扣件", "m4", rent ? "m5" : nullptr}};
    const std::vector<std::string> totalled =
        rent ? std::vector<std::string>{"m13", "m14", "m2", "m3", "m4", "m5", "m6", "m7"}
             : std::vector<std::string>{"m13", "m14", "m2", "m3", "m4", "m6", "m7"};
    std::map<std::string, double> totals;
    std::map<std::string, std::pair<double, double>, PlainTextOrder> byName;
    std::map<std::string, Group, PlainTextOrder> groups;
    while (contracts.Step()) {
        if (contracts.Text(6) != "√") continue;
        const std::string number = contracts.Text(0);
        groups.clear();
        sqlite3_bind_text(*lines, 1, number.c_str(), -1, SQLITE_TRANSIENT);
        while (lines.Step()) {
            if (!rent && !lines.Null(5) && lines.Number(5) != 0) continue; // a fee line
            Group& g = groups[lines.Text(0)];
            for (int i = 0; i < (rent ? 1 : 4); ++i)
                if (!lines.Null(1 + i)) g.sums[i] = g.sums[i].value_or(0) + lines.Number(1 + i);
        }
        sqlite3_reset(*lines);
        if (groups.empty()) continue;
        const PlainValue amount1 = PlainValue::Read(contracts, 4), amount2 = PlainValue::Read(contracts, 5);
        for (auto& [item, g] : groups) {
            if (rent) {
                g.value1 = g.sums[0];
                const std::optional<double> due = amount1.Amount(), paid = amount2.Amount();
                if (g.value1 && due && paid) g.value2 = *due == 0 ? 0 : *g.value1 / *due * *paid;
            } else {
                if (g.sums[0] && g.sums[1]) g.value1 = *g.sums[0] - *g.sums[1];
                if (g.sums[2] && g.sums[3]) g.value2 = *g.sums[2] - *g.sums[3];
            }
        }
        PlainReportRow row;
        row["m1"] = PlainValue::Text(number);
        row["m12"] = PlainValue::Read(contracts, 1);
        row["m16"] = PlainValue::Read(contracts, 2);
        row["m15"] = PlainValue::Read(contracts, 3);
        row["m13"] = PlainValue::Number(amount1.Amount());
        row["m14"] = PlainValue::Number(amount2.Amount());
        if (layout == PlainLayoutOf::kByClass) {
            std::optional<double> values[3][2];
            bool present[3] = {false, false, false};
            for (const auto& [item, g] : groups)
                for (size_t k = 0; k < classes.size(); ++k)
                    if (item.find(classes[k].word) != std::string::npos) {
                        present[k] = true;
                        values[k][0] = PlainAdd(values[k][0], g.value1);
                        values[k][1] = PlainAdd(values[k][1], g.value2);
                        break;
                    }
            for (size_t k = 0; k < classes.size(); ++k) {
                if (!present[k]) continue;
                row[classes[k].first] = PlainMoney(values[k][0]);
                if (classes[k].second) row[classes[k].second] = PlainMoney(values[k][1]);
            }
            for (const std::string& column : totalled)
                totals[column] += row[column].Amount().value_or(0);
            write(row);
            continue;
        }
        for (const auto& [item, g] : groups) {
            const PlainValue value1 = PlainMoney(g.value1), value2 = PlainMoney(g.value2);
            if (layout == PlainLayoutOf::kSummary) {
                auto& [sum1, sum2] = byName.try_emplace(item, 0.0, 0.0).first->second;
                sum1 += value1.number;
                sum2 += value2.number;
                continue;
            }
            row["m11"] = PlainValue::Text(item);
            row["m2"] = value1;
            row["m3"] = value2;
            write(row);
        }
    }
    if (layout == PlainLayoutOf::kByClass) {
        PlainReportRow total;
        total["m1"] = PlainValue::Text("合计");
        for (const std::string& column : totalled)
            total[column] = PlainMoney(totals[column]);
        write(total);
    }
    double total1 = 0, total2 = 0;
    for (const auto& [name, sums] : byName) {
        PlainReportRow row;
        row["m11"] = PlainValue::Text(name);
        row["m2"] = PlainMoney(sums.first);
        row["m3"] = PlainMoney(sums.second);
        write(row);
        total1 += sums.first;
        total2 += sums.second;
    }
    if (layout == PlainLayoutOf::kSummary && rent) {
        PlainReportRow row;
        row["m11"] = PlainValue::Text("合计");
        row["m2"] = PlainMoney(total1);
        row["m3"] = PlainMoney(total2);
        write(row);
    }
    books.Exec("COMMIT");
}

// tavot.db's rows in their stored order, each value with its stored type (a real to its last bit).
inline std::vector<std::string> PlainReportRows(PlainBooks& books) {
    std::string names;
    for (const char* column : kPlainReportColumns)
        names += (names.empty() ? "" : ", ") + std::string(column);
    PlainStatement read(*books, "SELECT " + names + " FROM tavot.tavot ORDER BY rowid");
    std::vector<std::string> rows;
    while (read.Step()) {
        std::string row;
        for (int i = 0; i < kPlainReportWidth; ++i) {
            char number[40];
            switch (sqlite3_column_type(*read, i)) {
            case SQLITE_NULL:
                row += "null";
                break;
            case SQLITE_INTEGER:
                row += "int " + read.Text(i);
                break;
            case SQLITE_FLOAT:
                std::snprintf(number, sizeof number, "real %.17g", read.Number(i));
                row += number;
                break;
            default:
                row += "'" + read.Text(i) + "'";
            }
            row += i + 1 < kPlainReportWidth ? " | " : "";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
