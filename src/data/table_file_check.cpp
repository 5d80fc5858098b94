// The checks of a table file offered by a restore, on a connection of their own, read only.
#include "data/table_file_check.h"

#include <sqlite3.h>
#include <strings.h>

#include <filesystem>
#include <vector>

#include "data/schema_upgrade.h"
#include "data/table_defs.h"
#include "platform/db/database.h"
#include "platform/db/row_order.h"
#include "platform/db/schema.h"
#include "platform/sys/exception.h"
#include "platform/db/storage.h"
#include "platform/sys/files.h"

namespace {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return;
        AddGbkCollation(db_);
        ok_ = true;
    }
    ~ReadOnlyFile() { sqlite3_close_v2(db_); }
    bool Ok() const { return ok_; }
    sqlite3* Handle() const { return db_; }

    // The rows of a statement as texts; false when it fails (not an SQLite file, damaged).
    bool Rows(const std::string& sql, std::vector<std::vector<std::string>>& rows) const {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* text = sqlite3_column_text(st, c);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

    bool IntegrityOk(bool quick = false) const {
        std::vector<std::vector<std::string>> rows;
        return Rows(quick ? "PRAGMA quick_check" : "PRAGMA integrity_check", rows) && rows.size() == 1 &&
               rows[0][0] == "ok";
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

std::string BaseName(const std::string& fileName) {
    return fileName.substr(0, fileName.rfind('.'));
}

// The table of a file that holds the definition's columns: its name and its columns, or no name.
struct OfferedTable {
    std::string name;
    std::vector<std::string> columns;
};

OfferedTable FindOfferedTable(const ReadOnlyFile& file, const TableDef& def) {
    std::vector<std::vector<std::string>> tables;
    if (!file.Ok() || !file.Rows("SELECT name FROM sqlite_master WHERE type = 'table'", tables)) return {};
    std::string table;
    for (const auto& row : tables)
        if (strcasecmp(row[0].c_str(), BaseName(def.name).c_str()) == 0) table = row[0];
    if (table.empty() && tables.size() == 1) table = tables[0][0]; // a copy under another name
    if (table.empty()) return {};
    std::vector<std::vector<std::string>> rows;
    if (!file.Rows("PRAGMA table_info(" + QuoteName(table) + ")", rows)) return {};
    DeclaredColumns declared;
    OfferedTable offered{table, {}};
    for (const auto& row : rows) {
        declared.emplace_back(row[1], row[2]);
        offered.columns.push_back(row[1]);
    }
    return HoldsColumnsOf(def, declared) ? offered : OfferedTable{};
}

bool Run(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Copies every row of the offered table, with its row id and order value, into the empty table of the
// target file; an alpha column's null becomes the empty text the target's column keeps.
bool CopyRows(const ReadOnlyFile& from, const OfferedTable& offered, const TableDef& def,
              const std::string& target) {
    std::string selected = "rowid", names = "rowid", marks = "?";
    bool ordered = false;
    for (const std::string& column : offered.columns) {
        const FieldDef* field = nullptr;
        for (const FieldDef& f : def.fields)
            if (strcasecmp(f.name.c_str(), column.c_str()) == 0) field = &f;
        ordered |= !field;
        const std::string name = QuoteName(field ? field->name : column);
        selected += ", " + (field && IsTextType(field->type) ? "coalesce(" + QuoteName(column) + ", '')"
                                                             : QuoteName(column));
        names += ", " + name;
        marks += ", ?";
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    AddGbkCollation(db);
    const std::string table = QuoteName(std::filesystem::path(target).stem().string());
    bool ok = Run(db, "BEGIN") &&
              (!ordered || Run(db, "ALTER TABLE " + table + " ADD COLUMN " + QuoteName(kOrderColumn) + " REAL"));
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(from.Handle(), ("SELECT " + selected + " FROM " + QuoteName(offered.name)).c_str(), -1,
                            &read, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, ("INSERT INTO " + table + "(" + names + ") VALUES(" + marks + ")").c_str(), -1,
                            &write, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(read)) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(read); ++c)
            sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
        ok = sqlite3_step(write) == SQLITE_DONE && sqlite3_reset(write) == SQLITE_OK;
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    ok = ok && Run(db, "COMMIT");
    sqlite3_close_v2(db);
    return ok;
}

} // namespace

bool HoldsColumnsOf(const TableDef& def, const DeclaredColumns& columns) {
    if (columns.empty()) return false;
    std::vector<bool> present(def.fields.size(), false);
    for (const auto& [name, declared] : columns) {
        if (name == kOrderColumn) continue;
        bool known = false;
        for (size_t i = 0; i < def.fields.size() && !known; ++i) {
            if (strcasecmp(def.fields[i].name.c_str(), name.c_str()) != 0) continue;
            if (ValueKind(FieldFromDeclared(name, declared).type) != ValueKind(def.fields[i].type)) return false;
            known = present[i] = true;
        }
        if (!known) return false;
    }
    for (size_t i = 0; i < def.fields.size(); ++i)
        if (!present[i] && !IsUpgradeColumn(def.name, def.fields[i].name)) return false;
    return true;
}

int ValueKind(TFieldType type) {
    return IsTextType(type) ? 0 : IsDateType(type) ? 1 : 2;
}

bool PassesIntegrityCheck(const std::string& path, bool quick) {
    const ReadOnlyFile file(path);
    return file.Ok() && file.IntegrityOk(quick);
}

void RemakeWorkTable(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(path, ec))) { // set aside, not deleted: it is no table's
        fs::rename(path, path + ".damaged", ec);
        if (ec) throw Exception("临时数据表“" + fs::path(path).filename().string() + "”的位置被文件夹占用！");
    }
    WriteTableFile(*FindTableDef(fs::path(path).filename().string()), path);
}

void RegisterWorkTables() {
    TDatabase::SetWorkTables(WorkTableFiles(), RemakeWorkTable, [](const std::string& path, const DeclaredColumns& columns) {
        return HoldsColumnsOf(*FindTableDef(std::filesystem::path(path).filename().string()), columns);
    });
}

void RecreateDamagedWorkTables(const std::string& folder) {
    for (const std::string& name : WorkTableFiles()) {
        const std::string path = FindFileNoCase(folder, name);
        if (path.empty()) {
            const std::string place = (std::filesystem::path(folder) / name).string();
            if (DirectoryExists(place)) RemakeWorkTable(place);
            continue;
        }
        const ReadOnlyFile file(path);
        if (!FindOfferedTable(file, *FindTableDef(name)).name.empty() && file.IntegrityOk(true)) continue;
        std::filesystem::remove(path + "-journal"); // before any table opens, it belongs to the damaged file
        RemakeWorkTable(path);
    }
}

bool RebuildTableFile(const std::string& offered, const TableDef& def, const std::string& target) {
    const ReadOnlyFile file(offered);
    const OfferedTable table = FindOfferedTable(file, def);
    if (table.name.empty() || !file.IntegrityOk()) return false;
    try {
        CreateTable(def, target);
    } catch (const std::exception&) {
        return false;
    }
    return CopyRows(file, table, def, target);
}
