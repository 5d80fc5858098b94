// The file is read page by page (page_reader): a table of the system gets its definition's columns, the
// file's own statement (when page 1 still holds it) telling which value of a record is which column; any
// other file is rebuilt from its own schema. The rows come from the table's b-tree, and, where that tree
// is damaged, from every table leaf page that no tree reaches and that is not free.
#include "table_recovery.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <QString>

#include "data/table_defs.h"
#include "data/table_file_check.h"
#include "platform/db/database.h"
#include "platform/db/row_order.h"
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

// The columns of a CREATE TABLE statement read leniently, so that a garbled name is still a name: the
// text within the outer brackets split at top-level commas, table constraints left out.
std::vector<FieldDef> statementColumns(const std::string& sql) {
    std::vector<std::string> parts(1);
    const size_t open = sql.find('(');
    int depth = 0;
    char quote = 0;
    for (size_t i = open == std::string::npos ? sql.size() : open + 1; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'' || c == '`' || c == '[') {
            quote = c == '[' ? ']' : c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && depth-- == 0) {
            break;
        } else if (c == ',' && depth == 0) {
            parts.emplace_back();
            continue;
        }
        parts.back() += c;
    }
    std::vector<FieldDef> columns;
    for (const std::string& part : parts) {
        const size_t begin = part.find_first_not_of(" \t\r\n");
        if (begin == std::string::npos) continue;
        size_t end = part.find_first_of(" \t\r\n", begin);
        std::string name = part.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        const char first = part[begin];
        if (first == '"' || first == '`' || first == '[' || first == '\'') {
            const char close = first == '[' ? ']' : first;
            name.clear();
            for (end = begin + 1; end < part.size(); ++end) {
                if (part[end] == close && (end + 1 >= part.size() || part[end + 1] != close)) break;
                name += part[end];
                end += part[end] == close; // a doubled quote stands for one
            }
            ++end;
        } else {
            for (const char* constraint : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})
                if (strcasecmp(name.c_str(), constraint) == 0) name.clear();
            if (name.empty()) continue;
        }
        columns.push_back(FieldFromDeclared(name, end < part.size() ? part.substr(end) : ""));
    }
    return columns;
}

// For each column of the file, the definition's column that takes its values: the one of the same name
// (letter case ignored), else the one at the same place that keeps the same kind of value.
std::vector<std::string> mapColumns(const TableDef& def, const std::vector<FieldDef>& file,
                                    Salvage& salvage) {
    std::vector<std::string> map(file.size());
    std::vector<bool> taken(def.fields.size());
    for (size_t i = 0; i < file.size(); ++i) {
        if (strcasecmp(file[i].name.c_str(), kOrderColumn) == 0) map[i] = kOrderColumn;
        for (size_t j = 0; j < def.fields.size() && map[i].empty(); ++j)
            if (!taken[j] && strcasecmp(file[i].name.c_str(), def.fields[j].name.c_str()) == 0) {
                map[i] = def.fields[j].name;
                taken[j] = true;
            }
    }
    for (size_t i = 0; i < file.size(); ++i) {
        if (!map[i].empty()) continue;
        if (i < def.fields.size() && !taken[i] && ValueKind(file[i].type) == ValueKind(def.fields[i].type)) {
            map[i] = def.fields[i].name;
            taken[i] = true;
            salvage.columnNotes.push_back("列“" + ShownName(file[i].name) + "”按位置和类型作为“" + map[i] +
                                          "”恢复");
        } else {
            salvage.columnNotes.push_back("列“" + ShownName(file[i].name) +
                                          "”对应不上本表的列，其数据没有恢复");
            salvage.columnsDropped = true;
        }
    }
    return map;
}

// Without the file's statement a record is read in the definition's order; one value more is the
// row-order column, which is added last.
std::vector<std::string> definitionColumns(const TableDef& def) {
    std::vector<std::string> names;
    for (const FieldDef& field : def.fields)
        names.push_back(field.name);
    names.push_back(kOrderColumn);
    return names;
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
    bool notNull = false;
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
                           key && type && strcasecmp(type, "INTEGER") == 0,
                           sqlite3_column_int(stmt.get(), 3) != 0});
    }
    if (keys != 1)
        for (Column& c : columns)
            c.rowidAlias = false;
    return columns;
}

// The insert of records with a given number of values: the statement and, for each value it takes, the
// value's place in the record and the column it goes to.
struct Insert {
    Statement statement{nullptr, &sqlite3_finalize};
    std::vector<std::pair<size_t, const Column*>> values;
    bool alias = false; // a row-id alias column takes the row id
};

Insert prepareInsert(sqlite3* db, const SalvagedTable& table, const std::vector<std::string>& targets,
                     const std::vector<Column>& columns, size_t count) {
    Insert insert;
    std::string names, marks;
    for (size_t i = 0; i < count; ++i) {
        const auto column = std::find_if(columns.begin(), columns.end(), [&](const Column& c) {
            return !targets[i].empty() && strcasecmp(c.name.c_str(), targets[i].c_str()) == 0;
        });
        if (column == columns.end()) continue;
        insert.values.emplace_back(i, &*column);
        names += "," + QuoteName(column->name);
        marks += ",?";
        insert.alias = insert.alias || column->rowidAlias;
    }
    // A row-id alias column holds the row id itself (its record value is null).
    const std::string sql =
        insert.alias ? "INSERT INTO " + QuoteName(table.name) + "(" + names.substr(1) + ") VALUES(" +
                           marks.substr(1) + ")"
                     : "INSERT INTO " + QuoteName(table.name) + "(rowid" + names + ") VALUES(?" + marks + ")";
    insert.statement = prepare(db, sql);
    return insert;
}

// Inserts the rows with their row ids; a record shorter than the table (a column added later) leaves the
// rest to the column defaults, as SQLite reads such records. Returns the rows written.
long long insertRows(sqlite3* db, const SalvagedTable& table) {
    const std::vector<Column> columns = columnsOf(db, table.name);
    std::vector<std::string> targets = table.columns;
    if (targets.empty())
        for (const Column& c : columns)
            targets.push_back(c.name);
    std::map<size_t, Insert> inserts; // by the number of values
    long long written = 0;
    for (const PageRow& row : table.rows) {
        const size_t n = row.values.size();
        if (n > targets.size()) continue; // not a row of this table
        auto it = inserts.find(n);
        if (it == inserts.end()) it = inserts.emplace(n, prepareInsert(db, table, targets, columns, n)).first;
        const Insert& insert = it->second;
        sqlite3_stmt* stmt = insert.statement.get();
        if (!stmt) continue;
        int index = 1;
        if (!insert.alias) sqlite3_bind_int64(stmt, index++, row.rowid);
        for (const auto& [place, column] : insert.values) {
            const StoredValue& value = row.values[place];
            if (column->rowidAlias && value.type == SQLITE_NULL)
                sqlite3_bind_int64(stmt, index++, row.rowid);
            else if (column->notNull && value.type == SQLITE_NULL) // the definition keeps text non-null
                sqlite3_bind_text(stmt, index++, "", 0, SQLITE_STATIC);
            else
                bindValue(stmt, index++, value);
        }
        written += sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    return written;
}

} // namespace

bool ShapedLike(const TableDef& def, const std::vector<std::string>& names) {
    size_t columns = 0, matched = 0;
    for (const std::string& name : names) {
        if (strcasecmp(name.c_str(), kOrderColumn) == 0) continue;
        ++columns;
        matched += std::any_of(def.fields.begin(), def.fields.end(), [&](const FieldDef& f) {
            return strcasecmp(f.name.c_str(), name.c_str()) == 0;
        });
    }
    return matched * 2 >= columns;
}

std::string ShownName(const std::string& name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toStdString();
}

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

Salvage::LostRows Salvage::lostRows(long long recovered) const {
    LostRows lost{seen - recovered, unreadablePages > 0};
    const long long perPage = pageSize > 8 ? (pageSize - 8) / 5 : 0; // the most cells a page holds
    for (const SalvagedTable& t : tables)
        for (const LostRange& range : t.lost) {
            if (!range.bounded || range.high <= range.low) {
                lost.atLeast = true;
                continue;
            }
            const auto byRowid = [](const PageRow& row, long long id) { return row.rowid < id; };
            const auto from = std::lower_bound(t.rows.begin(), t.rows.end(), range.low + 1, byRowid);
            const auto to = std::lower_bound(t.rows.begin(), t.rows.end(), range.high + 1, byRowid);
            const long long missing = std::max(0LL, range.high - range.low - (to - from));
            lost.atLeast |= missing > perPage;
            lost.count += std::min(perPage, missing);
        }
    return lost;
}

Salvage SalvageRows(const std::string& path) {
    Salvage salvage;
    PageReader reader(readImage(path));
    salvage.userVersion = reader.userVersion();
    salvage.pageSize = reader.pageSize();
    salvage.statedPageSize = reader.statedPageSize();
    salvage.definition = FindTableDef(fs::path(path).filename().string());
    std::vector<SchemaRow> schema = reader.schema();

    long long badCells = 0;
    int damagedTrees = 0;
    auto walk = [&](const SchemaRow& row) {
        PageScan scan = reader.walkTable(static_cast<uint32_t>(row.rootPage));
        badCells += scan.badCells;
        damagedTrees += scan.damaged;
        return SalvagedTable{row.name, std::move(scan.rows), !scan.damaged, {}, std::move(scan.lost)};
    };
    // The file's table: the one of its name, else its only one.
    const std::string name = TDatabase::TableNameOf(path);
    std::vector<const SchemaRow*> tables;
    for (const SchemaRow& row : schema)
        if (isUserTable(row)) tables.push_back(&row);
    auto own = std::find_if(tables.begin(), tables.end(), [&](const SchemaRow* row) {
        return strcasecmp(row->name.c_str(), name.c_str()) == 0;
    });
    if (own == tables.end() && tables.size() == 1) own = tables.begin();
    // A file of another shape under a known name is rebuilt as it is, like any other file.
    if (salvage.definition && own != tables.end()) {
        std::vector<std::string> names;
        for (const FieldDef& column : statementColumns((*own)->sql))
            names.push_back(column.name);
        if (!ShapedLike(*salvage.definition, names)) salvage.definition = nullptr;
    }
    if (salvage.definition) {
        // Rows of any other table of the file are lost.
        for (const SchemaRow* row : tables)
            if (own == tables.end() || row != *own)
                badCells += static_cast<long long>(walk(*row).rows.size());
        SalvagedTable table{name, {}, false, definitionColumns(*salvage.definition), {}};
        if (own != tables.end()) {
            table = walk(**own);
            table.name = name;
            table.columns = mapColumns(*salvage.definition, statementColumns((*own)->sql), salvage);
        } else {
            damagedTrees = 1;
        }
        salvage.tables.push_back(std::move(table));
    } else {
        if (schemaUsable(schema)) salvage.schema = std::move(schema);
        for (const SchemaRow& row : salvage.schema)
            if (isUserTable(row)) salvage.tables.push_back(walk(row));
        if (salvage.tables.empty()) {
            salvage.problem = "表结构无法读取，且不是本系统的数据表";
            return salvage;
        }
    }
    // Leaf pages no tree reaches belong to the one table whose tree is damaged; with several, to no
    // table: their rows count as lost. With every tree whole they are left over from deleted rows.
    PageScan orphans = reader.orphanRows();
    badCells += orphans.badCells;
    auto target = std::find_if(salvage.tables.begin(), salvage.tables.end(),
                               [](const SalvagedTable& t) { return !t.treeIntact; });
    for (PageRow& row : orphans.rows) {
        if (looksLikeSchemaRow(row)) continue;
        if (damagedTrees == 1 && target != salvage.tables.end())
            target->rows.push_back(std::move(row));
        else
            badCells += damagedTrees > 1;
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
    // The row-order column of a known table comes back when a row has a value for it.
    for (const SalvagedTable& table : salvage.tables) {
        const auto place = std::find(table.columns.begin(), table.columns.end(), kOrderColumn);
        const auto ordered = [&](const PageRow& row) {
            return row.values.size() > size_t(place - table.columns.begin());
        };
        if (salvage.definition && place != table.columns.end() &&
            std::any_of(table.rows.begin(), table.rows.end(), ordered) &&
            !exec(raw,
                  "ALTER TABLE " + QuoteName(table.name) + " ADD COLUMN " + QuoteName(kOrderColumn) + " REAL",
                  error))
            return false;
    }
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
