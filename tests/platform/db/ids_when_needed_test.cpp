// A table whose unfiltered open only counts its rows and reads their ids as they are needed: it shows the
// rows an open that read every id shows, whatever the program writes or lets go of in between.
#include <functional>
#include <string>

#include "platform/db/db_fixture.h"
#include "platform/db/query.h"

namespace {

using Strings = std::vector<std::string>;

class IdsWhenNeededTest : public DbTest {
protected:
    TDatabase& Db() { return TDatabase::ForDirectory(dir.Path()); }

    void Configure(TTable& t) {
        t.SetDatabaseName(dir.Path());
        t.SetTableName("lines.DB");
        t.SetIdsWhenNeeded(true);
    }

    void Sql(const std::string& text) {
        TQuery q;
        q.SetDatabaseName(dir.Path());
        q.SetSQL(text);
        q.ExecSQL();
    }

    // The rows from the current one on, as Next shows them (it reads nothing again).
    static Strings Rest(TDataSet& t) {
        Strings out;
        for (; !t.Eof(); t.Next())
            out.push_back(t.FieldByName("M1")->AsString());
        return out;
    }
};

// Ids far apart and below zero, more rows than one read of ids takes, so the walk reads them in parts.
TEST_F(IdsWhenNeededTest, AnOpenCountsTheRowsAndAWalkShowsEveryRowInOrder) {
    Make(LinesDef());
    Strings expected;
    {
        TWriteBatch batch(Db());
        for (long long i = 0; i < 3000; ++i) {
            const long long id = i * 7919 - 5000;
            Sql("insert into lines (rowid, m1) values (" + std::to_string(id) + ", 'R" + std::to_string(id) +
                "')");
            expected.push_back("R" + std::to_string(id));
        }
    }
    TTable t;
    Configure(t);
    EXPECT_EQ(RowIdReadsDuring(Db(), [&] { t.Open(); }), 0);
    EXPECT_EQ(t.RecordCount(), 3000);
    EXPECT_EQ(Column(t, "M1"), expected);
    t.Last();
    EXPECT_EQ(t.FieldByName("M1")->AsString(), expected.back());
}

// Four rows A–D, a put-off open, then something written or let go: from its first row on, without reading
// again, the table shows what an open that read every id shows, a row deleted since blank in its place.
TEST_F(IdsWhenNeededTest, AWriteOrALetGoFirstReadsTheIdsPutOff) {
    struct Case {
        const char* name;
        std::function<void()> between;
        Strings rows;
    } cases[] = {
        {"a row deleted through another table of the program",
         [&] {
             TTable other;
             OpenTable(other, "lines.DB");
             ASSERT_TRUE(other.Locate("M1", {Variant(std::string("B"))}));
             other.Delete();
         },
         {"A", "", "C", "D"}},
        {"a row deleted by a statement", [&] { Sql("delete from lines where m1 = 'A'"); }, {"", "B", "C", "D"}},
        {"a row added and one deleted in one batch",
         [&] {
             TWriteBatch batch(Db());
             Sql("insert into lines (m1) values ('E')");
             Sql("delete from lines where m1 = 'C'");
         },
         {"A", "B", "", "D"}},
        {"the file let go, then a row deleted by another program",
         [&] {
             Db().Detach(Db().FindFile("lines.DB"));
             RunElsewhere(dir.File("lines.DB"), "DELETE FROM lines WHERE m1 = 'B'");
         },
         {"A", "", "C", "D"}},
    };
    for (const auto& c : cases) {
        Make(LinesDef());
        Fill("lines.DB", {{"A"}, {"B"}, {"C"}, {"D"}});
        TTable t;
        Configure(t);
        t.Open();
        c.between();
        EXPECT_EQ(Rest(t), c.rows) << c.name;
        t.Close();
    }
}

// Another program's change before any id was needed cannot be undone: the count stays, a row gone shows
// blank (at the end), and the next First reads the file as it is.
TEST_F(IdsWhenNeededTest, ARowDeletedByAnotherProgramBeforeTheIdsAreReadShowsBlank) {
    Make(LinesDef());
    Fill("lines.DB", {{"A"}, {"B"}, {"C"}});
    TTable t;
    Configure(t);
    t.Open();
    RunElsewhere(dir.File("lines.DB"), "DELETE FROM lines WHERE m1 = 'B'");
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(Rest(t), (Strings{"A", "C", ""}));
    EXPECT_EQ(Column(t, "M1"), (Strings{"A", "C"}));
}

} // namespace
