// The peers of 全选/取消 and 开始统计: a plain SQLite program on a connection of its own, reading and
// writing the folder's table files with statements prepared once a run, and computing 开始统计's figures
// with its own code (最早日期 ticked: every line up to the end priced by the statistics deduction scheme,
// the holiday refunds, the payments by kind). It shares no code with the program.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

class PlainStatement {
public:
    PlainStatement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~PlainStatement() { sqlite3_finalize(st_); }
    PlainStatement(const PlainStatement&) = delete;
    PlainStatement& operator=(const PlainStatement&) = delete;
    bool Step() {
        const int rc = sqlite3_step(st_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        return rc == SQLITE_ROW;
    }
    void Run() { // steps a write through and makes it ready for its next bindings
        Step();
        sqlite3_reset(st_);
    }
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(st_, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    bool Null(int column) const { return sqlite3_column_type(st_, column) == SQLITE_NULL; }
    double Number(int column) const { return sqlite3_column_double(st_, column); }
    sqlite3_stmt* operator*() const { return st_; }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// The folder's tables on a connection of the peer's own: the contracts' file as its main database, the
// others attached, each with the page cache the program gives a table file.
class PlainBooks {
public:
    explicit PlainBooks(const std::string& folder) {
        if (sqlite3_open_v2((folder + "/tavo3.DB").c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_busy_timeout(db_, 5000);
        Exec("PRAGMA main.cache_size = -16384");
        for (const char* name : {"tavo21", "taget", "tavojr"}) {
            const std::string file = folder + "/" + name + (std::string(name) == "taget" ? ".db" : ".DB");
            Exec("ATTACH '" + file + "' AS " + name);
            Exec("PRAGMA " + std::string(name) + ".cache_size = -16384");
        }
    }
    ~PlainBooks() { sqlite3_close_v2(db_); }
    PlainBooks(const PlainBooks&) = delete;
    PlainBooks& operator=(const PlainBooks&) = delete;
    sqlite3* operator*() const { return db_; }
    void Exec(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_ = nullptr;
};

inline std::string PlainToday() {
    char today[16];
    const time_t now = time(nullptr);
    std::strftime(today, sizeof today, "%Y-%m-%d", localtime(&now));
    return today;
}

// Dates as day numbers from their "yyyy-mm-dd" texts; kNoDay for a text that is no date.
inline constexpr long kNoDay = -100000000;

inline long PlainDay(const std::string& text) {
    int y = 0, m = 0, d = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
        return kNoDay;
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400, yoe = y - era * 400;
    const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

inline std::string PlainDayText(long day) {
    const long z = day + 719468, era = (z >= 0 ? z : z - 146096) / 146097, doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9, y = yoe + era * 400 + (m <= 2);
    char text[64];
    std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", y, m, d);
    return text;
}

// A value as the tables keep it once written with the decimals, after the small offset.
inline double PlainRound(double value, double scale, double offset = 0.000001) {
    return std::round((value + offset) * scale) / scale;
}

// Every listed contract's tick set to mark in one transaction, as 全选/取消 does.
inline void PlainTickAll(PlainBooks& books, const char* mark) {
    PlainStatement list(*books, "SELECT rowid FROM main.tavo3 WHERE m15<1");
    PlainStatement tick(*books, "UPDATE main.tavo3 SET m0=? WHERE rowid=?");
    books.Exec("BEGIN");
    while (list.Step()) {
        sqlite3_bind_text(*tick, 1, mark, -1, SQLITE_STATIC);
        sqlite3_bind_int64(*tick, 2, sqlite3_column_int64(*list, 0));
        tick.Run();
    }
    books.Exec("COMMIT");
}

// 开始统计 with 最早日期 ticked over the contracts opened up to today, ending at periodEnd (yyyy-mm-dd).
inline void PlainPass(PlainBooks& books, const std::string& periodEnd) {
    struct Contract {
        long long id;
        bool ticked;
        long end;
        int rule;
    };
    struct Line {
        long long id;
        long date;
        double kind, out, back, rent, other;
        std::string item; // code, name, size and unit
        bool rented;      // a daily rent is stored
    };
    struct Payment {
        long date;
        double amount;
        std::string kind;
    };
    struct Period {
        long from, to;
        double refund;
    };
    std::vector<Contract> listed;
    std::unordered_map<std::string, size_t> byNumber;
    {
        const std::string today = PlainToday();
        PlainStatement list(*books, "SELECT rowid, m0, m1, m11, m14, m19 FROM main.tavo3 "
                                    "WHERE m15<1 AND m6>='1900-01-01' AND m6<=?");
        sqlite3_bind_text(*list, 1, today.c_str(), -1, SQLITE_TRANSIENT);
        const long end = PlainDay(periodEnd);
        while (list.Step()) {
            Contract c{sqlite3_column_int64(*list, 0), list.Text(1) == "√", end, 0};
            if (c.ticked && list.Text(3) == "是") {
                const long settled = PlainDay(list.Text(4));
                if (settled == kNoDay) throw std::runtime_error("a terminated contract without its settlement date");
                if (settled <= end) c.end = settled;
            }
            const long long rule = list.Null(5) ? 1 : sqlite3_column_int64(*list, 5); // blank: 只算尾
            c.rule = static_cast<int>(rule);
            if (c.ticked) byNumber.emplace(list.Text(2), listed.size());
            listed.push_back(c);
        }
    }
    std::vector<std::vector<Line>> lines(listed.size());
    {
        // A line without a date takes the first date of its document (number and direction) in stored order.
        struct Read {
            Line line;
            std::string date, document;
            bool inDocument;
        };
        std::vector<std::vector<Read>> read(listed.size());
        PlainStatement rows(*books, "SELECT rowid, m10, m8, m18, m17, m5, m6, m13, m1, m2, m3, m4, m20 "
                                    "FROM tavo21.tavo21 ORDER BY rowid");
        while (rows.Step()) {
            const auto c = byNumber.find(rows.Text(1));
            if (c == byNumber.end()) continue;
            read[c->second].push_back({{sqlite3_column_int64(*rows, 0), kNoDay, rows.Number(3), rows.Number(4),
                                        rows.Number(5), rows.Number(6), rows.Number(7),
                                        rows.Text(8) + '\x1f' + rows.Text(9) + '\x1f' + rows.Text(10) + '\x1f' +
                                            rows.Text(11),
                                        !rows.Null(6)},
                                       rows.Text(2), rows.Text(12), !rows.Null(12)});
        }
        for (size_t c = 0; c < read.size(); ++c) {
            std::map<std::pair<std::string, bool>, std::string> documentDates;
            for (const Read& r : read[c])
                if (r.inDocument && !r.date.empty()) documentDates.emplace(std::pair{r.document, r.line.kind > 0}, r.date);
            for (Read& r : read[c]) {
                if (r.date.empty() && r.inDocument)
                    if (const auto d = documentDates.find({r.document, r.line.kind > 0}); d != documentDates.end())
                        r.date = d->second;
                r.line.date = PlainDay(r.date);
                if (r.line.date != kNoDay && r.line.date <= listed[c].end) lines[c].push_back(std::move(r.line));
            }
        }
    }
    std::vector<std::vector<Payment>> payments(listed.size());
    {
        PlainStatement read(*books, "SELECT m7, m1, m3, m4 FROM taget.taget WHERE m1 IS NOT NULL");
        while (read.Step())
            if (const auto c = byNumber.find(read.Text(0)); c != byNumber.end())
                payments[c->second].push_back({PlainDay(read.Text(1)), read.Number(2), read.Text(3)});
    }
    std::vector<std::vector<Period>> periods(listed.size());
    {
        PlainStatement read(*books, "SELECT m5, m2, m3, m4 FROM tavojr.tavojr ORDER BY rowid");
        while (read.Step())
            if (const auto c = byNumber.find(read.Text(0)); c != byNumber.end())
                periods[c->second].push_back({PlainDay(read.Text(1)), PlainDay(read.Text(2)), read.Number(3)});
    }
    // The rent of the items still out at a date (quantity above 0, a daily rent stored) over some days.
    auto inRent = [](const std::vector<Line>& own, long date, long days) {
        std::map<std::pair<std::string, double>, double> quantities;
        for (const Line& l : own)
            if (l.date <= date && l.rented) quantities[{l.item, l.rent}] += l.out - l.back;
        double refund = 0;
        for (const auto& [item, quantity] : quantities)
            if (std::round(quantity * 1000) > 0) refund += quantity * item.second * static_cast<double>(days);
        return refund;
    };
    PlainStatement totals(*books, "UPDATE main.tavo3 SET m9=?, m16=?, m17=?, m18=?, m12=?, m10=?, m13=?, m2u=? "
                                  "WHERE rowid=?");
    PlainStatement blank(*books, "UPDATE main.tavo3 SET m9=NULL, m16=NULL, m17=NULL, m18=NULL, m12=NULL, "
                                 "m10=NULL, m13=NULL WHERE rowid=?");
    PlainStatement both(*books, "UPDATE tavo21.tavo21 SET m14=?, m7=? WHERE rowid=?");
    PlainStatement dateOnly(*books, "UPDATE tavo21.tavo21 SET m14=? WHERE rowid=?");
    const long first = PlainDay("1900-01-01");
    books.Exec("BEGIN");
    for (size_t index = 0; index < listed.size(); ++index) {
        const Contract& c = listed[index];
        if (!c.ticked) {
            sqlite3_bind_int64(*blank, 1, c.id);
            blank.Run();
            continue;
        }
        // 只算头 (0) charges one day more; 算两头 (2) one more on the way out, 两头都不算 (3) one less.
        const int adjust = c.rule == 3 ? -1 : c.rule > 0 ? c.rule - 1 : c.rule;
        const long headDay = c.rule == 0 ? 1 : 0;
        const std::string endText = PlainDayText(c.end);
        double rent = 0, other = 0, compensation = 0, refund = 0;
        for (const Line& l : lines[index]) {
            std::optional<double> amount;
            if (l.kind > 0) {
                const double days = std::max<double>(static_cast<double>(c.end - l.date + adjust), 0) + headDay;
                amount = PlainRound(days * l.out * l.rent, 1000);
            } else if (l.kind == -1 || l.kind == -2) {
                const double days = static_cast<double>(l.date - c.end - headDay);
                amount = PlainRound(days * l.back * l.rent, 1000, -0.000001);
            }
            if (amount) {
                rent += *amount;
                if (l.other != 0 || l.kind == -2) {
                    const double fee = PlainRound(l.other, 1000);
                    other += fee;
                    if (l.kind == -2) compensation += fee;
                }
            }
            PlainStatement& update = amount ? both : dateOnly;
            int at = 0;
            sqlite3_bind_text(*update, ++at, endText.c_str(), -1, SQLITE_STATIC);
            if (amount) sqlite3_bind_double(*update, ++at, *amount);
            sqlite3_bind_int64(*update, ++at, l.id);
            update.Run();
        }
        for (const Period& p : periods[index]) {
            if (p.to > c.end && p.from <= c.end)
                refund += inRent(lines[index], c.end, c.end - std::max(p.from, first) + 1);
            else if (p.to <= c.end && p.from >= first)
                refund += p.refund;
            else if (p.to <= c.end && p.from < first && p.to >= first)
                refund += inRent(lines[index], p.to, p.to - first + 1);
        }
        double deposits = 0, paidRent = 0, paidCompensation = 0, fees = 0;
        for (const Payment& p : payments[index]) {
            if (p.date == kNoDay || p.date > c.end) continue;
            if (p.kind == "押金" || p.kind == "退押金")
                deposits += p.amount;
            else if (p.kind.find("租") != std::string::npos)
                paidRent += p.amount;
            else if (p.kind.find("赔偿") != std::string::npos)
                paidCompensation += p.amount;
            else if (p.kind == "运费" || p.kind == "其它杂费")
                fees += p.amount;
        }
        const double values[] = {rent,         rent + other - refund, other,    refund,
                                 compensation, paidRent,              paidCompensation,
                                 deposits + paidRent + paidCompensation + fees};
        int at = 0;
        for (double value : values)
            sqlite3_bind_double(*totals, ++at, PlainRound(value, 100));
        sqlite3_bind_int64(*totals, ++at, c.id);
        totals.Run();
    }
    books.Exec("COMMIT");
}

// What 开始统计 leaves in the tables: every contract's figures and every line's rent and end date, each
// value as its text, a blank as "-".
inline std::vector<std::string> PlainPassFigures(PlainBooks& books) {
    std::vector<std::string> figures;
    auto read = [&](const char* sql, int columns) {
        PlainStatement rows(*books, sql);
        while (rows.Step()) {
            std::string row = rows.Text(0);
            for (int i = 1; i <= columns; ++i)
                row += '|' + (rows.Null(i) ? std::string("-") : rows.Text(i));
            figures.push_back(std::move(row));
        }
    };
    read("SELECT rowid, m9, m16, m17, m18, m12, m10, m13, m2u FROM main.tavo3 ORDER BY rowid", 8);
    read("SELECT rowid, m7, m14 FROM tavo21.tavo21 ORDER BY rowid", 2);
    return figures;
}

// "" when the program's rows are the peer's, in the same order; else the first that differs.
inline std::string FirstRowDifference(const std::vector<std::string>& ours, const std::vector<std::string>& plain) {
    for (size_t i = 0; i < std::min(ours.size(), plain.size()); ++i)
        if (ours[i] != plain[i]) return "row " + std::to_string(i + 1) + ": " + ours[i] + " against " + plain[i];
    if (ours.size() != plain.size())
        return std::to_string(ours.size()) + " rows against " + std::to_string(plain.size());
    return "";
}
