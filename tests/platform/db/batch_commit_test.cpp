// A batch is one commit: room for its files is made without committing, a file it holds is never
// detached, and the connection's main database is a private file so a commit across files is whole.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/db/data_folder.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/db_fixture.h"
#include "platform/db/query.h"
#include "support/commit_count.h"
#include "support/read_only_folder.h"

namespace fs = std::filesystem;

namespace {

class BatchCommitTest : public DbTest {
protected:
    TDatabase& Db() { return TDatabase::ForDirectory(dir.Path()); }
    std::string File(int n) { return dir.File("f" + std::to_string(n) + ".DB"); }
    void MakeFiles(int count) {
        for (int n = 0; n < count; ++n)
            Make(LinesDef("f" + std::to_string(n) + ".DB"));
    }
    void Insert(int n) {
        Db().Execute("INSERT INTO " + Db().QualifiedTable(File(n)) + " (M1) VALUES ('G1')", {}, {File(n)});
    }
    long long Rows(int n) {
        TStatement count(Db(), "SELECT count(*) FROM " + Db().QualifiedTable(File(n)), {File(n)});
        count.Step();
        return count.Int(0);
    }
    // A program killed inside a write of file n, once pages went to it: its journal is left behind.
    void LeaveCutWrite(int n) {
        const pid_t writer = fork();
        if (writer == 0) {
            sqlite3* db = nullptr;
            sqlite3_open_v2(File(n).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(db,
                         ("PRAGMA cache_size = 1; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                          "FROM n WHERE i < 2000) INSERT INTO f" +
                          std::to_string(n) + " (M1, M2) SELECT 'G2', 'cut' FROM n")
                             .c_str(),
                         nullptr, nullptr, nullptr);
            _exit(0);
        }
        waitpid(writer, nullptr, 0);
    }
};


// Ten files are attached from earlier reads (the room is full); a batch then writes ten others.
TEST_F(BatchCommitTest, ABatchNeedingRoomStillCommitsOnce) {
    MakeFiles(20);
    for (int n = 0; n < 10; ++n)
        Rows(n);
    CommitCount count(Db());
    {
        TWriteBatch batch(Db());
        for (int n = 10; n < 20; ++n) {
            Insert(n);
            EXPECT_EQ(sqlite3_get_autocommit(Db().Handle()), 0)
                << "nothing committed within the batch, file " << n;
        }
    }
    EXPECT_EQ(count.Commits(), 1);
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(Rows(n), n < 10 ? 0 : 1) << n;
}

// A file the batch holds is not detached: that would take a commit within the batch.
TEST_F(BatchCommitTest, AFileTheBatchHoldsIsNotDetached) {
    MakeFiles(1);
    CommitCount count(Db());
    try {
        TWriteBatch batch(Db());
        Insert(0);
        Db().Detach(File(0));
        ADD_FAILURE() << "a held file was detached";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The table file f0.DB is in use by a transaction and stays attached");
    }
    EXPECT_EQ(count.Commits(), 1);
    EXPECT_EQ(Rows(0), 1);
    Db().Detach(File(0)); // after the batch it goes
}

// The private file holds no table and says it is the program's own.
bool OwnEmptyFile(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    const bool own =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema, pragma_application_id WHERE application_id = 0",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return own;
}

// The file a connection keeps its main database in ("" in memory), as a path in the folder.
std::string MainFile(TDatabase& db) {
    const std::string name = sqlite3_db_filename(db.Handle(), "main");
    return name.empty() ? "" : (fs::path(db.Directory()) / name).string();
}

// The data folder's connection keeps its main database in an empty private file, left empty by commits
// across files (their joint journal is gone again) and removed with the connection; in a folder that
// cannot be written it is kept in memory; when the name is taken by a file that is not the program's own,
// the private file takes the next name.
TEST_F(BatchCommitTest, TheMainDatabaseIsAPrivateFileInAWritableFolder) {
    TDatabase::SetDataFolder(dir.Path());
    MakeFiles(2);
    const fs::path privateFile = dir.File(kConnectionFileName);
    {
        TWriteBatch batch(Db());
        Insert(0);
        Insert(1);
    }
    EXPECT_EQ(MainFile(Db()), privateFile.string());
    EXPECT_TRUE(OwnEmptyFile(privateFile));
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("-mj"), std::string::npos) << entry.path();

    TempDataDir other;
    const fs::path otherFile = other.File(kConnectionFileName);
    {
        TDatabase connection(other.Path(), MainDatabase::PrivateFile);
        EXPECT_TRUE(fs::exists(otherFile));
    }
    EXPECT_FALSE(fs::exists(otherFile)) << "removed with its connection";
    {
        ReadOnlyFolders readOnly;
        TDatabase connection(other.Path(), MainDatabase::PrivateFile);
        EXPECT_STREQ(sqlite3_db_filename(connection.Handle(), "main"), "");
    }
    EXPECT_FALSE(fs::exists(otherFile));
    std::ofstream(otherFile) << "not a database";
    {
        TDatabase connection(other.Path(), MainDatabase::PrivateFile);
        EXPECT_EQ(MainFile(connection), other.File("_commit1.db"));
        connection.Execute("SELECT 1");
    }
    EXPECT_EQ(fs::file_size(otherFile), 14u) << "a file of that name that is not ours is left alone";
    EXPECT_FALSE(fs::exists(other.File("_commit1.db")));
    TDatabase::SetDataFolder("");
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A table file copied to the private name, or any database of ours given a table, is another's file: the
// books are read and written in their own files, and the file keeps every byte.
TEST_F(BatchCommitTest, AForeignFileUnderThePrivateNameIsLeftAlone) {
    MakeFiles(1);
    Insert(0);
    TempDataDir folder;
    fs::copy_file(File(0), folder.File(kConnectionFileName));
    Insert(0);
    fs::copy_file(File(0), folder.File("f0.DB"));
    const std::string foreign = Bytes(folder.File(kConnectionFileName));
    TDatabase::SetDataFolder(folder.Path());
    TQuery q;
    q.SetDatabaseName(folder.Path());
    q.SetSQL("update f0 set m2 = 'new'");
    q.ExecSQL();
    q.SetSQL("select count(*) as n from f0 where m2 = 'new'");
    q.Open();
    EXPECT_EQ(q.FieldByName("n")->AsInteger(), 2);
    q.Close();
    EXPECT_EQ(MainFile(TDatabase::ForDirectory(folder.Path())), folder.File("_commit1.db"));
    EXPECT_EQ(Bytes(folder.File(kConnectionFileName)), foreign);
    TDatabase::SetDataFolder("");
}

// A symbolic link under the private name is not followed, wherever it points (nowhere, a file elsewhere):
// the private file takes the next name and nothing is made outside the folder.
TEST_F(BatchCommitTest, ALinkUnderThePrivateNameIsNotFollowed) {
    TempDataDir outside;
    std::ofstream(outside.File("elsewhere.db")) << "";
    for (const char* target : {"missing.db", "elsewhere.db"}) {
        SCOPED_TRACE(target);
        TempDataDir folder;
        fs::create_symlink(outside.File(target), folder.File(kConnectionFileName));
        {
            TDatabase connection(folder.Path(), MainDatabase::PrivateFile);
            EXPECT_EQ(MainFile(connection), folder.File("_commit1.db"));
        }
        EXPECT_FALSE(fs::exists(outside.File("missing.db")));
        EXPECT_EQ(fs::file_size(outside.File("elsewhere.db")), 0u);
    }
}

// When files not the program's hold every private name, the connection keeps its main database in memory
// and names those files.
TEST_F(BatchCommitTest, EveryPrivateNameTakenIsNamed) {
    std::vector<std::string> names;
    for (int n = 0; n < 10; ++n) {
        names.push_back(n ? "_commit" + std::to_string(n) + ".db" : kConnectionFileName);
        std::ofstream(dir.File(names.back())) << "not a database";
    }
    TDatabase::SetDataFolder(dir.Path());
    {
        TDatabase connection(dir.Path(), MainDatabase::PrivateFile);
        EXPECT_STREQ(sqlite3_db_filename(connection.Handle(), "main"), "");
        EXPECT_EQ(ForeignPrivateFiles(connection), names);
    }
    TDatabase::SetDataFolder("");
}

// A super-journal left by a joint commit cut before its journals named it is removed when the folder's
// connection is made, once no table has a journal left to roll back; while one has, it stays.
TEST_F(BatchCommitTest, ALeftSuperJournalGoesOnceNoTableHasAJournalLeft) {
    MakeFiles(1);
    Insert(0);
    const fs::path superJournal = dir.File("_commit.db-mj0A1B2C9D3");
    std::ofstream(superJournal) << File(0) << "-journal";
    const fs::path journal = File(0) + "-journal";
    LeaveCutWrite(0);
    ASSERT_TRUE(fs::exists(journal));
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    char signal = 0;
    const pid_t reader = fork(); // another program reading the file: a read lock as SQLite takes it
    if (reader == 0) {
        const int fd = open(File(0).c_str(), O_RDONLY);
        struct flock shared {};
        shared.l_type = F_RDLCK;
        shared.l_whence = SEEK_SET;
        shared.l_start = 0x40000002;
        shared.l_len = 510;
        const bool locked = fcntl(fd, F_SETLK, &shared) == 0;
        _exit(locked && write(ready[1], &signal, 1) == 1 && read(done[0], &signal, 1) == 1 ? 0 : 1);
    }
    ASSERT_EQ(read(ready[0], &signal, 1), 1);

    { TDatabase start(dir.Path(), MainDatabase::PrivateFile); }
    EXPECT_TRUE(fs::exists(journal)) << "the reader keeps it from being rolled back";
    EXPECT_TRUE(fs::exists(superJournal));
    ASSERT_EQ(write(done[1], &signal, 1), 1);
    waitpid(reader, nullptr, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        close(fd);

    { TDatabase start(dir.Path(), MainDatabase::PrivateFile); }
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_FALSE(fs::exists(superJournal));
    TStatement cut(Db(), "SELECT count(*) FROM " + Db().QualifiedTable(File(0)) + " WHERE M2 = 'cut'", {File(0)});
    ASSERT_TRUE(cut.Step());
    EXPECT_EQ(cut.Int(0), 0) << "the cut write is rolled back";
}

// A table file another program renamed over the one a batch writes (a copy with a row changed) took none
// of the batch's writes, which went to the old file: the batch notices at its commit, undoes everything and
// says which file. The file put in its place stays as it was put.
TEST_F(BatchCommitTest, AFileReplacedWithinABatchUndoesTheBatch) {
    MakeFiles(1);
    Insert(0);
    TTable lines;
    OpenTable(lines, "f0.DB");
    auto append = [&](const char* item) {
        lines.Append();
        lines.FieldByName("M1")->SetAsString(item);
        lines.Post();
    };
    std::string replacement;
    CommitCount count(Db());
    try {
        {
            TWriteBatch batch(Db());
            append("G2");
            fs::copy_file(File(0), File(0) + ".tmp");
            RunElsewhere(File(0) + ".tmp", "UPDATE f0 SET M2 = 'theirs'");
            fs::rename(File(0) + ".tmp", File(0));
            replacement = Bytes(File(0));
            append("G3");
        }
        ADD_FAILURE() << "the batch committed";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(std::string(error.what()), "“f0.DB”已被其它程序替换，修改没有保存，请重新操作！");
        EXPECT_EQ(error.Kind(), DbFailure::Replaced);
        EXPECT_EQ(error.File(), "f0.DB");
    }
    EXPECT_EQ(count.Commits(), 0);
    EXPECT_EQ(Bytes(File(0)), replacement);
    EXPECT_FALSE(fs::exists(File(0) + "-journal"));
    TTable again;
    OpenTable(again, "f0.DB");
    EXPECT_EQ(Column(again, "M1"), std::vector<std::string>{"G1"});
    EXPECT_EQ(Column(again, "M2"), std::vector<std::string>{"theirs"});
}

// A journal is taken from the folder for a file named elsewhere only when that file has left its place
// (the folder was moved): a file of the same name in another folder is never rolled back with the
// folder's journal, which stays for its own file.
TEST_F(BatchCommitTest, AJournalOfTheFolderIsNotPlayedIntoAFileOfTheSameNameElsewhere) {
    MakeFiles(1);
    Insert(0);
    LeaveCutWrite(0);
    const fs::path journal = File(0) + "-journal";
    ASSERT_TRUE(fs::exists(journal));
    TempDataDir elsewhere;
    const std::string other = elsewhere.File("f0.DB");
    CreateTable(LinesDef("f0.DB"), other);
    TDatabase::ForDirectory(elsewhere.Path()).DetachAll();
    const std::string before = Bytes(other);

    TStatement count(Db(), "SELECT count(*) FROM " + Db().QualifiedTable(other), {other});
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), 0);
    EXPECT_EQ(Bytes(other), before);
    EXPECT_TRUE(fs::exists(journal));
}

} // namespace
