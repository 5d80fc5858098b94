// The file is read page by page (page_reader): the schema from page 1 when it is readable, else the
// system's definition of the table named by the file; the rows from the table's b-tree, and, where that
// tree is damaged, from every table leaf page that no tree reaches and that is not free.
#include "table_recovery.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "data/table_defs.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/storage.h"

namespace fs = std::filesystem;

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;
using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

Statement prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    return Statement(stmt, &sqlite3_finalize);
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

bool isInternal(const std::string& name) {
    return strncasecmp(name.c_str(), "sqlite_", 7) == 0;
}

bool isUserTable(const SchemaRow& row) {
    return row.type == "table" && !isInternal(row.name);
}

// True when the statements of the file's schema make a database; a garbled text does not.
bool schemaUsable(const std::vector<SchemaRow>& schema) {
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    Connection db(raw, &sqlite3_close);
    sqlite3_collation_needed(raw, nullptr, collationNeeded);
    std::string error;
    bool anyTable = false;
    for (const SchemaRow& row : schema) {
        if (isInternal(row.name)) continue;
        if (!exec(raw, row.sql, error)) return false;
        anyTable = anyTable || row.type == "table";
    }
    return anyTable;
}

// A row of the schema table met on a leaf page that no tree reaches (the schema spanned several pages).
bool looksLikeSchemaRow(const PageRow& row) {
    const auto& v = row.values;
    return v.size() == 5 && v[0].type == SQLITE_TEXT &&
           (v[0].bytes == "table" || v[0].bytes == "index" || v[0].bytes == "view" ||
            v[0].bytes == "trigger") &&
           v[4].type == SQLITE_TEXT && strncasecmp(v[4].bytes.c_str(), "CREATE", 6) == 0;
}

// Row-id order, each row id once; the first one met (from the intact tree) wins.
void orderRows(std::vector<PageRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PageRow& a, const PageRow& b) { return a.rowid < b.rowid; });
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const PageRow& a, const PageRow& b) { return a.rowid == b.rowid; }),
               rows.end());
}

std::string readImage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void bindValue(sqlite3_stmt* stmt, int index, const StoredValue& v) {
    switch (v.type) {
    case SQLITE_INTEGER:
        sqlite3_bind_int64(stmt, index, v.integer);
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(stmt, index, v.real);
        break;
    case SQLITE_TEXT:
        sqlite3_bind_text(stmt, index, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
        break;
    case SQLITE_BLOB:
        sqlite3_bind_blob(stmt, index, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_bind_null(stmt, index);
    }
}

struct Column {
    std::string name;
    bool rowidAlias = false;
};

std::vector<Column> columnsOf(sqlite3* db, const std::string& table) {
    std::vector<Column> columns;
    int keys = 0;
    Statement stmt = prepare(db, "PRAGMA table_info(" + QuoteName(table) + ")");
    while (stmt && sqlite3_step(stmt.get()) == SQLITE_ROW) {
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 2));
        const bool key = sqlite3_column_int(stmt.get(), 5) > 0;
        keys += key;
        columns.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1)),
                           key && type && strcasecmp(type, "INTEGER") == 0});
    }
    if (keys != 1)
        for (Column& c : columns)
            c.rowidAlias = false;
    return columns;
}

// Inserts the rows with their row ids; a record shorter than the table (a column added later) leaves the
// rest to the column defaults, as SQLite reads such records. Returns the rows written.
long long insertRows(sqlite3* db, const SalvagedTable& table) {
    const std::vector<Column> columns = columnsOf(db, table.name);
    std::map<size_t, Statement> inserts; // by the number of values
    long long written = 0;
    for (const PageRow& row : table.rows) {
        const size_t n = row.values.size();
        if (n > columns.size()) continue; // not a row of this table
        auto it = inserts.find(n);
        if (it == inserts.end()) {
            std::string names, marks;
            bool alias = false;
            for (size_t i = 0; i < n; ++i) {
                names += "," + QuoteName(columns[i].name);
                marks += ",?";
                alias = alias || columns[i].rowidAlias;
            }
            // A row-id alias column holds the row id itself (its record value is null).
            const std::string sql = alias ? "INSERT INTO " + QuoteName(table.name) + "(" + names.substr(1) +
                                                ") VALUES(" + marks.substr(1) + ")"
                                          : "INSERT INTO " + QuoteName(table.name) + "(rowid" + names +
                                                ") VALUES(?" + marks + ")";
            it = inserts.emplace(n, prepare(db, sql)).first;
        }
        sqlite3_stmt* insert = it->second.get();
        if (!insert) continue;
        const bool alias =
            std::any_of(columns.begin(), columns.begin() + n, [](const Column& c) { return c.rowidAlias; });
        int index = 1;
        if (!alias) sqlite3_bind_int64(insert, index++, row.rowid);
        for (size_t i = 0; i < n; ++i, ++index) {
            if (columns[i].rowidAlias && row.values[i].type == SQLITE_NULL)
                sqlite3_bind_int64(insert, index, row.rowid);
            else
                bindValue(insert, index, row.values[i]);
        }
        written += sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    return written;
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

long long Salvage::rowsFound() const {
    long long rows = 0;
    for (const SalvagedTable& t : tables)
        rows += static_cast<long long>(t.rows.size());
    return rows;
}

bool Salvage::anythingFound() const {
    return rowsFound() > 0 ||
           std::any_of(tables.begin(), tables.end(), [](const SalvagedTable& t) { return t.treeIntact; });
}

Salvage SalvageRows(const std::string& path) {
    Salvage salvage;
    PageReader reader(readImage(path));
    salvage.userVersion = reader.userVersion();
    std::vector<SchemaRow> schema = reader.schema();
    if (schemaUsable(schema)) salvage.schema = std::move(schema);

    long long badCells = 0;
    int damagedTrees = 0;
    for (const SchemaRow& row : salvage.schema) {
        if (!isUserTable(row)) continue;
        PageScan scan = reader.walkTable(static_cast<uint32_t>(row.rootPage));
        badCells += scan.badCells;
        damagedTrees += scan.damaged;
        salvage.tables.push_back({row.name, std::move(scan.rows), !scan.damaged});
    }
    if (salvage.tables.empty()) {
        salvage.definition = FindTableDef(fs::path(path).filename().string());
        if (!salvage.definition) {
            salvage.problem = "表结构无法读取，且不是本系统的数据表";
            return salvage;
        }
        salvage.tables.push_back({TDatabase::TableNameOf(path), {}, false});
        damagedTrees = 1;
    }
    // Leaf pages no tree reaches belong to the one table whose tree is damaged; with several, to none.
    if (damagedTrees == 1) {
        PageScan orphans = reader.orphanRows();
        badCells += orphans.badCells;
        auto& target = std::find_if(salvage.tables.begin(), salvage.tables.end(), [](const SalvagedTable& t) {
                           return !t.treeIntact;
                       })->rows;
        for (PageRow& row : orphans.rows)
            if (!looksLikeSchemaRow(row)) target.push_back(std::move(row));
    }
    for (SalvagedTable& t : salvage.tables)
        orderRows(t.rows);
    salvage.seen = salvage.rowsFound() + badCells;
    salvage.unreadablePages = reader.unreadablePages();
    return salvage;
}

bool Rebuild(const Salvage& salvage, const std::string& target, long long& recovered, std::string& error) {
    recovered = 0;
    if (salvage.definition) {
        try {
            CreateTable(*salvage.definition, target);
            TDatabase::ForDirectory(fs::path(target).parent_path().string()).Detach(target);
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : "out of memory";
        sqlite3_close(raw);
        return false;
    }
    Connection db(raw, &sqlite3_close);
    sqlite3_collation_needed(raw, nullptr, collationNeeded);
    if (!exec(raw, "PRAGMA user_version=" + std::to_string(salvage.userVersion), error) ||
        !exec(raw, "BEGIN", error))
        return false;
    // Tables and indexes first, so a row that breaks a unique index is refused alone; triggers and views
    // after the rows, so nothing fires while they are written.
    for (const SchemaRow& row : salvage.schema)
        if ((isUserTable(row) || row.type == "index") && !exec(raw, row.sql, error)) return false;
    for (const SalvagedTable& table : salvage.tables)
        recovered += insertRows(raw, table);
    for (const SchemaRow& row : salvage.schema)
        if (row.type != "table" && row.type != "index" && !exec(raw, row.sql, error)) return false;
    if (!exec(raw, "COMMIT", error)) return false;

    std::vector<std::string> details;
    long long counted = 0;
    for (const SalvagedTable& table : salvage.tables) {
        Statement count = prepare(raw, "SELECT count(*) FROM " + QuoteName(table.name));
        counted +=
            count && sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int64(count.get(), 0) : -1;
    }
    if (CheckIntegrity(raw, details) != CheckResult::Good || counted != recovered) {
        error = "修复后的文件未通过检查";
        return false;
    }
    return true;
}
