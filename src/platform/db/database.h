// One SQLite connection per data directory. Table files are attached on demand (at most ten at a time,
// least recently used detached first), so statements can join them. Writes outside a batch commit at
// once and durably; a batch groups many writes into one commit, whole across all the files it wrote.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/table_def.h"
#include "platform/db/variant.h"

struct sqlite3;
struct sqlite3_stmt;
class FolderVfs;
class TDatabase;
class TRowIds;

// The columns of a file's table as the file declares them: name and declared type.
using DeclaredColumns = std::vector<std::pair<std::string, std::string>>;

// How a statement is prepared: anew, or taken from the connection's idle statements of the same text
// (for the row reads and writes of the data sets, which name their columns and run again and again).
enum class StatementUse { Once, Reused };

// A prepared statement. Errors become EDatabaseError; corruption names the file.
class TStatement {
public:
    TStatement(TDatabase& db, const std::string& sql, std::vector<std::string> files,
               StatementUse use = StatementUse::Once);
    ~TStatement();
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    void Bind(int index, const Variant& value);        // 1-based
    // Binds without copying a text: the value must stay unchanged until the statement next runs.
    void BindBorrowed(int index, const Variant& value);
    int ParameterIndex(const std::string& name) const; // ":name" -> index, 0 when absent
    bool Step();                                       // true while a row is available
    void Reset();
    void Rewind(); // ready to run again with the same bindings (a row insert that binds every value anew)
    int ColumnCount() const;
    std::string ColumnName(int column) const;
    std::string ColumnDeclaredType(int column) const; // "" for an expression
    std::string ColumnOrigin(int column) const;       // table column a result column comes from, or ""
    Variant Column(int column) const;
    VariantRef ColumnRef(int column) const; // valid until the statement steps or resets
    long long Int(int column) const; // an integer column without making a Variant
    bool IsReadOnly() const;
    sqlite3_stmt* Handle() const { return stmt_; }

private:
    [[noreturn]] void Fail(int rc);
    void Bind(int index, const Variant& value, void (*textLifetime)(void*));
    TDatabase& db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<std::string> files_;
    std::string reuseKey_; // the text a reused statement goes back under; "" = finalized at the end
};

// The data folder connection's own main database, an empty file in the folder: SQLite commits a
// transaction across several attached files as a whole only when the main database is a file. Its header
// marks it as the program's; while a foreign file has the name, the connection takes _commit1.db and so
// on. Backups and the repair tool pass over them (_*.db).
inline constexpr const char* kConnectionFileName = "_commit.db";

// Where a connection's main database lives: the private file (in a folder it can write; in memory
// otherwise), or in memory for a connection whose batches need not be whole across files.
enum class MainDatabase { PrivateFile, InMemory };

class TDatabase {
public:
    // The connection of a directory ("" = the current directory); one per directory for the whole run.
    static TDatabase& ForDirectory(const std::string& directory);
    // The data folder: its connection, opened later, keeps its main database in the private file ("" = none).
    static void SetDataFolder(const std::string& folder);
    // The path of a file of the data folder (by name) where the folder was found: a file beside the
    // tables is read and written only while the folder is still there (its connection's rule), the
    // moved-folder failure otherwise. Without a data folder: the name, in the current directory.
    static std::string DataFolderFile(const std::string& fileName);
    // Files of the directory go through its file-system layer (FolderVfs). The private file's connection
    // rolls back at once what a commit cut short left in the directory.
    explicit TDatabase(std::string directory,
                       MainDatabase main = MainDatabase::InMemory); // prefer ForDirectory
    ~TDatabase(); // the private file goes with the connection while it is empty

    const std::string& Directory() const { return directory_; }
    // Full path of the file named so in the directory, letter case ignored; "" when there is none. A folder
    // or a pipe of the name is found too (it then fails to attach as no table file).
    std::string FindFile(const std::string& fileName) const;
    // Base names (lower case) of the table files in the directory, mapped to their full paths.
    std::map<std::string, std::string> TableFiles() const;

    // Attaches an existing table file and returns its schema name. A file that is no table file or is
    // missing raises the error of a damaged or a missing table.
    std::string Attach(const std::string& path);
    // The attached file's table as statements name it: schema."table".
    std::string QualifiedTable(const std::string& path);
    void Detach(const std::string& path); // before the file is replaced or deleted
    void DetachAll();                     // before the files are packed or replaced together
    // Files that computations empty and refill (their rows can always be made again), by file name,
    // letter case ignored: their commits skip the disk sync (their rollback journal stays on disk).
    // Every other file commits durably. For all connections; files attached later follow it. A work
    // table a statement finds damaged is made anew by remake (given its path), and the statement fails
    // with the error of a rebuilt table.
    // A work table whose file holds columns that fits refuses is damaged too.
    static void SetWorkTables(const std::vector<std::string>& fileNames,
                              std::function<void(const std::string& path)> remake = nullptr,
                              std::function<bool(const std::string& path, const DeclaredColumns&)> fits = nullptr);
    // Name of the one table inside an attached file (its base name).
    static std::string TableNameOf(const std::string& path);
    // Columns, key and indexes as the file holds them.
    TableDef Definition(const std::string& path);
    bool HasOrderColumn(const std::string& path);
    // The columns the last walk of a data set over the file learned to read, by name: what an open that
    // reads few rows reads with their ids, so that a walk need not look those rows up again.
    const std::vector<std::string>& WalkedColumns(const std::string& path) const;
    void SetWalkedColumns(const std::string& path, std::vector<std::string> names);

    void Execute(const std::string& sql, const std::vector<Variant>& values = {},
                 const std::vector<std::string>& files = {}, StatementUse use = StatementUse::Once);
    long long LastInsertRowid() const;
    int Changes() const;

    // Writes between BeginBatch and EndBatch share one commit; batches nest. What was written stays
    // written when the work stops midway (EndBatch is still called by TWriteBatch). Nothing inside a
    // batch commits: room for another file is made from files the batch has not touched. Only a batch
    // that holds ten files (SQLite's limit) and needs another commits there to make room.
    void BeginBatch();
    void EndBatch();
    bool InBatch() const { return batchDepth_ > 0; }
    // The batch in progress, 0 outside one: equal at two times when no commit lay between them. Within it
    // no one else writes the files it has read.
    // A batch whose transaction SQLite rolled back by itself has none.
    long long BatchSerial() const;

    // Change counter of a file, raised by every write through this layer; open tables compare it.
    long long Version(const std::string& path) const;
    void Touch(const std::string& path);
    // What the connection has written to a file: its version and the connection's count of changed rows,
    // which also covers a write that raises the version only at its end. Equal marks taken at two times:
    // nothing was written to the file through the connection between them.
    struct WriteMark {
        long long version = 0, changes = 0;
        bool operator==(const WriteMark&) const = default;
    };
    WriteMark WrittenMark(const std::string& path) const;

    [[noreturn]] void Fail(int rc, const std::vector<std::string>& files);
    sqlite3* Handle() const { return db_; }
    // Lets go of the pages the file's cache holds and no statement uses: the next read takes them from the
    // file again. The other files keep theirs for the next work that reads them.
    void ReleaseCachedPages(const std::string& path);
    // Whether the folder is no longer where the connection found it (moved or renamed while the program
    // runs): its files are then out of reach by name, and a failure says so (DbFailure::FolderMoved).
    bool FolderMoved() const;

    // Row ids an open counted and put off reading (TRowIds::Counted): read before the connection writes
    // their file (or a file it cannot name) and before it lets go of a file, while the files are as the open
    // found them.
    void PutOffRead(const std::string& path, std::weak_ptr<const TRowIds> ids) {
        putOff_.push_back({path, std::move(ids)});
    }
    bool HasPutOffReads() const { return !putOff_.empty(); }
    void ReadPutOff(const std::vector<std::string>& written); // written empty: every file

    // Idle prepared statements by text: taken (nullptr when none), given back reset and unbound.
    sqlite3_stmt* TakeStatement(const std::string& sql);
    void GiveBackStatement(const std::string& sql, sqlite3_stmt* statement);

private:
    struct Attachment {
        std::string alias;
        unsigned long long device = 0, inode = 0;
        long long lastUse = 0;
        long long checkedInBatch = 0; // the batch that last compared the file with the one attached
        std::optional<TableDef> definition; // as read at the schema version below
        bool ordered = false;               // the table has the hidden row order column
        long long definitionSchema = 0;
    };
    const Attachment& Defined(const std::string& path);
    void ReadDefinition(const std::string& path, Attachment& a);
    void OpenPrivateFile();
    void RollBackCutCommits();
    void DetachEntry(std::map<std::string, Attachment>::iterator it);
    void Release(std::map<std::string, Attachment>::iterator it);
    bool DetachAlias(const std::string& alias);
    void DetachReleased();
    void ReadPutOffBeforeRelease();
    void Commit();
    void AfterCommit();
    void DropIdleStatements();
    void MakeRoom();
    bool InTransaction(const Attachment& a) const;
    void CheckTable(const std::string& path, const std::string& alias);
    void SkipDiskSync(const std::string& path, const std::string& alias);
    [[noreturn]] void DamagedFile(const std::string& path);

    [[noreturn]] void FolderMovedError() const;
    void CheckFolderInPlace() const; // raises the folder's move when it has moved

    std::string directory_;
    int folderHandle_ = -1; // the folder as the connection found it, wherever it goes
    std::shared_ptr<FolderVfs> vfs_; // outlives the connection
    std::string mainFile_; // the private main database, "" when in memory
    sqlite3* db_ = nullptr;
    std::map<std::string, Attachment> attached_;
    std::map<std::string, long long> versions_;
    std::map<std::string, std::vector<std::string>> walked_;
    std::multimap<std::string, sqlite3_stmt*> idle_;
    long long useClock_ = 0;
    int aliasCounter_ = 0;
    int batchDepth_ = 0;
    std::vector<std::string> syncedUntilCommit_; // work tables attached within a batch
    std::vector<std::string> detachAfterCommit_; // aliases of files the batch holds but no longer uses
    long long batchSerial_ = 0;
    struct PutOff {
        std::string path;
        std::weak_ptr<const TRowIds> ids;
    };
    std::vector<PutOff> putOff_;
};

// Groups the writes of its lifetime into one commit.
class TWriteBatch {
public:
    explicit TWriteBatch(TDatabase& db) : db_(db), unwinding_(std::uncaught_exceptions()) {
        db_.BeginBatch();
    }
    ~TWriteBatch() noexcept(false);
    TWriteBatch(const TWriteBatch&) = delete;
    TWriteBatch& operator=(const TWriteBatch&) = delete;

private:
    TDatabase& db_;
    int unwinding_;
};

// The text order of alpha columns (COLLATE GBK) on a connection of its own.
void AddGbkCollation(sqlite3* db);
// Binds a value as TStatement does, on a statement of a connection of its own; SQLite's result code.
int BindValue(sqlite3_stmt* statement, int index, const Variant& v, void (*textLifetime)(void*));
