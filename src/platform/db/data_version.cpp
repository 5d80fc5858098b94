// The data version of an attached file, asked of SQLite only when the file's version bytes changed.
#include "platform/db/data_version.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "platform/db/database.h"

namespace {

// Bytes 24 to 39 of a rollback-journal file's header: the change counter (raised by every commit), the page
// count and the free list. SQLite compares them as it begins a read and raises the data version when they
// changed, so while they stay, so does the data version.
using VersionBytes = std::array<unsigned char, 16>;

struct Known {
    VersionBytes bytes{};
    long long version = 0;
};

// Never destroyed: connections that live as long as the program forget theirs as they close, after the
// statics made before them are gone.
std::map<std::pair<const TDatabase*, std::string>, Known>& KnownVersions() {
    static auto* known = new std::map<std::pair<const TDatabase*, std::string>, Known>;
    return *known;
}

// Read through SQLite's own handle of the file (closing a descriptor of the program's own would drop
// SQLite's locks). None for a file with a write-ahead log, whose commits leave the header as it was.
std::optional<VersionBytes> ReadVersionBytes(sqlite3* db, const std::string& alias) {
    sqlite3_file* file = nullptr;
    std::array<unsigned char, 40> header{};
    if (sqlite3_file_control(db, alias.c_str(), SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods ||
        file->pMethods->xRead(file, header.data(), static_cast<int>(header.size()), 0) != SQLITE_OK)
        return std::nullopt;
    if (std::memcmp(header.data(), "SQLite format 3", 16) != 0 || header[18] != 1 || header[19] != 1)
        return std::nullopt;
    VersionBytes bytes;
    std::copy(header.begin() + 24, header.end(), bytes.begin());
    return bytes;
}

} // namespace

long long DataVersion(TDatabase& db, const std::string& path) {
    const std::string alias = db.Attach(path);
    auto ask = [&] {
        TStatement st(db, "PRAGMA " + alias + ".data_version", {path}, StatementUse::Reused);
        return st.Step() ? st.Int(0) : 0LL;
    };
    // Within a read of the file SQLite answers from what it holds.
    if (sqlite3_txn_state(db.Handle(), alias.c_str()) != SQLITE_TXN_NONE) return ask();
    // Read before SQLite is asked: a commit between the two makes the next call ask again.
    const std::optional<VersionBytes> bytes = ReadVersionBytes(db.Handle(), alias);
    auto& known = KnownVersions();
    const auto key = std::make_pair(static_cast<const TDatabase*>(&db), alias);
    const auto it = known.find(key);
    if (bytes && it != known.end() && it->second.bytes == *bytes) return it->second.version;
    const long long version = ask();
    if (bytes)
        known[key] = {*bytes, version};
    else if (it != known.end())
        known.erase(it);
    return version;
}

void ForgetDataVersions(const TDatabase& db, const std::string& alias) {
    std::erase_if(KnownVersions(), [&](const auto& entry) {
        return entry.first.first == &db && (alias.empty() || entry.first.second == alias);
    });
}
