#include "platform/db/row_prefetch.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <list>
#include <system_error>

#include "platform/db/database.h"
#include "platform/db/table.h"

namespace {

// What tells that a file is as it was: its header, with SQLite's change counter that every commit raises
// in a file with a rollback journal, and its size.
struct FileStamp {
    std::array<unsigned char, 100> header{};
    sqlite3_int64 size = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a connection reads as `schema`, read through the connection's own handle of it: a
// descriptor of our own would describe whatever file the name gives now, and closing it would drop every
// lock the process holds on the file, SQLite's included. nullopt for a file SQLite keeps in another
// journal mode (a write-ahead log leaves the counter alone).
std::optional<FileStamp> StampOf(sqlite3* db, const char* schema) {
    sqlite3_file* file = nullptr;
    FileStamp stamp;
    if (sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods || file->pMethods->xFileSize(file, &stamp.size) != SQLITE_OK ||
        file->pMethods->xRead(file, stamp.header.data(), static_cast<int>(stamp.header.size()), 0) != SQLITE_OK)
        return std::nullopt;
    const auto& h = stamp.header;
    if (std::memcmp(h.data(), "SQLite format 3", 16) != 0 || h[18] != 1 || h[19] != 1) return std::nullopt;
    return stamp;
}

struct IdRead {
    std::vector<long long> ids;
    FileStamp stamp;
};

// Runs on a thread of its own. The stamp is taken inside the read transaction, while no commit can
// change the file.
std::optional<IdRead> ReadIds(const std::string& path, const std::string& sql,
                              const std::vector<Variant>& values) {
    sqlite3* db = nullptr;
    const bool opened =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
    std::optional<IdRead> result;
    if (opened && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {
        AddGbkCollation(db);
        sqlite3_stmt* st = nullptr;
        bool ok =
            sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) == SQLITE_OK;
        for (size_t i = 0; ok && i < values.size(); ++i)
            ok = BindValue(st, static_cast<int>(i) + 1, values[i], SQLITE_STATIC) == SQLITE_OK;
        IdRead read;
        int rc = SQLITE_ERROR;
        while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW)
            read.ids.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        std::optional<FileStamp> stamp = ok && rc == SQLITE_DONE ? StampOf(db, "main") : std::nullopt;
        if (stamp) {
            read.stamp = *stamp;
            result = std::move(read);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return result;
}

struct Pending {
    TDatabase* db = nullptr;
    std::string path, sql;
    std::vector<Variant> values;
    TDatabase::WriteMark written; // when the read began
    std::future<std::optional<IdRead>> read;
};

std::list<Pending>& PendingReads() { // used by the main thread alone
    static std::list<Pending> reads;
    return reads;
}

} // namespace

TRowIdPrefetch::~TRowIdPrefetch() {
    PendingReads().clear(); // each future waits for its thread
}

void TRowIdPrefetch::Wait() {
    for (const Pending& pending : PendingReads())
        pending.read.wait();
}

void TRowIdPrefetch::Add(TTable& table) {
    std::optional<TRowIdQuery> query;
    try {
        query = table.RowIdQuery();
    } catch (const std::exception&) { // the window's own open reports it
    }
    // A read of its own cannot see what the connection has written but not yet committed.
    if (!query || !sqlite3_get_autocommit(query->database->Handle())) return;
    Pending pending{query->database,
                    query->path,
                    query->sql,
                    query->values,
                    query->database->WrittenMark(query->path),
                    {}};
    try {
        pending.read = std::async(std::launch::async, ReadIds, pending.path, pending.sql, pending.values);
    } catch (const std::system_error&) { // no thread to be had: the open reads
        return;
    }
    PendingReads().push_back(std::move(pending));
}

std::optional<std::vector<long long>> TakePrefetchedRowIds(TDatabase& db, const std::string& path,
                                                           const std::string& sql,
                                                           const std::vector<Variant>& values) {
    auto& reads = PendingReads();
    auto it = std::find_if(reads.begin(), reads.end(), [&](const Pending& p) {
        return p.db == &db && p.path == path && p.sql == sql && p.values == values;
    });
    if (it == reads.end()) return std::nullopt;
    const bool unwritten = it->written == db.WrittenMark(path);
    std::optional<IdRead> read = it->read.get();
    reads.erase(it);
    if (!unwritten || !read || read->stamp != StampOf(db.Handle(), db.Attach(path).c_str())) return std::nullopt;
    return std::move(read->ids);
}
