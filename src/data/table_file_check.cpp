// The checks of a table file offered by a restore, on a connection of their own, read only.
#include "data/table_file_check.h"

#include <sqlite3.h>
#include <strings.h>

#include <vector>

#include "data/schema_upgrade.h"
#include "data/table_defs.h"
#include "platform/db/database.h"
#include "platform/db/row_order.h"
#include "platform/db/schema.h"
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

} // namespace

int ValueKind(TFieldType type) {
    return IsTextType(type) ? 0 : IsDateType(type) ? 1 : 2;
}

bool PassesIntegrityCheck(const std::string& path, bool quick) {
    const ReadOnlyFile file(path);
    return file.Ok() && file.IntegrityOk(quick);
}

void RecreateDamagedWorkTables(const std::string& folder) {
    for (const std::string& name : WorkTableFiles()) {
        const std::string path = FindFileNoCase(folder, name);
        if (!path.empty() && !PassesIntegrityCheck(path, true)) CreateTable(*FindTableDef(name), path);
    }
}

bool IsWholeTableFile(const std::string& path, const TableDef& def) {
    const ReadOnlyFile file(path);
    std::vector<std::vector<std::string>> tables;
    if (!file.Ok() || !file.Rows("SELECT name FROM sqlite_master WHERE type = 'table'", tables)) return false;
    std::string table;
    for (const auto& row : tables)
        if (strcasecmp(row[0].c_str(), BaseName(def.name).c_str()) == 0) table = row[0];
    if (table.empty() && tables.size() == 1) table = tables[0][0]; // a copy under another name
    if (table.empty()) return false;
    std::vector<std::vector<std::string>> columns;
    if (!file.Rows("PRAGMA table_info(" + QuoteName(table) + ")", columns) || columns.empty()) return false;
    std::vector<bool> present(def.fields.size(), false);
    for (const auto& column : columns) {
        if (column[1] == kOrderColumn) continue;
        bool known = false;
        for (size_t i = 0; i < def.fields.size() && !known; ++i) {
            if (strcasecmp(def.fields[i].name.c_str(), column[1].c_str()) != 0) continue;
            if (ValueKind(FieldFromDeclared(column[1], column[2]).type) != ValueKind(def.fields[i].type))
                return false;
            known = present[i] = true;
        }
        if (!known) return false;
    }
    for (size_t i = 0; i < def.fields.size(); ++i)
        if (!present[i] && !IsUpgradeColumn(def.name, def.fields[i].name)) return false;
    return file.IntegrityOk();
}
