#include "platform/db/row_prefetch.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <list>
#include <system_error>

#include "platform/db/database.h"
#include "platform/db/table.h"

namespace {

// What tells that a file is as it was: the file itself, its size and SQLite's change counter, which
// every committed write raises in a file with a rollback journal.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    unsigned counter = 0;
    bool operator==(const FileStamp&) const = default;
};

// nullopt for a file SQLite keeps in another journal mode (a write-ahead log leaves the counter alone).
std::optional<FileStamp> StampOf(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    unsigned char header[100];
    struct stat st {};
    const bool read = fstat(fd, &st) == 0 && pread(fd, header, sizeof header, 0) == sizeof header;
    close(fd);
    if (!read || std::memcmp(header, "SQLite format 3", 16) != 0 || header[18] != 1 || header[19] != 1)
        return std::nullopt;
    const unsigned counter = (unsigned{header[24]} << 24) | (unsigned{header[25]} << 16) |
                             (unsigned{header[26]} << 8) | unsigned{header[27]};
    return FileStamp{st.st_dev, st.st_ino, st.st_size, counter};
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
        std::optional<FileStamp> stamp = ok && rc == SQLITE_DONE ? StampOf(path) : std::nullopt;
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
    if (!unwritten || !read || read->stamp != StampOf(path)) return std::nullopt;
    return std::move(read->ids);
}
