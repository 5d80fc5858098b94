// Work tables commit without a disk sync, keeping their journal in memory; other table files stay durable.
#include "platform/db/database.h"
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
    for (const Case& c : {Case{"work.DB", false, 0, "memory"}, Case{"lines.DB", false, 2, "delete"}}) {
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
        EXPECT_EQ(Settings("work.DB"), (std::pair<long long, std::string>{0, "memory"}));
    }
    for (const char* file : {"work.DB", "lines.DB"}) {
        TTable again;
        OpenTable(again, file);
        EXPECT_EQ(Column(again, "M1"), std::vector<std::string>{"G1"}) << file;
    }
}

} // namespace
