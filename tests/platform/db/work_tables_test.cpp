// Work tables commit without a disk sync, their rollback journal on disk; other table files stay durable.
#include <sqlite3.h>

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/db_fixture.h"

namespace {

class WorkTablesTest : public DbTest {
protected:
    void SetUp() override {
        Make(LinesDef("work.DB"));
        Make(LinesDef("lines.DB"));
        TDatabase::SetWorkTables({"WORK.db"});
    }
    void TearDown() override { TDatabase::SetWorkTables({}); }

    // synchronous and journal_mode of a file as its connection attached it.
    std::pair<long long, std::string> Settings(const std::string& file) {
        TDatabase& db = TDatabase::ForDirectory(dir.Path());
        const std::string path = db.FindFile(file), alias = db.Attach(path);
        TStatement sync(db, "PRAGMA " + alias + ".synchronous", {path});
        TStatement journal(db, "PRAGMA " + alias + ".journal_mode", {path});
        EXPECT_TRUE(sync.Step() && journal.Step());
        return {sync.Int(0), journal.Column(0).Text()};
    }
};

TEST_F(WorkTablesTest, OnlyWorkTablesSkipTheDiskSync) {
    struct Case {
        const char* file;
        bool inBatch;
        long long synchronous;
        const char* journal;
    };
    for (const Case& c : {Case{"work.DB", false, 0, "delete"}, Case{"lines.DB", false, 2, "delete"}}) {
        auto [synchronous, journal] = Settings(c.file);
        EXPECT_EQ(synchronous, c.synchronous) << c.file;
        EXPECT_EQ(journal, c.journal) << c.file;
    }
}

TEST_F(WorkTablesTest, AttachedInsideABatchAndWrittenWithADurableFile) {
    TTable work, lines;
    {
        TWriteBatch batch(TDatabase::ForDirectory(dir.Path()));
        OpenTable(work, "work.DB");
        OpenTable(lines, "lines.DB");
        for (TTable* t : {&work, &lines}) {
            t->Append();
            t->FieldByName("M1")->SetAsString("G1");
            t->Post();
        }
        // Attaching the work table inside the batch did not commit it: the batch is one transaction.
        EXPECT_EQ(sqlite3_get_autocommit(TDatabase::ForDirectory(dir.Path()).Handle()), 0);
    }
    EXPECT_EQ(Settings("work.DB"), (std::pair<long long, std::string>{0, "delete"}));
    for (const char* file : {"work.DB", "lines.DB"}) {
        TTable again;
        OpenTable(again, file);
        EXPECT_EQ(Column(again, "M1"), std::vector<std::string>{"G1"}) << file;
    }
}

} // namespace

namespace {

// A failed write names its file in words the user can act on: a full disk (the file may grow no more), a
// table file that may only be read, a file another program holds; any other failure with the system's reason
// (here a folder where the journal goes).
TEST_F(DbTest, FailedWritesSpeakOfTheirFile) {
    Make(LinesDef("lines.DB"));
    TDatabase& db = TDatabase::ForDirectory(dir.Path());
    const std::string path = db.FindFile("lines.DB");
    struct Case {
        const char* setup;
        std::string message;
        DbFailure kind;
    };
    const Case cases[] = {
        {"max_page_count = 1", "磁盘已满，“lines.DB”的修改没有保存，请腾出磁盘空间后重新操作！", DbFailure::DiskFull},
        {"query_only = 1", "“lines.DB”是只读的，修改没有保存，请检查程序文件夹的写入权限！", DbFailure::ReadOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        const std::string alias = db.Attach(path);
        db.Execute(std::string("PRAGMA ") + (std::string(c.setup).rfind("query", 0) == 0 ? "" : alias + ".") + c.setup,
                   {}, {path});
        try {
            db.Execute("INSERT INTO " + db.QualifiedTable(path) + " (M1, M2) VALUES (?, ?)",
                       {Variant("G1"), Variant(std::string(9000, 'x'))}, {path});
            ADD_FAILURE() << "the write went through";
        } catch (const EDatabaseError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
            EXPECT_EQ(error.Kind(), c.kind);
            EXPECT_EQ(error.File(), "lines.DB");
        }
        db.Execute("PRAGMA query_only = 0");
        db.DetachAll();
    }
    std::filesystem::create_directory(path + "-journal"); // where the write's journal goes
    try {
        db.Execute("INSERT INTO " + db.QualifiedTable(path) + " (M1) VALUES ('G1')", {}, {path});
        ADD_FAILURE() << "the write went through";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(std::string(error.what()), "“lines.DB”读写失败（系统错误（错误号 21）），修改没有保存，请检查程序文件夹！");
        EXPECT_EQ(error.Kind(), DbFailure::FileError);
        EXPECT_EQ(error.File(), "lines.DB");
    }
}

} // namespace
