// Row ids read ahead on a thread of their own: an open takes them only while nothing has written the
// file since, and otherwise reads the file as ever.
#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "platform/db/database.h"
#include "platform/db/db_fixture.h"
#include "platform/db/query.h"
#include "platform/db/row_prefetch.h"

namespace {

using Strings = std::vector<std::string>;

class RowPrefetchTest : public DbTest {
protected:
    void SetUp() override {
        Make(LinesDef());
        Fill("lines.DB", {{"A", "", "", "C1", "", "1"},
                          {"B", "", "", "", "", "-2"},
                          {"C", "", "", "C2", "", "1"},
                          {"D", "", "", "", "", "-3"}});
    }

    TDatabase& Db() { return TDatabase::ForDirectory(dir.Path()); }

    void Configure(TTable& t, const std::string& filter) {
        t.SetDatabaseName(dir.Path());
        t.SetTableName("lines.DB");
        t.SetFilter(filter);
        t.SetFiltered(true);
    }

    // The rows an open shows, and whether it read the row ids itself.
    std::pair<Strings, bool> Open(const std::string& filter) {
        TTable t;
        Configure(t, filter);
        const bool readIds = RowIdReadsDuring(Db(), [&] { t.Open(); }) > 0;
        return {Column(t, "M1"), readIds};
    }

    void Sql(const std::string& text) {
        TQuery q;
        q.SetDatabaseName(dir.Path());
        q.SetSQL(text);
        q.ExecSQL();
    }
};

TEST_F(RowPrefetchTest, AnOpenTakesTheRowsReadAheadOnlyWhileNothingWroteTheFile) {
    std::optional<TWriteBatch> batch; // a batch the open runs in
    struct Case {
        const char* name;
        std::function<void()> between; // after the read ahead began, before the open
        Strings rows;
        bool readsIds;
    } cases[] = {
        {"nothing written", [] {}, {"B", "D"}, false},
        {"a row appended through a table",
         [&] {
             TTable t;
             OpenTable(t, "lines.DB");
             t.Append();
             t.FieldByName("M1")->SetAsString("E");
             t.Post();
         },
         {"B", "D", "E"},
         true},
        {"a row deleted by a statement", [&] { Sql("delete from lines where m1 = 'B'"); }, {"D"}, true},
        {"a row written by another program",
         [&] {
             TDatabase other(dir.Path());
             const std::string path = other.FindFile("lines.DB");
             other.Execute("INSERT INTO " + other.QualifiedTable(path) + " (M1) VALUES ('F')", {}, {path});
         },
         {"B", "D", "F"},
         true},
        {"a row written in a batch not yet committed",
         [&] {
             batch.emplace(Db());
             Sql("insert into lines (m1) values ('E')");
         },
         {"B", "D", "E"},
         true},
    };
    for (const auto& c : cases) {
        SetUp(); // the same four rows each time
        TRowIdPrefetch prefetch;
        TTable ahead;
        Configure(ahead, "m10=''");
        prefetch.Add(ahead);
        prefetch.Wait(); // what follows comes after the read
        c.between();
        const auto [rows, readIds] = Open("m10=''");
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_EQ(readIds, c.readsIds) << c.name;
        batch.reset();
    }
}

// Row ids far apart: where processors are free, the read ahead splits their span into ranges read side by
// side, and joins them in order; on one processor it reads them all at once. Ids below zero, at the span's
// ends and around each quarter of it, where ranges meet.
TEST_F(RowPrefetchTest, RowsReadAheadInRangesComeWholeAndInOrder) {
    std::vector<long long> ids = {-7, -1, 1, 2};
    for (long long quarter : {250000, 500000, 750000})
        for (long long id = quarter - 16; id <= quarter + 16; ++id)
            ids.push_back(id);
    ids.push_back(1000000);
    struct Case {
        const char* name;
        std::function<void()> between; // after the read ahead, before the open
        bool readsIds;
    } cases[] = {
        {"nothing written", [] {}, false},
        {"a row deleted by another program",
         [&] {
             TDatabase other(dir.Path());
             const std::string path = other.FindFile("lines.DB");
             other.Execute("DELETE FROM " + other.QualifiedTable(path) + " WHERE rowid = 500000", {}, {path});
         },
         true},
    };
    cpu_set_t every;
    ASSERT_EQ(sched_getaffinity(0, sizeof every, &every), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&one) == 0; ++cpu)
        if (CPU_ISSET(cpu, &every)) CPU_SET(cpu, &one);
    for (const cpu_set_t* processors : {&every, &one}) {
        const std::string on = processors == &one ? ", one processor" : ", every processor";
        for (const auto& c : cases) {
            Sql("delete from lines");
            Strings expected;
            for (auto id = ids.rbegin(); id != ids.rend(); ++id) // stored from the last
                Sql("insert into lines (rowid, m1) values (" + std::to_string(*id) + ", 'R" +
                    std::to_string(*id) + "')");
            for (long long id : ids)
                if (id != 500000 || !c.readsIds) expected.push_back("R" + std::to_string(id));
            // The read ahead's threads run on the processors of the thread that starts them.
            ASSERT_EQ(sched_setaffinity(0, sizeof *processors, processors), 0);
            TRowIdPrefetch prefetch;
            TTable ahead;
            Configure(ahead, "");
            prefetch.Add(ahead);
            prefetch.Wait();
            sched_setaffinity(0, sizeof every, &every);
            c.between();
            const auto [rows, readIds] = Open("");
            EXPECT_EQ(rows, expected) << c.name << on;
            EXPECT_EQ(readIds, c.readsIds) << c.name << on;
        }
    }
}

// Whether another process would be refused a write to the file now: it asks for the lock SQLite takes
// for a write (BEGIN IMMEDIATE), a write lock on the byte after the pending byte at 1 GiB. A child that
// used SQLite itself would see this process's locks in the state SQLite keeps in memory, not on the file.
bool WriteRefusedElsewhere(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        const int fd = open(path.c_str(), O_RDWR);
        struct flock reserved {};
        reserved.l_type = F_WRLCK;
        reserved.l_whence = SEEK_SET;
        reserved.l_start = 0x40000001;
        reserved.l_len = 1;
        _exit(fd >= 0 && fcntl(fd, F_SETLK, &reserved) == -1 ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(RowPrefetchTest, AReadAheadKeepsTheLocksTheProgramHoldsOnTheFile) {
    TDatabase writer(dir.Path()); // another connection of the program, writing the file
    const std::string path = writer.FindFile("lines.DB");
    TWriteBatch batch(writer);
    writer.Execute("INSERT INTO " + writer.QualifiedTable(path) + " (M1) VALUES ('W')", {}, {path});
    ASSERT_TRUE(WriteRefusedElsewhere(path));
    TRowIdPrefetch prefetch;
    TTable ahead;
    Configure(ahead, "");
    prefetch.Add(ahead);
    prefetch.Wait();
    const auto [rows, readIds] = Open("");
    EXPECT_EQ(rows, (Strings{"A", "B", "C", "D"}));
    EXPECT_FALSE(readIds) << "the rows read ahead are taken";
    EXPECT_TRUE(WriteRefusedElsewhere(path)) << "the write lock is still held";
}

TEST_F(RowPrefetchTest, RowsNotYetCommittedAreSeenAndWhatNoOpenTookIsDropped) {
    {
        TWriteBatch batch(Db());
        Sql("insert into lines (m1) values ('E')");
        TRowIdPrefetch prefetch; // the read ahead cannot see the batch's rows
        TTable ahead;
        Configure(ahead, "");
        prefetch.Add(ahead);
        EXPECT_EQ(Open("").first, (Strings{"A", "B", "C", "D", "E"}));
    }
    {
        TRowIdPrefetch prefetch;
        TTable ahead;
        Configure(ahead, "");
        prefetch.Add(ahead);
        prefetch.Wait();
    }
    Sql("delete from lines where m1 = 'A'");
    const auto [rows, readIds] = Open("");
    EXPECT_EQ(rows, (Strings{"B", "C", "D", "E"}));
    EXPECT_TRUE(readIds);
}

} // namespace
