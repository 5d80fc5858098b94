// A batch is one commit: room for its files is made without committing, a file it holds is never
// detached, and the connection's main database is a private file so a commit across files is whole.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/db_fixture.h"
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

// The data folder's connection keeps its main database in an empty private file, left empty by commits
// across files (their joint journal is gone again) and removed with the connection; in a folder that
// cannot be written, and when the name is taken by a file that is no database, it is kept in memory.
TEST_F(BatchCommitTest, TheMainDatabaseIsAPrivateFileInAWritableFolder) {
    TDatabase::SetDataFolder(dir.Path());
    MakeFiles(2);
    const fs::path privateFile = dir.File(kConnectionFileName);
    {
        TWriteBatch batch(Db());
        Insert(0);
        Insert(1);
    }
    EXPECT_EQ(sqlite3_db_filename(Db().Handle(), "main"), privateFile.string());
    EXPECT_EQ(fs::file_size(privateFile), 0u);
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
        EXPECT_STREQ(sqlite3_db_filename(connection.Handle(), "main"), "");
        connection.Execute("SELECT 1");
    }
    EXPECT_EQ(fs::file_size(otherFile), 14u) << "a file of that name that is not ours is left alone";
    TDatabase::SetDataFolder("");
}

TEST_F(BatchCommitTest, OtherFoldersConnectionsKeepTheirMainDatabaseInMemory) {
    MakeFiles(1);
    EXPECT_STREQ(sqlite3_db_filename(Db().Handle(), "main"), "");
    EXPECT_FALSE(fs::exists(dir.File(kConnectionFileName)));
}

} // namespace
