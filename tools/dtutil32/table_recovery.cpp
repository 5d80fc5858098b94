// Integrity check and row-by-row recovery of SQLite table files. A damaged b-tree page stops a scan;
// the scan then resumes at the first row id past the damage that can be read again.
#include "table_recovery.h"

#include <strings.h>

#include <climits>
#include <memory>

#include "platform/db/storage.h"

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    return Statement(stmt, &sqlite3_finalize);
}

std::string quoted(const std::string& name) {
    std::string q = "\"";
    for (char c : name)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

bool isDamage(int code) {
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

// The same order as the program's own connection, so the check judges indexes as the program built them.
int gbkCollation(void*, int lenA, const void* a, int lenB, const void* b) {
    return CompareText(std::string(static_cast<const char*>(a), lenA),
                       std::string(static_cast<const char*>(b), lenB));
}

// Text columns of the table files use the GBK collation; any other unknown collation stays unknown,
// so a file that needs one is reported as not checked rather than judged with a wrong order.
void collationNeeded(void*, sqlite3* db, int, const char* name) {
    if (strcasecmp(name, "GBK") == 0) sqlite3_create_collation(db, name, SQLITE_UTF8, nullptr, gbkCollation);
}

bool exec(sqlite3* db, const std::string& sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

struct SchemaEntry {
    std::string type, name, sql;
};

bool readSchema(sqlite3* src, std::vector<SchemaEntry>& schema, std::string& error) {
    Statement stmt = prepare(src, "SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL");
    if (!stmt) {
        error = sqlite3_errmsg(src);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(stmt.get(), i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        schema.push_back({text(0), text(1), text(2)});
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(src);
    return rc == SQLITE_DONE;
}

std::vector<std::string> columnsOf(sqlite3* src, const std::string& table) {
    std::vector<std::string> columns;
    Statement stmt = prepare(src, "PRAGMA table_info(" + quoted(table) + ")");
    while (stmt && sqlite3_step(stmt.get()) == SQLITE_ROW)
        columns.push_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1)));
    return columns;
}

// Copies rows of one table; with row ids, from `from` on in row-id order. Returns the step result
// that ended the scan and leaves the last row id copied in last.
class TableCopier {
public:
    TableCopier(sqlite3* src, sqlite3* dst, const std::string& table, bool hasRowId)
        : src_(src), hasRowId_(hasRowId) {
        std::string list, marks;
        for (const std::string& c : columnsOf(src, table)) {
            list += (list.empty() ? "" : ",") + quoted(c);
            marks += marks.empty() ? "?" : ",?";
        }
        if (hasRowId) {
            select_ = "SELECT rowid," + list + " FROM " + quoted(table) + " WHERE rowid>=? ORDER BY rowid";
            insert_ =
                prepare(dst, "INSERT INTO " + quoted(table) + "(rowid," + list + ") VALUES(?," + marks + ")");
        } else {
            select_ = "SELECT " + list + " FROM " + quoted(table);
            insert_ = prepare(dst, "INSERT INTO " + quoted(table) + "(" + list + ") VALUES(" + marks + ")");
        }
    }

    bool ready() const { return insert_ != nullptr; }

    // Scans from row id `from`; counts copied rows. True when the scan reached the end cleanly.
    bool scan(long long from, long long& last, bool& anyRead, long long& copied, bool& insertFailed) {
        Statement stmt = prepare(src_, select_);
        if (!stmt) return false;
        if (hasRowId_) sqlite3_bind_int64(stmt.get(), 1, from);
        anyRead = false;
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            anyRead = true;
            const int n = sqlite3_column_count(stmt.get());
            for (int i = 0; i < n; ++i)
                sqlite3_bind_value(insert_.get(), i + 1, sqlite3_column_value(stmt.get(), i));
            if (hasRowId_) last = sqlite3_column_int64(stmt.get(), 0);
            if (sqlite3_step(insert_.get()) == SQLITE_DONE)
                ++copied;
            else
                insertFailed = true;
            sqlite3_reset(insert_.get());
        }
        return rc == SQLITE_DONE;
    }

    // True when a scan starting at `from` can at least begin (its first step does not hit damage).
    bool readableFrom(long long from) {
        Statement stmt = prepare(src_, select_);
        if (!stmt) return false;
        sqlite3_bind_int64(stmt.get(), 1, from);
        const int rc = sqlite3_step(stmt.get());
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    }

private:
    sqlite3* src_;
    bool hasRowId_;
    std::string select_;
    Statement insert_{nullptr, &sqlite3_finalize};
};

// The first row id after `failed` from which reading works again, or false when none does.
bool findRestart(TableCopier& copier, long long failed, long long& restart) {
    long long bad = failed, step = 1;
    long long good = 0;
    bool found = false;
    while (!found) {
        if (bad > LLONG_MAX - step) return false;
        const long long probe = bad + step;
        if (copier.readableFrom(probe)) {
            good = probe;
            found = true;
        } else {
            bad = probe;
            if (step > LLONG_MAX / 2) return false;
            step *= 2;
        }
    }
    while (good - bad > 1) { // narrow down, so rows just past the damage are not skipped
        const long long mid = bad + (good - bad) / 2;
        (copier.readableFrom(mid) ? good : bad) = mid;
    }
    restart = good;
    return true;
}

bool copyTable(sqlite3* src, sqlite3* dst, const std::string& table, RecoveredTable& result,
               std::string& error) {
    result.name = table;
    const bool hasRowId = prepare(src, "SELECT rowid FROM " + quoted(table) + " LIMIT 0") != nullptr;
    TableCopier copier(src, dst, table, hasRowId);
    if (!copier.ready()) {
        error = "无法写入表 " + table + "：" + sqlite3_errmsg(dst);
        return false;
    }
    long long from = LLONG_MIN, last = LLONG_MIN;
    bool insertFailed = false;
    for (;;) {
        bool anyRead = false;
        if (copier.scan(from, last, anyRead, result.rows, insertFailed)) break;
        result.rowsLost = true;
        if (!hasRowId) break;
        const long long failedAt = anyRead ? last : from;
        if (!findRestart(copier, failedAt, from)) break;
        last = from;
    }
    result.rowsLost = result.rowsLost || insertFailed;
    return true;
}

} // namespace

sqlite3* OpenForCheck(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 3000);
    sqlite3_collation_needed(db, nullptr, collationNeeded);
    return db;
}

CheckResult CheckIntegrity(sqlite3* db, std::vector<std::string>& details) {
    Statement stmt = prepare(db, "PRAGMA integrity_check");
    if (!stmt) {
        details.push_back(sqlite3_errmsg(db));
        return isDamage(sqlite3_extended_errcode(db)) ? CheckResult::Damaged : CheckResult::Unchecked;
    }
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const unsigned char* line = sqlite3_column_text(stmt.get(), 0);
        if (line) details.emplace_back(reinterpret_cast<const char*>(line));
    }
    if (rc != SQLITE_DONE) {
        details.push_back(sqlite3_errmsg(db));
        return isDamage(rc) ? CheckResult::Damaged : CheckResult::Unchecked;
    }
    return details.size() == 1 && details[0] == "ok" ? CheckResult::Good : CheckResult::Damaged;
}

bool RecoverInto(sqlite3* src, const std::string& target, std::vector<RecoveredTable>& tables,
                 std::string& error) {
    std::vector<SchemaEntry> schema;
    if (!exec(src, "BEGIN", error) || !readSchema(src, schema, error)) {
        error = "无法读取表结构：" + error;
        return false;
    }
    sqlite3* dst = nullptr;
    if (sqlite3_open_v2(target.c_str(), &dst,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
                        nullptr) != SQLITE_OK) {
        error = dst ? sqlite3_errmsg(dst) : "out of memory";
        sqlite3_close(dst);
        return false;
    }
    sqlite3_collation_needed(dst, nullptr, collationNeeded);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closeDst(dst, &sqlite3_close);

    Statement version = prepare(src, "PRAGMA user_version");
    const long long userVersion =
        version && sqlite3_step(version.get()) == SQLITE_ROW ? sqlite3_column_int64(version.get(), 0) : 0;
    if (!exec(dst, "PRAGMA user_version=" + std::to_string(userVersion), error) || !exec(dst, "BEGIN", error))
        return false;
    auto isInternal = [](const std::string& name) { return strncasecmp(name.c_str(), "sqlite_", 7) == 0; };
    for (const SchemaEntry& e : schema)
        if (e.type == "table" && !isInternal(e.name) && !exec(dst, e.sql, error)) return false;
    for (const SchemaEntry& e : schema) {
        if (e.type != "table" || isInternal(e.name)) continue;
        tables.emplace_back();
        if (!copyTable(src, dst, e.name, tables.back(), error)) return false;
    }
    // Indexes, views and triggers come last, so rebuilt indexes cover every recovered row.
    for (const SchemaEntry& e : schema)
        if (e.type != "table" && !isInternal(e.name) && !exec(dst, e.sql, error)) {
            error = "无法重建 " + e.name + "：" + error;
            return false;
        }
    // AUTOINCREMENT counters, where the table had them.
    if (prepare(src, "SELECT 1 FROM sqlite_sequence") && prepare(dst, "SELECT 1 FROM sqlite_sequence")) {
        RecoveredTable counters;
        if (!exec(dst, "DELETE FROM sqlite_sequence", error) ||
            !copyTable(src, dst, "sqlite_sequence", counters, error))
            return false;
    }
    if (!exec(dst, "COMMIT", error)) return false;
    Statement check = prepare(dst, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW ||
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) != "ok") {
        error = "修复后的文件未通过检查";
        return false;
    }
    return true;
}
