// The per-directory SQLite connection: attaching table files, statements, batches, damaged files.
#include "platform/db/database.h"

#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/db/data_folder.h"
#include "platform/db/data_version.h"
#include "platform/db/db_error.h"
#include "platform/db/folder_vfs.h"
#include "platform/db/row_order.h"
#include "platform/db/row_ids.h"
#include "platform/db/row_reads.h"
#include "platform/db/schema.h"
#include "platform/db/storage.h"
#include "platform/db/value_ref.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"
#include "platform/sys/unsaved_change.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxAttached = 10; // SQLite's limit of attached files per connection
// Each attached file's page cache: up to 16 MB, so a large table opened again, or walked a second time,
// reads its pages from memory.
constexpr const char* kPageCacheSize = ".cache_size = -16384";

bool IsTableFile(const fs::path& p) {
    std::string ext = LowerCase(p.extension().string());
    return ext == ".db" || ext == ".dt";
}

bool IsCorruption(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

std::string FileName(const std::string& path) {
    return fs::path(path).filename().string();
}

std::vector<std::string>& WorkTables() {
    static std::vector<std::string> names; // lower case
    return names;
}

std::function<void(const std::string&)>& WorkTableRemake() {
    static std::function<void(const std::string&)> remake;
    return remake;
}

std::function<bool(const std::string&, const DeclaredColumns&)>& WorkTableFits() {
    static std::function<bool(const std::string&, const DeclaredColumns&)> fits;
    return fits;
}

bool IsWorkTable(const std::string& path) {
    const auto& names = WorkTables();
    return std::find(names.begin(), names.end(), LowerCase(FileName(path))) != names.end();
}

int GbkCollation(void*, int na, const void* a, int nb, const void* b) {
    return CompareText(std::string_view(static_cast<const char*>(a), na),
                       std::string_view(static_cast<const char*>(b), nb));
}

} // namespace

void AddGbkCollation(sqlite3* db) {
    sqlite3_create_collation(db, "GBK", SQLITE_UTF8, nullptr, GbkCollation);
}

void TableDamaged(const std::string& path) {
    const std::string file = FileName(path);
    throw EDatabaseError("数据表“" + file + "”已损坏，请点击“数据优化”修复此文件！", DbFailure::Damaged,
                         file);
}

void TableMissing(const std::string& path) {
    const std::string file = FileName(path);
    throw EDatabaseError("数据表“" + file + "”不存在，请检查程序文件夹！", DbFailure::Missing, file);
}

namespace {

// A folder, a pipe or a device where a table file should be: there is no table file to open.
[[noreturn]] void NotATableFile(const std::string& path) {
    const std::string file = FileName(path);
    throw EDatabaseError("“" + file + "”不是数据表文件，请检查程序文件夹！", DbFailure::Missing, file);
}

// The reason of a failed statement in the user's words, by SQLite's result code and the system's error
// number behind it (0 when none).
std::string EngineReason(int rc, int systemError) {
    switch (rc & 0xff) {
    case SQLITE_IOERR:
        return WriteFailureReason(systemError != 0 ? systemError : EIO);
    case SQLITE_CANTOPEN:
        return systemError != 0 ? WriteFailureReason(systemError) : "文件不能打开";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return WriteFailureReason(EACCES);
    case SQLITE_NOMEM:
        return WriteFailureReason(ENOMEM);
    default:
        return "数据库错误（错误号 " + std::to_string(rc) + "）";
    }
}

} // namespace

// ---- TStatement

TStatement::TStatement(TDatabase& db, const std::string& sql, std::vector<std::string> files,
                       StatementUse use)
    : db_(db), files_(std::move(files)) {
    if (use == StatementUse::Reused) {
        reuseKey_ = sql;
        stmt_ = db_.TakeStatement(sql);
        if (stmt_) return;
    }
    int rc = sqlite3_prepare_v2(db_.Handle(), sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) Fail(rc);
}

TStatement::~TStatement() {
    if (reuseKey_.empty() || !stmt_)
        sqlite3_finalize(stmt_);
    else
        db_.GiveBackStatement(reuseKey_, stmt_);
}

void TStatement::Fail(int rc) {
    db_.Fail(rc, files_);
}

void TStatement::Bind(int index, const Variant& v) {
    Bind(index, v, SQLITE_TRANSIENT);
}

void TStatement::BindBorrowed(int index, const Variant& v) {
    Bind(index, v, SQLITE_STATIC);
}

int BindValue(sqlite3_stmt* statement, int index, const Variant& v, void (*textLifetime)(void*)) {
    return v.IsNull()   ? sqlite3_bind_null(statement, index)
           : v.IsInt()  ? sqlite3_bind_int64(statement, index, v.Int())
           : v.IsReal() ? sqlite3_bind_double(statement, index, v.Real())
                        : sqlite3_bind_text(statement, index, v.Text().data(),
                                            static_cast<int>(v.Text().size()), textLifetime);
}

void TStatement::Bind(int index, const Variant& v, void (*textLifetime)(void*)) {
    int rc = BindValue(stmt_, index, v, textLifetime);
    if (rc != SQLITE_OK) Fail(rc);
}

int TStatement::ParameterIndex(const std::string& name) const {
    return sqlite3_bind_parameter_index(stmt_, (":" + name).c_str());
}

bool TStatement::Step() {
    if (db_.HasPutOffReads() && !sqlite3_stmt_readonly(stmt_)) db_.ReadPutOff(files_);
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(rc);
}

void TStatement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void TStatement::Rewind() {
    sqlite3_reset(stmt_);
}

int TStatement::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}

std::string TStatement::ColumnName(int column) const {
    const char* n = sqlite3_column_name(stmt_, column);
    return n ? n : "";
}

std::string TStatement::ColumnDeclaredType(int column) const {
    const char* t = sqlite3_column_decltype(stmt_, column);
    return t ? t : "";
}

std::string TStatement::ColumnOrigin(int column) const {
    const char* n = sqlite3_column_origin_name(stmt_, column);
    return n ? n : "";
}

Variant TStatement::Column(int column) const {
    return ColumnRef(column).Value();
}

VariantRef TStatement::ColumnRef(int column) const {
    return ValueRef(sqlite3_column_value(stmt_, column));
}

long long TStatement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

bool TStatement::IsReadOnly() const {
    return sqlite3_stmt_readonly(stmt_) != 0;
}

// ---- TDatabase

namespace {

std::string& DataFolder() {
    static std::string folder; // as ForDirectory resolves it
    return folder;
}

} // namespace

void TDatabase::SetDataFolder(const std::string& folder) {
    DataFolder() = folder.empty() ? "" : fs::weakly_canonical(fs::absolute(folder)).string();
}

std::string TDatabase::DataFolderFile(const std::string& fileName) {
    if (DataFolder().empty()) return fileName;
    ForDirectory(DataFolder()).CheckFolderInPlace();
    return (fs::path(DataFolder()) / fileName).string();
}

size_t LongestFolderPath() {
    // The longest name given to a file of the folder, with the '/' before it: a table's journal, or a
    // super-journal of the last private name ("_commit9.db-mj" and nine more characters).
    constexpr size_t kLongestName = 32;
    return static_cast<size_t>(sqlite3_vfs_find(nullptr)->mxPathname) - kLongestName;
}

TDatabase& TDatabase::ForDirectory(const std::string& directory) {
    static std::map<std::string, std::unique_ptr<TDatabase>> connections;
    static std::map<std::string, TDatabase*> byAbsolute; // spares resolving links on every call
    // The last answer, while asked for the same name with the current folder unchanged: the data sets ask
    // at every row they read or write.
    static std::string lastName;
    static long long lastFolderChanges = -1;
    static TDatabase* last = nullptr;
    if (last && directory == lastName && CurrentDirChanges() == lastFolderChanges) return *last;
    auto remember = [&](TDatabase* db) -> TDatabase& {
        lastName = directory;
        lastFolderChanges = CurrentDirChanges();
        return *(last = db);
    };
    const fs::path given(directory.empty() ? "." : directory);
    std::string absolute =
        (given.is_absolute() ? given : fs::path(GetCurrentDir()) / given).lexically_normal().string();
    if (!absolute.empty() && absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    if (auto it = byAbsolute.find(absolute); it != byAbsolute.end()) return remember(it->second);
    std::string dir = fs::weakly_canonical(absolute).string();
    auto& entry = connections[dir];
    const MainDatabase main = dir == DataFolder() ? MainDatabase::PrivateFile : MainDatabase::InMemory;
    if (!entry) entry = std::make_unique<TDatabase>(dir, main);
    byAbsolute[absolute] = entry.get();
    return remember(entry.get());
}

namespace {

// The program's own private main file says so in its header (PRAGMA application_id): "TAVO".
constexpr int kOwnApplicationId = 0x5441564F;
// The names it may have: kConnectionFileName, then _commit1.db … _commit9.db while those are foreign.
constexpr int kPrivateFileNames = 10;

std::string PrivateFileName(int n) {
    return n == 0 ? std::string(kConnectionFileName) : "_commit" + std::to_string(n) + ".db";
}

// The first column of a statement's first row; nullopt when it fails or returns nothing.
std::optional<long long> IntOf(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::optional<long long> value;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return value;
}

// A private main file as the program finds it. Absent covers an empty file, which holds nothing of anyone.
enum class PrivateFile { Absent, Own, Foreign };

// Read on a read-only connection, so that a foreign file stays as it is (even one with a journal). A
// symbolic link is foreign, wherever it points: the private file is never made outside the folder.
PrivateFile StateOf(const std::string& path, const char* vfs) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? PrivateFile::Absent : PrivateFile::Foreign;
    if (!S_ISREG(st.st_mode)) return PrivateFile::Foreign;
    if (st.st_size == 0) return PrivateFile::Absent;
    sqlite3* db = nullptr;
    const bool own = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, vfs) ==
                         SQLITE_OK &&
                     IntOf(db, "PRAGMA application_id") == kOwnApplicationId &&
                     IntOf(db, "SELECT count(*) FROM sqlite_schema") == 0;
    sqlite3_close(db);
    return own ? PrivateFile::Own : PrivateFile::Foreign;
}

// The main database of a connection, or nullptr. A file that is no database (it would fail every
// statement) is not taken, nor a symbolic link that took the name since it was looked at.
sqlite3* OpenMain(const std::string& file, const char* vfs) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                        vfs) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA main.schema_version", nullptr, nullptr, nullptr) == SQLITE_OK)
        return db;
    sqlite3_close_v2(db);
    return nullptr;
}

// Runs a statement for its effect alone; false when it fails.
bool Run(sqlite3* db, const char* sql, const std::string& value = "") {
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
              (value.empty() || sqlite3_bind_text(st, 1, value.c_str(), -1, SQLITE_STATIC) == SQLITE_OK);
    int rc = SQLITE_ERROR;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    return ok && rc == SQLITE_DONE;
}

} // namespace

TDatabase::TDatabase(std::string directory, MainDatabase main)
    : directory_(std::move(directory)), vfs_(FolderVfs::Of(directory_)) {
    folderHandle_ = open(directory_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (main == MainDatabase::PrivateFile && FolderWritable(directory_)) OpenPrivateFile();
    if (!db_ && !(db_ = OpenMain(":memory:", vfs_->Name()))) DatabaseError("Cannot open the database engine");
    AddGbkCollation(db_);
    AddRowIdGathering(db_);
    if (!mainFile_.empty()) RollBackCutCommits();
    sqlite3_busy_timeout(db_, 2000);
    Execute("PRAGMA case_sensitive_like = ON");
}

// The first of the private names whose file is absent or the program's own; a foreign file of such a
// name is left alone.
void TDatabase::OpenPrivateFile() {
    const std::string stamp = "PRAGMA application_id = " + std::to_string(kOwnApplicationId);
    for (int n = 0; n < kPrivateFileNames && !db_; ++n) {
        const std::string path = (fs::path(directory_) / PrivateFileName(n)).string();
        const PrivateFile state = StateOf(path, vfs_->Name());
        if (state == PrivateFile::Foreign || !(db_ = OpenMain(path, vfs_->Name()))) continue;
        if (state == PrivateFile::Absent && !Run(db_, stamp.c_str())) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            continue;
        }
        mainFile_ = path;
    }
}

std::vector<std::string> ForeignPrivateFiles(const TDatabase& db) {
    std::vector<std::string> names;
    if (db.Directory() != DataFolder() || sqlite3_db_filename(db.Handle(), "main")[0] != '\0' ||
        !FolderWritable(db.Directory()))
        return names;
    const std::shared_ptr<FolderVfs> layer = FolderVfs::Of(db.Directory());
    for (int n = 0; n < kPrivateFileNames; ++n)
        if (StateOf((fs::path(db.Directory()) / PrivateFileName(n)).string(), layer->Name()) != PrivateFile::Absent)
            names.push_back(PrivateFileName(n));
    return names;
}

// A joint commit cut short leaves a journal beside each file it wrote, naming its super-journal. Each
// file is read here once, which rolls its journal back now, before anything of the start reads it. A
// super-journal is needed only while a journal is left that SQLite may still roll back (its header
// written) or that another program is writing; once none is, one left behind (a commit cut before its
// journals named it) is removed.
void TDatabase::RollBackCutCommits() {
    std::vector<fs::path> superJournals, journals;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory_, ec)) {
        const std::string name = entry.path().filename().string();
        if (IsSuperJournal(name))
            superJournals.push_back(entry.path());
        else if (name.ends_with("-journal"))
            journals.push_back(entry.path());
    }
    bool needed = false;
    for (const fs::path& journal : journals) {
        std::string file = journal.string();
        file.resize(file.size() - std::string_view("-journal").size());
        const fs::path table(file);
        if (!IsTableFile(table) || table.filename().string()[0] == '_' || !fs::is_regular_file(table, ec))
            continue;
        bool written = true; // taken as written while it cannot be asked
        if (Run(db_, "ATTACH ? AS cut", file)) {
            Run(db_, "SELECT count(*) FROM cut.sqlite_master");
            written = WriteLockHeld(db_, "cut");
            Run(db_, "DETACH cut");
        }
        needed = needed || (fs::exists(journal, ec) && (written || JournalHeaderWritten(journal.string())));
    }
    if (!needed)
        for (const fs::path& superJournal : superJournals)
            fs::remove(superJournal, ec);
}

TDatabase::~TDatabase() {
    DropIdleStatements();
    ForgetDataVersions(*this);
    const bool unused = !mainFile_.empty() && IntOf(db_, "SELECT count(*) FROM main.sqlite_schema") == 0;
    sqlite3_close_v2(db_);
    if (unused) unlink(mainFile_.c_str());
    if (folderHandle_ >= 0) close(folderHandle_);
}

sqlite3_stmt* TDatabase::TakeStatement(const std::string& sql) {
    auto it = idle_.find(sql);
    if (it == idle_.end()) return nullptr;
    sqlite3_stmt* statement = it->second;
    idle_.erase(it);
    return statement;
}

void TDatabase::GiveBackStatement(const std::string& sql, sqlite3_stmt* statement) {
    constexpr size_t kMaxIdle = 64;
    sqlite3_reset(statement); // no longer running, so files can be detached
    sqlite3_clear_bindings(statement);
    if (idle_.size() >= kMaxIdle) {
        sqlite3_finalize(statement);
        return;
    }
    idle_.emplace(sql, statement);
}

// Statements name files by their alias, which a later attachment may give to another file.
void TDatabase::DropIdleStatements() {
    for (auto& [sql, statement] : idle_)
        sqlite3_finalize(statement);
    idle_.clear();
}

// A table file, or anything else in a work table's place: opening that remakes the work table.
static bool TakesTablesPlace(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_regular_file(ec) || (entry.exists(ec) && IsWorkTable(entry.path().string()));
}

void TDatabase::ReleaseCachedPages(const std::string& path) {
    const auto it = attached_.find(path);
    if (it == attached_.end()) return;
    // A cache of no pages keeps none of the file's; then it may fill again.
    Execute("PRAGMA " + it->second.alias + ".cache_size = 0", {}, {path});
    Execute("PRAGMA " + it->second.alias + kPageCacheSize, {}, {path});
}

// A folder removed is not moved: it has no name left.
bool TDatabase::FolderMoved() const {
    struct stat found {}, named {};
    if (folderHandle_ < 0 || fstat(folderHandle_, &found) != 0 || found.st_nlink == 0) return false;
    return stat(directory_.c_str(), &named) != 0 || named.st_dev != found.st_dev || named.st_ino != found.st_ino;
}

void TDatabase::FolderMovedError() const {
    throw EDatabaseError("程序所在的文件夹已被移动或改名，请关闭本程序后重新启动！", DbFailure::FolderMoved);
}

void TDatabase::CheckFolderInPlace() const {
    if (FolderMoved()) FolderMovedError();
}

// Anything of the name is found, so that a folder or a pipe in a table's place is named for what it is.
std::string TDatabase::FindFile(const std::string& fileName) const {
    std::error_code ec;
    const fs::directory_entry exact(fs::path(directory_) / fileName, ec);
    if (exact.exists(ec)) return exact.path().string();
    for (const auto& entry : fs::directory_iterator(directory_, ec))
        if (entry.exists(ec) && SameText(entry.path().filename().string(), fileName))
            return entry.path().string();
    CheckFolderInPlace();
    return "";
}

std::map<std::string, std::string> TDatabase::TableFiles() const {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory_, ec))
        if (TakesTablesPlace(entry) && IsTableFile(entry.path()))
            files.emplace(LowerCase(entry.path().stem().string()), entry.path().string());
    if (files.empty()) CheckFolderInPlace();
    return files;
}

void TDatabase::SetWorkTables(const std::vector<std::string>& fileNames,
                              std::function<void(const std::string& path)> remake,
                              std::function<bool(const std::string& path, const DeclaredColumns&)> fits) {
    WorkTableRemake() = std::move(remake);
    WorkTableFits() = std::move(fits);
    WorkTables().clear();
    for (const auto& name : fileNames)
        WorkTables().push_back(LowerCase(name));
}

std::string TDatabase::QualifiedTable(const std::string& path) {
    return Attach(path) + "." + QuoteName(TableNameOf(path));
}

// The file's name without its extension, as a path's stem; asked at every row a data set writes.
std::string TDatabase::TableNameOf(const std::string& path) {
    const size_t name = path.rfind('/') + 1; // 0 without a folder
    const size_t dot = path.rfind('.');
    return path.substr(name, dot != std::string::npos && dot > name ? dot - name : std::string::npos);
}

// A file replaced by another program or by a restore is noticed at the start of each transaction: outside
// a batch at every statement, inside one at its first use of the file and again at its commit.
std::string TDatabase::Attach(const std::string& path) {
    auto known = attached_.find(path);
    if (known != attached_.end() && batchDepth_ > 0 && known->second.checkedInBatch == batchSerial_) {
        known->second.lastUse = ++useClock_;
        return known->second.alias;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        CheckFolderInPlace();
        TableMissing(path);
    }
    if (!S_ISREG(st.st_mode)) {
        if (IsWorkTable(path)) DamagedFile(path); // a folder in its place
        NotATableFile(path);
    }
    auto it = attached_.find(path);
    if (it != attached_.end() && (it->second.device != st.st_dev || it->second.inode != st.st_ino)) {
        Release(it); // the file was replaced under us
        it = attached_.end();
    }
    if (it == attached_.end()) {
        MakeRoom();
        Attachment a;
        a.alias = "file" + std::to_string(++aliasCounter_);
        a.device = static_cast<unsigned long long>(st.st_dev);
        a.inode = static_cast<unsigned long long>(st.st_ino);
        Execute("ATTACH ? AS " + a.alias, {path}, {path});
        Execute("PRAGMA " + a.alias + kPageCacheSize, {}, {path});
        it = attached_.emplace(path, a).first;
        try {
            CheckTable(path, a.alias);
            if (IsWorkTable(path)) SkipDiskSync(path, a.alias);
        } catch (...) {
            Release(it);
            throw;
        }
    }
    it->second.lastUse = ++useClock_;
    it->second.checkedInBatch = batchSerial_;
    return it->second.alias;
}

// A file holds one table named by its base name. A table file copied under another name keeps the
// table name of its source; it is renamed on first use. A work table holding other columns than its own
// (another table's file put in its place) counts as damaged.
void TDatabase::CheckTable(const std::string& path, const std::string& alias) {
    std::vector<std::string> tables;
    {
        TStatement st(*this, "SELECT name FROM " + alias + ".sqlite_master WHERE type = 'table'", {path});
        while (st.Step())
            tables.push_back(st.Column(0).Text());
    }
    const std::string want = TableNameOf(path);
    std::string held;
    for (const auto& t : tables)
        if (SameText(t, want)) held = t;
    if (held.empty() && tables.size() != 1) DamagedFile(path);
    if (IsWorkTable(path) && WorkTableFits()) {
        DeclaredColumns columns;
        TStatement st(*this, "PRAGMA " + alias + ".table_info(" + QuoteName(held.empty() ? tables[0] : held) + ")",
                      {path});
        while (st.Step())
            columns.emplace_back(st.Column(1).Text(), StoredText({}, st.Column(2)));
        if (!WorkTableFits()(path, columns)) DamagedFile(path);
    }
    if (held.empty())
        Execute("ALTER TABLE " + alias + "." + QuoteName(tables[0]) + " RENAME TO " + QuoteName(want), {},
                {path});
}

// The rollback journal stays on disk, so a killed program never leaves a torn work table; only the disk
// sync is skipped. The safety level cannot change inside a transaction: a work table attached within a
// batch gets it once the batch has committed.
void TDatabase::SkipDiskSync(const std::string& path, const std::string& alias) {
    if (!sqlite3_get_autocommit(db_)) {
        syncedUntilCommit_.push_back(path);
        return;
    }
    Execute("PRAGMA " + alias + ".synchronous = OFF", {}, {path});
}

bool TDatabase::InTransaction(const Attachment& a) const {
    return sqlite3_txn_state(db_, a.alias.c_str()) != SQLITE_TXN_NONE;
}

bool TDatabase::DetachAlias(const std::string& alias) {
    DropIdleStatements();
    if (sqlite3_exec(db_, ("DETACH " + alias).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    ForgetDataVersions(*this, alias);
    return true;
}

// Detaching a file the open transaction holds would take a commit in the middle of a batch.
void TDatabase::DetachEntry(std::map<std::string, Attachment>::iterator it) {
    if (InTransaction(it->second))
        DatabaseError("The table file " + FileName(it->first) +
                      " is in use by a transaction and stays attached");
    if (!DetachAlias(it->second.alias)) Fail(sqlite3_errcode(db_), {it->first});
    attached_.erase(it);
}

// A file given up while the batch (or a running statement) holds it goes once the batch has committed.
void TDatabase::Release(std::map<std::string, Attachment>::iterator it) {
    if (InTransaction(it->second) || !DetachAlias(it->second.alias))
        detachAfterCommit_.push_back(it->second.alias);
    attached_.erase(it);
}

void TDatabase::ReadPutOff(const std::vector<std::string>& written) {
    auto writes = [&](const PutOff& p) {
        return written.empty() || std::find(written.begin(), written.end(), p.path) != written.end();
    };
    for (size_t i = putOff_.size(); i-- > 0;) { // a failure leaves it and the rest put off
        if (!writes(putOff_[i])) continue;
        if (auto ids = putOff_[i].ids.lock()) ids->Read();
        putOff_.erase(putOff_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::erase_if(putOff_, [](const PutOff& p) { return p.ids.expired(); });
}

// A file replaced or deleted after this is not the one the put-off reads counted.
void TDatabase::Detach(const std::string& path) {
    ReadPutOffBeforeRelease();
    auto it = attached_.find(path);
    if (it != attached_.end()) DetachEntry(it);
}

void TDatabase::DetachAll() {
    ReadPutOffBeforeRelease();
    while (!attached_.empty())
        DetachEntry(attached_.begin());
}

// A read that fails here (the file already gone) is left put off, to be tried when its ids are asked for.
void TDatabase::ReadPutOffBeforeRelease() {
    try {
        ReadPutOff({});
    } catch (const EDatabaseError&) {
    }
}

// Files given up go as soon as nothing holds them.
void TDatabase::DetachReleased() {
    std::erase_if(detachAfterCommit_, [this](const std::string& alias) { return DetachAlias(alias); });
}

// Room is made from the least recently used of the files no transaction holds. A batch holding all ten
// files commits to let one go: SQLite attaches no more.
void TDatabase::MakeRoom() {
    DetachReleased();
    bool committed = false;
    while (attached_.size() + detachAfterCommit_.size() >= kMaxAttached) {
        auto oldest = attached_.end();
        for (auto it = attached_.begin(); it != attached_.end(); ++it)
            if (!InTransaction(it->second) &&
                (oldest == attached_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest != attached_.end()) {
            DetachEntry(oldest);
        } else if (!committed && batchDepth_ > 0 && !sqlite3_get_autocommit(db_)) {
            Commit();
            AfterCommit();
            Execute("BEGIN", {}, {}, StatementUse::Reused);
            ++batchSerial_; // files are compared with the ones attached again
            committed = true;
        } else {
            DatabaseError("Every attached table file is in use");
        }
    }
}

// The definition is kept with the attached file while its schema version stays: a change of a column or
// an index, through this connection or another, raises the version, which is also when SQLite reads the
// file's schema again.
const TDatabase::Attachment& TDatabase::Defined(const std::string& path) {
    std::string alias = Attach(path);
    long long schema = 0;
    {
        TStatement st(*this, "PRAGMA " + alias + ".schema_version", {path}, StatementUse::Reused);
        if (st.Step()) schema = st.Int(0);
    }
    Attachment& a = attached_.at(path);
    if (!a.definition || a.definitionSchema != schema) {
        ReadDefinition(path, a);
        a.definitionSchema = schema;
    }
    return a;
}

TableDef TDatabase::Definition(const std::string& path) {
    return *Defined(path).definition;
}

bool TDatabase::HasOrderColumn(const std::string& path) {
    return Defined(path).ordered;
}

const std::vector<std::string>& TDatabase::WalkedColumns(const std::string& path) const {
    static const std::vector<std::string> none;
    auto it = walked_.find(path);
    return it == walked_.end() ? none : it->second;
}

void TDatabase::SetWalkedColumns(const std::string& path, std::vector<std::string> names) {
    walked_[path] = std::move(names);
}

void TDatabase::ReadDefinition(const std::string& path, Attachment& a) {
    const std::string& alias = a.alias;
    std::string table = TableNameOf(path);
    TableDef def;
    def.name = FileName(path);
    a.ordered = false;
    std::vector<std::pair<int, std::string>> key;
    {
        TStatement st(*this, "PRAGMA " + alias + ".table_info(" + QuoteName(table) + ")", {path});
        while (st.Step()) {
            if (st.Column(1).Text() == kOrderColumn) { // the hidden row order
                a.ordered = true;
                continue;
            }
            def.fields.push_back(FieldFromDeclared(st.Column(1).Text(), StoredText({}, st.Column(2))));
            def.fields.back().notNull = st.Column(3).Int() != 0;
            if (st.Column(5).Int() > 0)
                key.emplace_back(static_cast<int>(st.Column(5).Int()), st.Column(1).Text());
        }
    }
    std::sort(key.begin(), key.end());
    for (const auto& k : key)
        def.primaryKey.push_back(k.second);
    std::vector<IndexDef> indexes;
    {
        TStatement st(*this, "PRAGMA " + alias + ".index_list(" + QuoteName(table) + ")", {path});
        while (st.Step())
            if (st.Column(3).Text() == "c") {
                std::string name = st.Column(1).Text();
                if (name.rfind(table + "_", 0) == 0) name = name.substr(table.size() + 1);
                indexes.push_back({name, {}, st.Column(2).Int() != 0});
            }
    }
    for (auto& index : indexes) {
        TStatement st(*this, "PRAGMA " + alias + ".index_info(" + QuoteName(table + "_" + index.name) + ")",
                      {path});
        while (st.Step())
            index.fields.push_back(st.Column(2).Text());
    }
    std::reverse(indexes.begin(), indexes.end()); // index_list lists the newest first
    def.indexes = indexes;
    a.definition = std::move(def);
}

void TDatabase::Execute(const std::string& sql, const std::vector<Variant>& values,
                        const std::vector<std::string>& files, StatementUse use) {
    TStatement st(*this, sql, files, use);
    for (size_t i = 0; i < values.size(); ++i)
        st.Bind(static_cast<int>(i + 1), values[i]);
    while (st.Step()) {
    }
}

long long TDatabase::LastInsertRowid() const {
    return sqlite3_last_insert_rowid(db_);
}

int TDatabase::Changes() const {
    return sqlite3_changes(db_);
}

void TDatabase::BeginBatch() {
    if (batchDepth_++ > 0) return;
    ++batchSerial_;
    Execute("BEGIN", {}, {}, StatementUse::Reused);
}

void TDatabase::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    try {
        if (!sqlite3_get_autocommit(db_)) Commit();
    } catch (...) {
        // A commit that failed leaves nothing half-written, nor a transaction that later writes would join.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        AfterCommit();
        throw;
    }
    AfterCommit();
}

long long TDatabase::BatchSerial() const {
    // SQLite rolls a transaction back by itself on some failures (a full disk, an I/O error): its locks are
    // gone then, and with them the batch's hold on what it read.
    return batchDepth_ > 0 && !sqlite3_get_autocommit(db_) ? batchSerial_ : 0;
}

// A file another program renamed over one the batch wrote would take none of the batch's writes: they
// went to the old file. Each written file is compared with the one attached before anything commits.
void TDatabase::Commit() {
    std::vector<std::string> written;
    for (const auto& [path, a] : attached_)
        if (sqlite3_txn_state(db_, a.alias.c_str()) == SQLITE_TXN_WRITE) written.push_back(path);
    for (const std::string& path : written) {
        const Attachment& a = attached_.at(path);
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && a.device == st.st_dev && a.inode == st.st_ino) continue;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        const std::string file = FileName(path);
        throw EDatabaseError("“" + file + "”已被其它程序替换，修改没有保存，请重新操作！",
                             DbFailure::Replaced, file);
    }
    Execute("COMMIT", {}, written, StatementUse::Reused);
}

// What waits for the batch's end: the detaching of files given up, the safety level of work tables.
void TDatabase::AfterCommit() {
    DetachReleased();
    std::vector<std::string> pending;
    pending.swap(syncedUntilCommit_);
    for (const std::string& path : pending)
        if (auto it = attached_.find(path); it != attached_.end()) SkipDiskSync(path, it->second.alias);
}

TWriteBatch::~TWriteBatch() noexcept(false) {
    if (std::uncaught_exceptions() == unwinding_) {
        db_.EndBatch(); // a failed commit is reported like any failed write
        return;
    }
    try {
        db_.EndBatch(); // the work stopped midway: keep what was written
    } catch (const EDatabaseError&) {
        // the first failure is the one on its way to the user
    }
}

long long TDatabase::Version(const std::string& path) const {
    auto it = versions_.find(path);
    return it == versions_.end() ? 0 : it->second;
}

TDatabase::WriteMark TDatabase::WrittenMark(const std::string& path) const {
    return {Version(path), sqlite3_total_changes64(db_)};
}

void TDatabase::Touch(const std::string& path) {
    ++versions_[path];
}

// Every failure reaches the user in words naming its file and reason; a statement that names no file
// (a transaction's start) speaks of the folder.
void TDatabase::Fail(int rc, const std::vector<std::string>& files) {
    const int systemError = sqlite3_system_errno(db_);
    // A failure may have rolled back a schema change, and the schema version with it: read them anew.
    for (auto& entry : attached_)
        entry.second.definition.reset();
    CheckFolderInPlace();
    const std::string file = FileName(files.empty() ? directory_ : files.front());
    switch (rc & 0xff) {
    case SQLITE_FULL:
        throw EDatabaseError(DiskFullText(file), DbFailure::DiskFull, file);
    case SQLITE_READONLY:
        throw EDatabaseError(ReadOnlyText(file), DbFailure::ReadOnly, file);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw EDatabaseError("“" + file + "”正被其它程序使用，请稍后再试！", DbFailure::Busy, file);
    default:
        break;
    }
    if (!IsCorruption(rc) || files.empty())
        throw EDatabaseError("“" + file + "”读写失败（" + EngineReason(rc, systemError) +
                                 "），修改没有保存，请检查程序文件夹！",
                             DbFailure::FileError, file);
    for (const auto& f : files) { // name the damaged one among the statement's files
        auto it = attached_.find(f);
        if (it == attached_.end()) continue;
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db_, ("PRAGMA " + it->second.alias + ".quick_check(1)").c_str(), -1, &st,
                                     nullptr) == SQLITE_OK &&
                  sqlite3_step(st) == SQLITE_ROW &&
                  std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
        if (!ok) DamagedFile(f);
    }
    DamagedFile(files.front());
}

// A damaged work table is made anew at once: its rows can always be computed again. The new file is
// renamed over the damaged one, so the attachment of the old one is dropped at the file's next use.
void TDatabase::DamagedFile(const std::string& path) {
    if (!IsWorkTable(path) || !WorkTableRemake()) TableDamaged(path);
    try {
        WorkTableRemake()(path);
    } catch (const std::exception&) { // not made anew (a folder that cannot be written): the user repairs it
        TableDamaged(path);
    }
    const std::string file = FileName(path);
    throw EDatabaseError("临时数据表“" + file + "”已重建，请重新操作！", DbFailure::Rebuilt, file);
}
