#include "platform/db/row_prefetch.h"

#include <sched.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <list>
#include <system_error>

#include "platform/db/database.h"
#include "platform/db/row_reads.h"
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

// Row ids from `first` to `last`, both included: a table's span of them, or a part of it.
struct IdRange {
    long long first = 0, last = 0;
    // How many ids fit in it, less one (ids may be negative, so counted unsigned).
    unsigned long long Steps() const {
        return static_cast<unsigned long long>(last) - static_cast<unsigned long long>(first);
    }
    // As many ids as a list is made ready for at once; beyond, it grows as it is filled.
    size_t Room() const { return static_cast<size_t>(std::min(Steps(), 1ULL << 21) + 1); }
};

// A read-only connection of the file's own inside one read transaction, ended when it goes.
class ReadTransaction {
public:
    explicit ReadTransaction(const std::string& path) {
        open_ = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
                    SQLITE_OK &&
                sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (open_) AddGbkCollation(db_);
        if (open_) AddRowIdGathering(db_);
        // A read of ids passes over its pages once: a few pages of cache do, and no memory is filled for
        // nothing.
        if (open_) sqlite3_exec(db_, "PRAGMA cache_size = -64", nullptr, nullptr, nullptr);
    }
    ~ReadTransaction() {
        if (open_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

    // Adds the ids the statement gives (its first column) to `ids`; false when the statement fails.
    bool Read(const std::string& sql, const std::vector<Variant>& values, std::vector<long long>& ids) {
        sqlite3_stmt* st = nullptr;
        bool ok = open_ && sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) ==
                               SQLITE_OK;
        for (size_t i = 0; ok && i < values.size(); ++i)
            ok = BindValue(st, static_cast<int>(i) + 1, values[i], SQLITE_STATIC) == SQLITE_OK;
        int rc = SQLITE_ERROR;
        while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return ok && rc == SQLITE_DONE;
    }

    // Adds the ids of the table's rows in the range, or of all its rows, in row id order.
    bool ReadRange(const std::string& table, std::optional<IdRange> range, std::vector<long long>& ids) {
        const std::string sql = RowIdGathering(table, range.has_value());
        sqlite3_stmt* st = nullptr;
        bool ok = open_ && sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) ==
                               SQLITE_OK;
        if (ok) BindRowIdList(st, &ids);
        if (ok && range)
            ok = sqlite3_bind_int64(st, 2, range->first) == SQLITE_OK &&
                 sqlite3_bind_int64(st, 3, range->last) == SQLITE_OK;
        ok = ok && sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return ok;
    }

    // The span of the table's row ids; nullopt for an empty table or when it cannot be read.
    std::optional<IdRange> Span(const std::string& table) {
        std::vector<long long> ends;
        for (const char* end : {"", " DESC"})
            if (!Read("SELECT rowid FROM " + table + " ORDER BY rowid" + end + " LIMIT 1", {}, ends))
                return std::nullopt;
        if (ends.size() != 2) return std::nullopt;
        return IdRange{ends[0], ends[1]};
    }

    // Taken inside the transaction, while no commit can change the file.
    std::optional<FileStamp> Stamp() { return open_ ? StampOf(db_, "main") : std::nullopt; }

private:
    sqlite3* db_ = nullptr;
    bool open_ = false;
};

// One part of a split read, on a connection of its own.
std::optional<IdRead> ReadPart(const std::string& path, const std::string& table, IdRange range) {
    ReadTransaction reader(path);
    IdRead read;
    read.ids.reserve(range.Room());
    std::optional<FileStamp> stamp;
    if (!reader.ReadRange(table, range, read.ids) || !(stamp = reader.Stamp())) return std::nullopt;
    read.stamp = *stamp;
    return read;
}

// The processors this process may run on.
int UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// The span split into parts of about equal width, in order: from some hundred thousand ids on a part is
// worth a thread and a connection of its own, as far as processors are free beside the one making the
// windows.
std::vector<IdRange> Split(IdRange span) {
    constexpr unsigned long long kIdsPerPart = 200000;
    constexpr unsigned long long kMostParts = 4;
    const unsigned long long parts =
        std::max(1ULL, std::min({span.Steps() / kIdsPerPart, kMostParts,
                                 static_cast<unsigned long long>(std::max(UsableProcessors() - 1, 0))}));
    std::vector<IdRange> ranges;
    long long first = span.first;
    for (unsigned long long i = 1; i <= parts; ++i) {
        const long long last = i == parts
                                   ? span.last
                                   : static_cast<long long>(static_cast<unsigned long long>(span.first) +
                                                            span.Steps() / parts * i);
        ranges.push_back({first, last});
        if (i < parts) first = last + 1; // the last part may end at the highest id there is
    }
    return ranges;
}

// The parts' ids joined in order into one list. It is made ready, at the size of the span, while the parts
// read, so the join then only copies; room the ids did not take is given back when it is most of it.
std::optional<std::vector<long long>>
JoinParts(IdRange span, std::vector<std::future<std::optional<IdRead>>>& parts, const FileStamp& stamp) {
    std::vector<long long> ids(span.Room());
    size_t at = 0;
    for (auto& future : parts) {
        const std::optional<IdRead> part = future.get();
        if (!part || part->stamp != stamp) return std::nullopt;
        if (at + part->ids.size() > ids.size()) ids.resize(at + part->ids.size());
        std::copy(part->ids.begin(), part->ids.end(), ids.begin() + static_cast<std::ptrdiff_t>(at));
        at += part->ids.size();
    }
    ids.resize(at);
    if (at < ids.capacity() / 2) ids.shrink_to_fit();
    return ids;
}

// Runs on a thread of its own. A read of every row in row id order (`wholeTable` names the table) is split
// into ranges of ids read side by side, each on a connection and inside a read transaction of its own;
// this one's keeps any commit out until they have read, and their stamps must agree with it.
std::optional<IdRead> ReadIds(const std::string& path, const std::string& sql,
                              const std::vector<Variant>& values, const std::string& wholeTable) {
    ReadTransaction reader(path);
    const std::optional<IdRange> span = wholeTable.empty() ? std::nullopt : reader.Span(wholeTable);
    const std::vector<IdRange> ranges = span ? Split(*span) : std::vector<IdRange>{};
    IdRead read;
    std::optional<FileStamp> stamp;
    if (ranges.size() > 1) {
        std::vector<std::future<std::optional<IdRead>>> parts;
        for (const IdRange& range : ranges) // read here as they are joined where no thread is to be had
            parts.push_back(
                std::async(std::launch::async | std::launch::deferred, ReadPart, path, wholeTable, range));
        std::optional<std::vector<long long>> ids;
        if (!(stamp = reader.Stamp()) || !(ids = JoinParts(*span, parts, *stamp))) return std::nullopt;
        read.ids = std::move(*ids);
    } else {
        if (span) read.ids.reserve(span->Room());
        const bool ok = span ? reader.ReadRange(wholeTable, std::nullopt, read.ids) // the span is all of it
                             : reader.Read(sql, values, read.ids);
        if (!ok || !(stamp = reader.Stamp())) return std::nullopt;
    }
    read.stamp = *stamp;
    return read;
}

struct Pending {
    TDatabase* db = nullptr;
    std::string path, sql;
    std::vector<Variant> values;
    std::string wholeTable;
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
                    query->wholeTable,
                    query->database->WrittenMark(query->path),
                    {}};
    try {
        pending.read = std::async(std::launch::async, ReadIds, pending.path, pending.sql, pending.values,
                                  pending.wholeTable);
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
