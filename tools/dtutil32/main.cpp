// dtutil32: checks every table file of the data directory and repairs the damaged ones.
// Usage: dtutil32 [folder]   (default: the current directory)
// A good file is never written to. A damaged one is rebuilt from its readable rows into a fresh
// file; the damaged original stays beside it as <name>.damaged.
#include <strings.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "table_recovery.h"

namespace fs = std::filesystem;

namespace {

bool isTableFileName(const std::string& name) {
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

// Returns true when the file is good or was repaired.
bool checkFile(const fs::path& path) {
    const std::string name = path.filename().string();
    std::string error;
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(OpenForCheck(path.string(), error), &sqlite3_close);
    if (!db) {
        std::cout << name << "：无法打开（" << error << "），未作改动。\n";
        return false;
    }
    std::vector<std::string> details;
    switch (CheckIntegrity(db.get(), details)) {
    case CheckResult::Good:
        std::cout << name << "：完好。\n";
        return true;
    case CheckResult::Unchecked:
        std::cout << name << "：无法检查（" << (details.empty() ? "" : details.back()) << "），未作改动。\n";
        return false;
    case CheckResult::Damaged:
        break;
    }
    std::cout << name << "：已损坏";
    for (size_t i = 0; i < details.size() && i < 3; ++i)
        std::cout << (i ? "；" : "（") << details[i];
    std::cout << (details.empty() ? "" : "）") << "。\n";

    fs::path fresh = path;
    fresh += ".recovering";
    std::error_code ec;
    fs::remove(fresh, ec); // left over from an interrupted run
    std::vector<RecoveredTable> tables;
    if (!RecoverInto(db.get(), fresh.string(), tables, error)) {
        fs::remove(fresh, ec);
        std::cout << "  无法修复（" << error << "），原文件未作改动。\n";
        return false;
    }
    const fs::path kept = damagedName(path);
    fs::rename(path, kept, ec);
    if (!ec) {
        fs::rename(fresh, path, ec);
        if (ec) fs::rename(kept, path); // put the original back rather than leave nothing
    }
    if (ec) {
        fs::remove(fresh);
        std::cout << "  无法替换文件（" << ec.message() << "），原文件未作改动。\n";
        return false;
    }
    for (const RecoveredTable& t : tables)
        std::cout << "  表 " << t.name << "：恢复 " << t.rows << " 行"
                  << (t.rowsLost ? "，部分记录无法读取" : "") << "。\n";
    std::cout << "  已修复；损坏的原文件保存为 " << kept.filename().string() << "。\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "用法：dtutil32 [数据目录]\n";
        return 2;
    }
    const fs::path folder = argc == 2 ? fs::path(argv[1]) : fs::current_path();
    std::error_code ec;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && isTableFileName(entry.path().filename().string()))
            files.push_back(entry.path());
    if (ec) {
        std::cerr << "无法读取目录 " << folder.string() << "：" << ec.message() << "\n";
        return 2;
    }
    std::sort(files.begin(), files.end());
    std::cout << "检查数据目录 " << folder.string() << "\n";
    bool allGood = true;
    for (const fs::path& file : files) {
        if (!isSqliteFile(file)) {
            std::cout << file.filename().string() << "：不是数据表文件，已跳过。\n";
            continue;
        }
        allGood = checkFile(file) && allGood;
    }
    std::cout << "检查完毕，共 " << files.size() << " 个文件。\n";
    return allGood ? 0 : 1;
}
