// The checks of a table file offered by a restore, on a connection of their own, read only.
#include "data/table_file_check.h"

#include <sqlite3.h>
#include <strings.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "data/schema_upgrade.h"
#include "data/table_defs.h"
#include "platform/db/database.h"
#include "platform/db/row_order.h"
#include "platform/db/schema.h"
#include "platform/sys/exception.h"
#include "platform/db/storage.h"
#include "platform/db/value_ref.h"
#include "platform/sys/files.h"
#include "platform/sys/unsaved_change.h"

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

// checked(value, field type, size): the value when a column of that type and size keeps it; otherwise the
// statement fails, so that a copy takes either every row or none.
void CheckedValue(sqlite3_context* context, int, sqlite3_value** args) {
    const FieldDef field{"", static_cast<TFieldType>(sqlite3_value_int(args[1])), sqlite3_value_int(args[2])};
    if (sqlite3_value_type(args[0]) == SQLITE_BLOB || !IsStoredValueOf(field, ValueRef(args[0])))
        sqlite3_result_error(context, "a value its column cannot hold", -1);
    else
        sqlite3_result_value(context, args[0]);
}

// The file as a read-only URI, so that attaching it never writes it (nor plays back a journal beside it).
std::string ReadOnlyUri(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?mode=ro";
}

// Copies every row of the offered table, with its row id and order value, into the empty table of the
// target file, in one statement over the attached file; an alpha column's null becomes the empty text the
// target's column keeps. Fails, copying nothing, when a value does not fit its column.
bool CopyRows(const std::string& offeredFile, const OfferedTable& offered, const TableDef& def,
              const std::string& target) {
    std::string selected = "rowid", names = "rowid";
    bool ordered = false;
    for (const std::string& column : offered.columns) {
        const FieldDef* field = nullptr;
        for (const FieldDef& f : def.fields)
            if (strcasecmp(f.name.c_str(), column.c_str()) == 0) field = &f;
        ordered |= !field; // the order column, the only one the definition lacks
        const FieldDef checked = field ? *field : FieldDef{kOrderColumn, TFieldType::ftFloat};
        const std::string value =
            IsTextType(checked.type) ? "coalesce(" + QuoteName(column) + ", '')" : QuoteName(column);
        selected += ", checked(" + value + ", " + std::to_string(static_cast<int>(checked.type)) + ", " +
                    std::to_string(checked.size) + ")";
        names += ", " + QuoteName(checked.name);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    AddGbkCollation(db);
    sqlite3_create_function(db, "checked", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, CheckedValue, nullptr,
                            nullptr);
    const std::string table = QuoteName(std::filesystem::path(target).stem().string());
    sqlite3_stmt* attach = nullptr;
    bool ok = sqlite3_prepare_v2(db, "ATTACH ? AS offered", -1, &attach, nullptr) == SQLITE_OK &&
              sqlite3_bind_text(attach, 1, ReadOnlyUri(offeredFile).c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_step(attach) == SQLITE_DONE;
    sqlite3_finalize(attach);
    ok = ok && Run(db, "BEGIN") &&
         (!ordered || Run(db, "ALTER TABLE " + table + " ADD COLUMN " + QuoteName(kOrderColumn) + " REAL")) &&
         Run(db, "INSERT INTO main." + table + "(" + names + ") SELECT " + selected + " FROM offered." +
                     QuoteName(offered.name)) &&
         Run(db, "COMMIT");
    const int rc = sqlite3_extended_errcode(db) & 0xff;
    const int error = ok ? 0 : rc == SQLITE_FULL ? ENOSPC : rc == SQLITE_IOERR ? sqlite3_system_errno(db) : 0;
    sqlite3_close_v2(db);
    if (error != 0) throw Exception(WriteFailureReason(error));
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
        // Made from the system's own definition: only the folder can be at fault.
        const int error = RoomFor(std::filesystem::path(target).parent_path().string(), 0);
        if (error == 0) throw;
        throw Exception(WriteFailureReason(error));
    }
    return CopyRows(offered, table, def, target);
}
