// A small movement-line table file for the repair tool's tests, and the damage done to it.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/table_defs.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/storage.h"

namespace fixture {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string lineName(long long id) {
    return "第" + std::to_string(id) + "号钢管 " + std::string(80, 'x');
}

// tavo21.DB with `rows` lines (M21 = line number), spanning many pages; rows 5 and 6 were inserted before
// row 1, so the row order differs from the numbering.
inline void makeLines(const fs::path& path, int rows) {
    CreateTable(MovementLineTableDef(), path.string());
    TDatabase& db = TDatabase::ForDirectory(path.parent_path().string());
    const std::string alias = db.Attach(path.string());
    db.Execute("BEGIN");
    auto add = [&](int id) {
        db.Execute("INSERT INTO " + alias + "." + TDatabase::TableNameOf(path.string()) +
                       "(M1, M2, M10, M5, M21) VALUES(?, ?, ?, ?, ?)",
                   {Variant("A" + std::to_string(id)), Variant(lineName(id)), Variant("HT001"),
                    Variant(id + 0.25), Variant(static_cast<long long>(id))});
    };
    add(5);
    add(6);
    for (int id = 1; id <= rows; ++id)
        if (id != 5 && id != 6) add(id);
    db.Execute("COMMIT");
    db.Detach(path.string());
}

// The line numbers in row order; every row is checked against its number.
inline std::vector<long long> lineIds(const fs::path& path) {
    std::vector<long long> ids;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT M21, M1, M2, M5 FROM tavo21 ORDER BY rowid", -1, &stmt, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const long long id = sqlite3_column_int64(stmt, 0);
            if (reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)) != "A" + std::to_string(id) ||
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)) != lineName(id) ||
                sqlite3_column_double(stmt, 3) != id + 0.25)
                ids.push_back(-1);
            else
                ids.push_back(id);
        }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ids;
}

inline long long rootPage(const fs::path& path, const std::string& object) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, ("SELECT rootpage FROM sqlite_schema WHERE name='" + object + "'").c_str(), -1,
                       &stmt, nullptr);
    const long long page = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return page;
}

// Overwrites `count` bytes from `offset` of page `page` (1-based, 4096-byte pages) with a fixed pattern.
inline void garble(const fs::path& path, long long page, int offset, int count) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((page - 1) * 4096 + offset);
    unsigned state = 12345u + static_cast<unsigned>(page);
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        f.put(static_cast<char>(state >> 16));
    }
}

// Writes `size` into the header's page-size field (65536 is stored as 1).
inline void statePageSize(const fs::path& path, unsigned size) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    const unsigned stored = size == 65536 ? 1 : size;
    f.seekp(16);
    f.put(static_cast<char>(stored >> 8));
    f.put(static_cast<char>(stored & 0xff));
}

// The page size the header states.
inline unsigned statedPageSize(const fs::path& path) {
    const std::string bytes = readFile(path);
    const unsigned stored =
        (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    return stored == 1 ? 65536 : stored;
}

// The table leaf pages of a file of 4096-byte pages, each with its number of rows.
inline std::vector<std::pair<long long, int>> leafPages(const fs::path& path) {
    const std::string bytes = readFile(path);
    std::vector<std::pair<long long, int>> leaves;
    for (size_t start = 4096; start + 4096 <= bytes.size(); start += 4096)
        if (bytes[start] == 13)
            leaves.emplace_back(start / 4096 + 1, (static_cast<unsigned char>(bytes[start + 3]) << 8) |
                                                      static_cast<unsigned char>(bytes[start + 4]));
    return leaves;
}

// Overwrites the first `from` on page 1 (the schema) with `to`, a text of the same length.
inline void rewriteSchema(const fs::path& path, const std::string& from, const std::string& to) {
    const size_t at = readFile(path).substr(0, 4096).find(from);
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(to.data(), static_cast<std::streamsize>(to.size()));
}

// A connection with the collation the program's text columns and indexes are built with.
inline sqlite3* openWithCollation(const fs::path& path, int flags = SQLITE_OPEN_READONLY) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    sqlite3_create_collation(db, "GBK", SQLITE_UTF8, nullptr,
                             [](void*, int na, const void* a, int nb, const void* b) {
                                 return CompareText(std::string_view(static_cast<const char*>(a), na),
                                                    std::string_view(static_cast<const char*>(b), nb));
                             });
    return db;
}

// SQLite's own check.
inline bool passesCheck(const fs::path& path) {
    sqlite3* db = openWithCollation(path);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    const bool ok = stmt && sqlite3_step(stmt) == SQLITE_ROW &&
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

} // namespace fixture
