// Rows written into and read back from a table file of the current folder, by field name.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "platform/sys/numbers.h"
#include "support/exact_rows.h"

// The rows of a table of an SQLite connection in rowid order, a row a line, each value as text ("NULL" for
// none) and "|"; false when the table cannot be read.
inline bool RowsAsText(sqlite3* db, const std::string& table, std::string& text) {
    sqlite3_stmt* rows = nullptr;
    const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) return false;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(rows); ++c) {
            const unsigned char* value = sqlite3_column_text(rows, c);
            text += (value ? reinterpret_cast<const char*>(value) : "NULL") + std::string("|");
        }
        text += "\n";
    }
    sqlite3_finalize(rows);
    return true;
}

inline void AddRow(const char* file, const std::vector<std::pair<const char*, Variant>>& values) {
    TTable table;
    table.SetTableName(file);
    table.Open();
    table.Append();
    for (const auto& [field, value] : values)
        table.FieldByName(field)->SetValue(value);
    table.Post();
}

// Statements run on a table file through a plain SQLite connection of their own, as another program runs
// them while the program has the file open; false (with SQLite's message added as a failure) when one fails.
inline bool RunElsewhere(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    AddGbkCollation(db);
    ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) ADD_FAILURE() << path << ": " << sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    return ok;
}

// The first row whose field holds the value, as field texts; empty when there is none.
inline std::map<std::string, std::string> StoredRow(const char* file, const char* field,
                                                    const std::string& value) {
    TTable table;
    table.SetTableName(file);
    table.Open();
    std::map<std::string, std::string> row;
    if (!table.Locate(field, {Variant(value)})) return row;
    for (int i = 0; i < table.FieldCount(); ++i)
        row[table.Fields(i)->FieldName()] = table.Fields(i)->AsString();
    return row;
}

inline int StoredRowCount(const char* file) {
    TTable table;
    table.SetTableName(file);
    table.Open();
    return table.RecordCount();
}

// A value as the user types it into a cell.
inline std::string TypedText(const Variant& value) {
    if (value.IsText()) return value.Text();
    return value.IsNull() ? "" : FloatToStr(value.Number());
}

