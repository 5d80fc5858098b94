// Whether a table file is whole: it holds the table of the definition (by its base name, or its only
// table) with the definition's columns and kinds of value, and passes the integrity check. Read only.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "data/table_file_check.h"
#include "platform/db/table_def.h"

inline bool IsWholeTableFile(const std::string& path, const TableDef& def) {
    DeclaredColumns columns;
    sqlite3* db = nullptr;
    sqlite3_stmt* read = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db,
                           "SELECT p.name, p.type FROM sqlite_schema s, pragma_table_info(s.name) p "
                           "WHERE s.type = 'table' AND (lower(s.name) = lower(?1) OR "
                           "(SELECT count(*) FROM sqlite_schema WHERE type = 'table') = 1)",
                           -1, &read, nullptr) == SQLITE_OK) {
        const std::string table = std::filesystem::path(def.name).stem().string();
        sqlite3_bind_text(read, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(read) == SQLITE_ROW) {
            const unsigned char* type = sqlite3_column_text(read, 1);
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)),
                                 type ? reinterpret_cast<const char*>(type) : "");
        }
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    return HoldsColumnsOf(def, columns) && PassesIntegrityCheck(path);
}
