#include "table_check.h"

#include <strings.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "data/table_defs.h"
#include "data/table_file_check.h"
#include "platform/db/database.h"
#include "platform/db/folder_vfs.h"
#include "platform/db/row_order.h"
#include "platform/db/schema.h"
#include "table_recovery.h"

namespace fs = std::filesystem;

namespace {

// The data folder connection's private main file (kConnectionFileName) and any other _*.db, which backups
// leave out too, are no table files.
bool isScratchFile(const std::string& name) {
    return !name.empty() && name[0] == '_' && name.size() > 3 &&
           strcasecmp(name.c_str() + name.size() - 3, ".db") == 0;
}

bool hasTableExtension(const std::string& name) {
    for (const char* ext : {".db", ".dt"})
        if (name.size() > 3 && strcasecmp(name.c_str() + name.size() - 3, ext) == 0) return true;
    return false;
}

bool isSqliteFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char header[16] = {};
    return in.read(header, sizeof header) &&
           std::string(header, sizeof header) == std::string("SQLite format 3", 16);
}

// <name>.damaged, or with a time stamp when an earlier repair left one.
fs::path damagedName(const fs::path& file) {
    fs::path name = file;
    name += ".damaged";
    if (!fs::exists(name)) return name;
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    for (int n = 0;; ++n) {
        name = file;
        name += ".damaged-" + std::string(stamp) + (n ? "-" + std::to_string(n) : "");
        if (!fs::exists(name)) return name;
    }
}

FileReport unrepairable(FileReport r, const std::string& why) {
    r.state = FileState::Unrepairable;
    r.detail = why;
    return r;
}

bool isWorkTable(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    const auto& work = WorkTableFiles();
    return std::any_of(work.begin(), work.end(),
                       [&](const std::string& w) { return strcasecmp(w.c_str(), name.c_str()) == 0; });
}

// What is wrong with the columns of a known table's file: a column its definition does not have (a name
// garbled on disk) or one whose declared type keeps another kind of value than the definition's (a type
// garbled on disk); "" when every column is the definition's, or when the file is of another shape.
std::string wrongColumn(sqlite3* db, const std::string& path) {
    const TableDef* def = FindTableDef(fs::path(path).filename().string());
    if (!def) return "";
    using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT p.name, p.type FROM sqlite_schema s, pragma_table_info(s.name) p WHERE s.type='table' AND "
        "s.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND (lower(s.name)=lower(?1) OR "
        "(SELECT count(*) FROM sqlite_schema WHERE type='table')=1)",
        -1, &raw, nullptr);
    Statement columns(raw, &sqlite3_finalize);
    const std::string table = TDatabase::TableNameOf(path);
    sqlite3_bind_text(raw, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    DeclaredColumns declared;
    std::vector<std::string> names;
    while (columns && sqlite3_step(raw) == SQLITE_ROW) {
        const unsigned char* type = sqlite3_column_text(raw, 1);
        declared.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)),
                              type ? reinterpret_cast<const char*>(type) : "");
        names.push_back(declared.back().first);
    }
    if (!ShapedLike(*def, names)) return "";
    for (const auto& [name, type] : declared) {
        if (strcasecmp(name.c_str(), kOrderColumn) == 0) continue;
        const auto field = std::find_if(def->fields.begin(), def->fields.end(),
                                        [&](const FieldDef& f) { return strcasecmp(f.name.c_str(), name.c_str()) == 0; });
        if (field == def->fields.end()) return "列“" + ShownName(name) + "”不是本表的列";
        if (ValueKind(FieldFromDeclared(name, type).type) != ValueKind(field->type))
            return "列“" + ShownName(name) + "”的类型“" + ShownName(type) + "”有误";
    }
    return "";
}

// What the pages showed beside the rows: a page size the header misstates, columns matched by position.
void noteSalvage(FileReport& r, const Salvage& salvage) {
    r.notes.clear();
    if (salvage.statedPageSize != salvage.pageSize)
        r.notes.push_back("文件头中的页大小" +
                          (salvage.statedPageSize ? "（" + std::to_string(salvage.statedPageSize) + "）有误"
                                                  : std::string("无法读取")) +
                          "，按实际的 " + std::to_string(salvage.pageSize) + " 读取");
    r.notes.insert(r.notes.end(), salvage.columnNotes.begin(), salvage.columnNotes.end());
}

// Rows of the one table a good file holds; false when the file holds no table.
bool countRows(sqlite3* db, long long& rows) {
    using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
        -1, &raw, nullptr);
    Statement tables(raw, &sqlite3_finalize);
    rows = 0;
    bool any = false;
    while (tables && sqlite3_step(tables.get()) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
        sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + QuoteName(name)).c_str(), -1, &raw, nullptr);
        Statement count(raw, &sqlite3_finalize);
        if (!count || sqlite3_step(count.get()) != SQLITE_ROW) return false;
        rows += sqlite3_column_int64(count.get(), 0);
        any = true;
    }
    return any;
}

// A journal beside a table file: none (or one with no header, which nothing plays back), one that
// another program is writing now, or one left by a commit cut short.
enum class Journal { None, Writing, Left };

Journal journalOf(const std::string& path, sqlite3* db) {
    const std::string journal = path + "-journal";
    std::error_code ec;
    if (!fs::exists(journal, ec)) return Journal::None;
    if (db && WriteLockHeld(db, "main")) return Journal::Writing;
    return JournalHeaderWritten(journal) ? Journal::Left : Journal::None;
}

// Plays back the journal a commit cut short left beside the file, as the program's start does: SQLite
// rolls it back when the file is read through the folder's file layer (which finds the super-journal of
// a folder moved since). What is left afterwards.
Journal playBackJournal(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path + "-journal", ec)) return Journal::None;
    const fs::path file = fs::absolute(path);
    const std::shared_ptr<FolderVfs> layer = FolderVfs::Of(file.parent_path().string());
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, layer->Name()) == SQLITE_OK;
    if (opened) {
        sqlite3_busy_timeout(db, 3000);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    }
    const Journal left = journalOf(path, opened ? db : nullptr);
    sqlite3_close(db);
    return left;
}

FileReport awaitsStart(FileReport r) {
    r.state = FileState::AwaitsStart;
    return r;
}

} // namespace

bool IsTableFile(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    return hasTableExtension(name) && !isScratchFile(name) && (FindTableDef(name) || isSqliteFile(path));
}

std::vector<std::string> TableFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (IsTableFile(entry.path().string())) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

FileReport CheckTableFile(const std::string& path) {
    FileReport r;
    r.path = path;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        r.state = FileState::Damaged;
        r.detail = "不是数据表文件";
        return r;
    }
    if (playBackJournal(path) == Journal::Left) return awaitsStart(r);
    std::string error;
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(OpenForCheck(path, error), &sqlite3_close);
    std::vector<std::string> details;
    const CheckResult result = db ? CheckIntegrity(db.get(), details) : CheckResult::Damaged;
    if (result == CheckResult::Unchecked)
        return unrepairable(r, "无法检查（" + (details.empty() ? std::string() : details.back()) + "）");
    const std::string wrong = result == CheckResult::Good ? wrongColumn(db.get(), path) : "";
    if (result == CheckResult::Good && wrong.empty() && countRows(db.get(), r.rows)) return r;
    db.reset();
    r.state = FileState::Damaged;
    r.detail = !wrong.empty()                                     ? wrong
               : details.empty() || result == CheckResult::Good ? "文件中没有可用的数据表"
                                                                : details.front();
    const Salvage salvage = SalvageRows(path);
    r.rows = salvage.rowsFound();
    r.seen = salvage.seen;
    r.unreadablePages = salvage.unreadablePages;
    noteSalvage(r, salvage);
    return r;
}

FileReport RepairTableFile(const std::string& path) {
    FileReport r = CheckTableFile(path);
    if (r.state != FileState::Damaged) return r;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return unrepairable(r, "不是数据表文件");
    // A journal beside the file belongs to the damaged file; played back into a new one it would damage it.
    if (journalOf(path, nullptr) != Journal::None) return awaitsStart(r);
    fs::remove(path + "-journal", ec);
    if (isWorkTable(path)) { // its rows are computed again from the books
        try {
            RemakeWorkTable(path);
            TDatabase::ForDirectory(fs::absolute(path).parent_path().string())
                .Detach(fs::absolute(path).string());
        } catch (const std::exception& e) {
            return unrepairable(r, e.what());
        }
        r.state = FileState::Recreated;
        r.rows = 0;
        return r;
    }
    const Salvage salvage = SalvageRows(path);
    if (!salvage.problem.empty()) return unrepairable(r, salvage.problem);
    if (!salvage.anythingFound()) return unrepairable(r, "没有找到可恢复的记录");

    // Built in a folder of its own beside the file, so the swap is a rename on the same disk.
    const fs::path file = fs::absolute(path);
    const fs::path work = file.parent_path() / ".dtutil32-work";
    fs::remove_all(work, ec);
    fs::create_directory(work, ec);
    const fs::path fresh = work / file.filename();
    long long recovered = 0;
    std::string error;
    if (ec || !Rebuild(salvage, fresh.string(), recovered, error)) {
        fs::remove_all(work, ec);
        return unrepairable(r, error.empty() ? ec.message() : error);
    }
    fs::permissions(fresh, fs::status(file).permissions(), ec); // the users' table stays private
    const fs::path kept = damagedName(file);
    fs::rename(file, kept, ec);
    if (!ec) {
        fs::rename(fresh, file, ec);
        std::error_code ignored;
        if (ec) fs::rename(kept, file, ignored); // put the original back rather than leave nothing
    }
    const std::string renameError = ec ? ec.message() : "";
    fs::remove_all(work, ec);
    if (!renameError.empty()) return unrepairable(r, "无法替换文件（" + renameError + "）");
    r.rows = recovered;
    r.seen = salvage.seen;
    const Salvage::LostRows lost = salvage.lostRows(recovered);
    r.lost = lost.count;
    r.lostAtLeast = lost.atLeast;
    r.unreadablePages = salvage.unreadablePages;
    r.state = r.lost == 0 && !r.lostAtLeast && !salvage.columnsDropped ? FileState::Repaired
                                                                       : FileState::PartlyRepaired;
    r.kept = kept.filename().string();
    return r;
}

std::string StateText(FileState state) {
    switch (state) {
    case FileState::Good:
        return "完好";
    case FileState::Damaged:
        return "损坏";
    case FileState::Repaired:
        return "已修复";
    case FileState::PartlyRepaired:
        return "部分修复";
    case FileState::Recreated:
        return "已重建";
    case FileState::AwaitsStart:
        return "待程序启动";
    case FileState::Unrepairable:
        break;
    }
    return "无法修复";
}

std::string ReportText(const FileReport& r) {
    const std::string name = fs::path(r.path).filename().string();
    std::string notes;
    for (const std::string& note : r.notes)
        notes += note + "；";
    switch (r.state) {
    case FileState::Good:
        return name + "：完好，共 " + std::to_string(r.rows) + " 行。";
    case FileState::Damaged:
        return name + "：损坏（" + r.detail + "），可读出 " + std::to_string(r.rows) + " 行。" +
               (notes.empty() ? "" : notes.substr(0, notes.size() - 3) + "。");
    case FileState::Repaired:
        return name + "：已修复，恢复 " + std::to_string(r.rows) + " 行（共发现 " + std::to_string(r.seen) +
               " 行）。" + notes + "损坏的原文件保存为 " + r.kept + "。";
    case FileState::PartlyRepaired: {
        std::string text = name + "：部分修复，恢复 " + std::to_string(r.rows) + " 行";
        if (r.lost > 0) text += std::string(r.lostAtLeast ? "，至少丢失 " : "，丢失 ") + std::to_string(r.lost) + " 行";
        if (r.lost == 0 && r.lostAtLeast && r.unreadablePages == 0) text += "，丢失的行数无法确定";
        if (r.unreadablePages > 0)
            text += "；另有 " + std::to_string(r.unreadablePages) + " 页无法读取，其上若有记录也已丢失";
        return text + "。" + notes + "损坏的原文件保存为 " + r.kept + "。";
    }
    case FileState::Recreated:
        return name + "：临时数据表已重建。";
    case FileState::AwaitsStart:
        return name + "：上次的操作没有完成，请先启动一次本程序（启动时自动还原），再检查此文件。";
    case FileState::Unrepairable:
        break;
    }
    return name + "：无法修复（" + r.detail + "），原文件未作改动。";
}

bool Complete(const FileReport& r) {
    return r.state == FileState::Good || r.state == FileState::Repaired || r.state == FileState::Recreated;
}

int ExitStatus(const std::vector<FileReport>& reports) {
    int status = 0;
    for (const FileReport& r : reports) {
        if (r.state == FileState::Damaged || r.state == FileState::Unrepairable || r.state == FileState::AwaitsStart)
            return 2;
        if (!Complete(r)) status = 1;
    }
    return status;
}
