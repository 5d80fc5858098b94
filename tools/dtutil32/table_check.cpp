#include "table_check.h"

#include <strings.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "data/table_defs.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "table_recovery.h"

namespace fs = std::filesystem;

namespace {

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

} // namespace

bool IsTableFile(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    return hasTableExtension(name) && (FindTableDef(name) || isSqliteFile(path));
}

std::vector<std::string> TableFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // The program's connection file holds no table.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (IsTableFile(entry.path().string()) &&
            strcasecmp(entry.path().filename().c_str(), kConnectionFileName))
            files.push_back(entry.path().string());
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
    std::string error;
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(OpenForCheck(path, error), &sqlite3_close);
    std::vector<std::string> details;
    const CheckResult result = db ? CheckIntegrity(db.get(), details) : CheckResult::Damaged;
    if (result == CheckResult::Unchecked)
        return unrepairable(r, "无法检查（" + (details.empty() ? std::string() : details.back()) + "）");
    if (result == CheckResult::Good && countRows(db.get(), r.rows)) return r;
    db.reset();
    r.state = FileState::Damaged;
    r.detail = details.empty() || result == CheckResult::Good ? "文件中没有可用的数据表" : details.front();
    const Salvage salvage = SalvageRows(path);
    r.rows = salvage.rowsFound();
    r.seen = salvage.seen;
    r.unreadablePages = salvage.unreadablePages;
    return r;
}

FileReport RepairTableFile(const std::string& path) {
    FileReport r = CheckTableFile(path);
    if (r.state != FileState::Damaged) return r;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return unrepairable(r, "不是数据表文件");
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
    r.state = FileState::Repaired;
    r.rows = recovered;
    r.seen = salvage.seen;
    r.unreadablePages = salvage.unreadablePages;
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
    case FileState::Unrepairable:
        break;
    }
    return "无法修复";
}

std::string ReportText(const FileReport& r) {
    const std::string name = fs::path(r.path).filename().string();
    switch (r.state) {
    case FileState::Good:
        return name + "：完好，共 " + std::to_string(r.rows) + " 行。";
    case FileState::Damaged:
        return name + "：损坏（" + r.detail + "），可读出 " + std::to_string(r.rows) + " 行。";
    case FileState::Repaired: {
        std::string text = name + "：已修复，恢复 " + std::to_string(r.rows) + " 行（共发现 " +
                           std::to_string(r.seen) + " 行）";
        if (r.unreadablePages > 0)
            text += "；有 " + std::to_string(r.unreadablePages) + " 页无法读取，其上的记录未能恢复";
        return text + "。损坏的原文件保存为 " + r.kept + "。";
    }
    case FileState::Unrepairable:
        break;
    }
    return name + "：无法修复（" + r.detail + "），原文件未作改动。";
}

bool Complete(const FileReport& r) {
    return r.state == FileState::Good ||
           (r.state == FileState::Repaired && r.rows == r.seen && r.unreadablePages == 0);
}

int ExitStatus(const std::vector<FileReport>& reports) {
    int status = 0;
    for (const FileReport& r : reports) {
        if (r.state == FileState::Damaged || r.state == FileState::Unrepairable) return 2;
        if (!Complete(r)) status = 1;
    }
    return status;
}
