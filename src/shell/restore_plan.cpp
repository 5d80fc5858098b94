// The listing read, and the checks of each file a restore offers.
#include "shell/restore_plan.h"

#include <strings.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "data/table_defs.h"
#include "data/table_file_check.h"
#include "platform/sys/exception.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"
#include "platform/sys/unsaved_change.h"

namespace fs = std::filesystem;

namespace {

constexpr uintmax_t kMaxSettingsSize = 64 * 1024;

struct Entry {
    std::string path;
    bool folder = false, link = false;
};

std::string LastPart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Plain(const Entry& e) {
    return !e.folder && !e.link && !e.path.empty() && e.path != "." && e.path != ".." &&
           e.path.find_first_of("/\\") == std::string::npos;
}

// An archive made of a folder's "." names its entries "./name": the same place as "name".
std::string PlainName(const std::string& stored) {
    return stored.rfind("./", 0) == 0 ? stored.substr(2) : stored;
}

std::vector<Entry> Entries(const std::string& listing) {
    std::vector<Entry> entries;
    std::istringstream in(listing);
    bool inList = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("----------", 0) == 0) inList = true;
        if (!inList) continue; // the archive's own description
        if (line.rfind("Path = ", 0) == 0) entries.push_back({PlainName(line.substr(7))});
        if (entries.empty()) continue;
        if (line == "Folder = +") entries.back().folder = true;
        // A tar archive lists each link with its target, a hard link as one to another entry or outside.
        for (const char* linkLine : {"Symbolic Link = ", "Hard Link = "})
            if (line.rfind(linkLine, 0) == 0 && line.size() > std::string_view(linkLine).size())
                entries.back().link = true;
        if (line.rfind("Mode = ", 0) == 0 && line.size() > 7) {
            entries.back().link |= line[7] == 'l';
            entries.back().folder |= line[7] == 'd';
        }
        if (line.rfind("Attributes = ", 0) == 0) {
            const std::string attributes = line.substr(13);
            const size_t unixMode = attributes.find(' ');
            if (attributes.find('D') < unixMode) entries.back().folder = true;
            if (unixMode != std::string::npos && unixMode + 1 < attributes.size()) {
                const char kind = attributes[unixMode + 1];
                entries.back().link |= kind == 'l';
                entries.back().folder |= kind == 'd';
            }
        }
    }
    return entries;
}

bool SettingsText(const fs::path& file) {
    std::error_code ec;
    if (fs::file_size(file, ec) > kMaxSettingsSize || ec) return false;
    std::ifstream in(file, std::ios::binary);
    return IsProgramText(std::string(std::istreambuf_iterator<char>(in), {}));
}

// The name as the system spells it, "" for a name a restore does not take.
std::string KnownName(const std::string& name) {
    if (const TableDef* def = FindTableDef(name); def && SameText(def->name, name)) return def->name;
    for (const char* other : {"vsxut.db", "tavo20.db"})
        if (SameText(other, name)) return other;
    return "";
}

// The file that takes the place of the data folder's: the settings text and tavo20.db as they are, a
// table file rebuilt from the system's own definition into `rebuilt`, so that nothing of the offered
// file's schema (triggers, views, constraints, indexes) reaches the books. "" when it is refused.
std::string Accepted(const std::string& known, const fs::path& file, const fs::path& rebuilt) {
    std::error_code ec;
    if (fs::symlink_status(file, ec).type() != fs::file_type::regular) return "";
    if (known == "vsxut.db") return SettingsText(file) ? file.string() : "";
    if (known == "tavo20.db") return PassesIntegrityCheck(file.string()) ? file.string() : "";
    fs::create_directories(rebuilt, ec);
    if (ec) throw Exception(WriteFailureReason(ec.value()));
    const fs::path table = rebuilt / known;
    return RebuildTableFile(file.string(), *FindTableDef(known), table.string()) ? table.string() : "";
}

// An entry of the archive that is refused, by its name as the archive stores it.
std::string RefusedEntry(const std::string& name) {
    return "备份文件中的“" + name + "”已损坏或不是本系统的数据表，数据恢复失败！原有数据没有改动。";
}

} // namespace

std::vector<std::string> PlainEntries(const std::string& listing) {
    const std::vector<Entry> entries = Entries(listing);
    std::vector<std::string> names;
    for (const Entry& e : entries)
        if (Plain(e)) names.push_back(e.path);
    return names;
}

std::string ListingRefusal(const std::string& listing) {
    const std::vector<std::string> plain = PlainEntries(listing);
    auto has = [&](const char* name) {
        for (const std::string& p : plain)
            if (SameText(p, name)) return true;
        return false;
    };
    // A link is named even where it stands for a file every backup holds.
    for (const Entry& e : Entries(listing))
        if (e.link) return RefusedEntry(e.path);
    if (!has("wetcn.db") || !has("tavo3.DB") || !has("tavo21.DB")) return kNotABackup;
    return "";
}

RestorePlan PlanRestore(const std::string& listing, const std::string& unpacked, const std::string& rebuilt,
                        const std::string& dataFolder) {
    const std::vector<Entry> entries = Entries(listing);
    if (std::string refusal = ListingRefusal(listing); !refusal.empty()) return {refusal, {}};
    RestorePlan plan;
    for (const Entry& entry : entries) {
        const std::string name = LastPart(entry.path);
        const std::string known = KnownName(name);
        if (known.empty()) continue;
        // An entry of a known name anywhere but as a plain file at the top (a link, a folder, a file in a
        // folder), or a second entry that the archiver would unpack to the same place, makes the file
        // untrustworthy: the books would mix the archive's tables with today's.
        int sameName = 0;
        for (const Entry& e : entries)
            sameName += SameText(LastPart(e.path), name) ? 1 : 0;
        std::string source;
        try {
            if (Plain(entry) && sameName == 1) source = Accepted(known, fs::path(unpacked) / name, rebuilt);
        } catch (const Exception& error) { // the data folder's disk, not the archive, is at fault
            return {"数据恢复失败！" + std::string(error.what()) + "，原有数据没有改动。", {}};
        }
        if (source.empty()) {
            plan.refusal = RefusedEntry(known);
            plan.files.clear();
            return plan;
        }
        const std::string onDisk = FindFileNoCase(dataFolder, known);
        plan.files.push_back({onDisk.empty() ? known : ExtractFileName(onDisk), source});
    }
    return plan;
}
