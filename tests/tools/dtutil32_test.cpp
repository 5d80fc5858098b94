// The repair tool run as a process on a data directory, as scripts use it: good files stay byte for byte,
// a damaged file is rebuilt from the rows on its intact pages, the original is kept beside it, and the
// run always ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <thread>

#include "data/schema_upgrade.h"
#include "data/table_file_check.h"
#include "platform/db/folder_vfs.h"
#include "support/temp_data_dir.h"
#include "table_fixture.h"
#include "support/whole_table_file.h"

using namespace fixture;

namespace {

const char* const kTool = TAVO_BINARY_DIR "/tools/dtutil32/dtutil32";

// Starts the tool with `args`, its output into `out`, and extra environment entries `env`.
pid_t start(const std::vector<std::string>& args, const fs::path& out,
            const std::vector<std::string>& env = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> strings{kTool};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : strings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment(env);
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kTool, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// The exit status, or -1 when the process had to be stopped after `seconds`.
int finish(pid_t pid, int seconds) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

// Runs `dtutil32 --batch target`; its exit status and its report (kept in a folder of its own, since the
// target may be a whole temporary folder).
int runTool(const fs::path& target, std::string& report) {
    const TempDataDir reports;
    const fs::path out = reports.File("report.txt");
    const pid_t pid = start({"--batch", target.string()}, out);
    if (pid < 0) return -2;
    const int status = finish(pid, 30);
    report = readFile(out);
    return status;
}

std::vector<long long> numbered(int rows) {
    std::vector<long long> ids{5, 6};
    for (int id = 1; id <= rows; ++id)
        if (id != 5 && id != 6) ids.push_back(id);
    return ids;
}

// A case of a table, named in the test's name by its words joined with "_".
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(Dtutil32, GoodFilesStayByteForByte) {
    TempDataDir dir;
    const fs::path data = dir.Path();
    fs::create_directory(data / "data");
    makeLines(data / "data" / "tavo21.DB", 300);
    std::ofstream(data / "data" / "notes.db") << "not a table file";
    std::ofstream(data / "data" / "vsxut.db") << "[settings]\n";
    const std::string before = readFile(data / "data" / "tavo21.DB");
    const auto time = fs::last_write_time(data / "data" / "tavo21.DB");

    std::string report;
    EXPECT_EQ(runTool(data / "data", report), 0) << report;
    EXPECT_EQ(readFile(data / "data" / "tavo21.DB"), before);
    EXPECT_EQ(fs::last_write_time(data / "data" / "tavo21.DB"), time);
    EXPECT_EQ(std::distance(fs::directory_iterator(data / "data"), fs::directory_iterator()), 3);
    EXPECT_TRUE(contains(report, "tavo21.DB：完好，共 300 行。")) << report;
    EXPECT_FALSE(contains(report, "notes.db")) << report;
}

// A table file left by a program killed in the middle of a write: some of its pages already written, the
// journal holding the pages of before beside it.
void killWithinAWrite(const fs::path& file) {
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = openWithCollation(file, SQLITE_OPEN_READWRITE);
        sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN; DELETE FROM tavo21 WHERE rowid > 0", nullptr, nullptr,
                     nullptr);
        _exit(0); // no commit
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// The tool plays the journal back as the program's start does, finds the rows of before the write and
// leaves no journal behind.
TEST(Dtutil32, AJournalLeftByACrashIsPlayedBackBeforeTheCheck) {
    TempDataDir dir;
    const fs::path file = dir.File("tavo21.DB");
    makeLines(file, 300);
    killWithinAWrite(file);
    ASSERT_TRUE(JournalHeaderWritten(file.string() + "-journal")) << "a journal SQLite plays back";

    std::string report;
    EXPECT_EQ(runTool(file, report), 0) << report;
    EXPECT_TRUE(contains(report, "tavo21.DB：完好，共 300 行。")) << report;
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    EXPECT_EQ(lineIds(file).size(), 300u);
}

// While the journal cannot be played back (another program reads the file, so it cannot be written), the
// file is not checked, the tool asks for one start of the program and nothing is rebuilt or removed.
TEST(Dtutil32, AJournalThatCannotBePlayedBackWaitsForTheProgramsStart) {
    TempDataDir dir;
    const fs::path file = dir.File("tavo21.DB");
    makeLines(file, 300);
    killWithinAWrite(file);
    int hold[2], ready[2];
    ASSERT_EQ(pipe(hold), 0);
    ASSERT_EQ(pipe(ready), 0);
    const pid_t reader = fork();
    if (reader == 0) { // SQLite's read lock on the file, held until the pipe closes
        close(hold[1]);
        const int fd = open(file.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000002; // SQLite's shared lock bytes
        lock.l_len = 510;
        const char ok = fcntl(fd, F_SETLK, &lock) == 0 ? 1 : 0;
        (void)!write(ready[1], &ok, 1);
        char c;
        while (read(hold[0], &c, 1) > 0) {
        }
        _exit(0);
    }
    close(hold[0]);
    char locked = 0;
    ASSERT_EQ(read(ready[0], &locked, 1), 1);
    ASSERT_TRUE(locked);
    const std::string before = readFile(file);

    std::string report;
    EXPECT_EQ(runTool(dir.Path(), report), 2) << report;
    EXPECT_TRUE(contains(report, "tavo21.DB：上次的操作没有完成，请先启动一次本程序（启动时自动还原），再检查此文件。"))
        << report;
    EXPECT_EQ(readFile(file), before);
    EXPECT_TRUE(JournalHeaderWritten(file.string() + "-journal"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);

    close(hold[1]);
    int status = 0;
    waitpid(reader, &status, 0);
    EXPECT_EQ(runTool(dir.Path(), report), 0) << report;
    EXPECT_TRUE(contains(report, "tavo21.DB：完好，共 300 行。")) << report;
}

// One table file damaged as users meet it. `lossless`: every row must come back; otherwise the rows
// that come back are a part of the table, in their order, and the report says so.
struct Damage {
    const char* name;
    void (*apply)(const fs::path&);
    enum { AllRows, SomeRows, Nothing } outcome;
    int exitStatus;
};

const Damage kDamages[] = {
    {"header garbled", [](const fs::path& f) { garble(f, 1, 0, 100); }, Damage::AllRows, 0},
    {"schema page garbled", [](const fs::path& f) { garble(f, 1, 0, 4096); }, Damage::AllRows, 0},
    {"root page garbled", [](const fs::path& f) { garble(f, rootPage(f, "tavo21"), 0, 4096); },
     Damage::AllRows, 1},
    {"leaf page garbled", [](const fs::path& f) { garble(f, 20, 0, 64); }, Damage::SomeRows, 1},
    {"cut in half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2 + 1000); },
     Damage::SomeRows, 1},
    {"random bytes over a third",
     [](const fs::path& f) {
         const long long pages = static_cast<long long>(fs::file_size(f) / 4096);
         for (long long p = pages / 3; p < pages * 2 / 3; p += 3)
             garble(f, p, 0, 4096);
     },
     Damage::SomeRows, 1},
    // Cells garbled in a few places: a row-id scan over this restarted below its last row, for ever.
    {"random bytes in five spots",
     [](const fs::path& f) {
         for (auto [page, offset, count] :
              {std::tuple{44, 3074, 9}, {48, 35, 33}, {87, 1379, 36}, {46, 3181, 35}, {35, 2976, 15}})
             garble(f, page, offset, count);
     },
     Damage::SomeRows, 1},
    {"emptied", [](const fs::path& f) { fs::resize_file(f, 0); }, Damage::Nothing, 2},
    {"random bytes", [](const fs::path& f) { garble(f, 1, 0, static_cast<int>(fs::file_size(f))); },
     Damage::Nothing, 2},
};

class DamagedTable : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedTable, EndsRecoversTheRowsOnIntactPagesAndKeepsTheOriginal) {
    const Damage& damage = GetParam();
    const int rows = 3000;
    TempDataDir dir;
    const fs::path data = fs::path(dir.Path()) / "data";
    fs::create_directory(data);
    makeLines(data / "tavo21.DB", rows);
    damage.apply(data / "tavo21.DB");
    const std::string damaged = readFile(data / "tavo21.DB");

    std::string report;
    EXPECT_EQ(runTool(data, report), damage.exitStatus) << report;
    if (damage.outcome == Damage::Nothing) {
        EXPECT_EQ(readFile(data / "tavo21.DB"), damaged) << "stays in place";
        EXPECT_FALSE(fs::exists(data / "tavo21.DB.damaged"));
        EXPECT_TRUE(contains(report, "tavo21.DB：无法修复")) << report;
        return;
    }
    EXPECT_TRUE(passesCheck(data / "tavo21.DB"));
    EXPECT_EQ(readFile(data / "tavo21.DB.damaged"), damaged);
    const std::vector<long long> ids = lineIds(data / "tavo21.DB");
    const std::vector<long long> all = numbered(rows);
    if (damage.outcome == Damage::AllRows) {
        EXPECT_EQ(ids, all);
    } else {
        EXPECT_GT(ids.size(), 100u);
        EXPECT_LT(ids.size(), all.size());
        // Bytes garbled inside a value leave a readable row with that value changed; no more than one
        // row per garbled spot.
        std::vector<long long> whole;
        std::copy_if(ids.begin() + 2, ids.end(), std::back_inserter(whole),
                     [](long long id) { return id > 0; });
        EXPECT_LE(ids.size() - 2 - whole.size(), 5u);
        EXPECT_TRUE(std::includes(all.begin() + 2, all.end(), whole.begin(), whole.end()))
            << "rows keep their order";
    }
    // Success is said only when every row came back.
    if (damage.exitStatus == 0) {
        EXPECT_TRUE(
            contains(report, "tavo21.DB：已修复，恢复 " + std::to_string(ids.size()) + " 行（共发现 "))
            << report;
    } else {
        EXPECT_TRUE(contains(report, "tavo21.DB：部分修复，恢复 " + std::to_string(ids.size()) + " 行"))
            << report;
        EXPECT_FALSE(contains(report, "已修复")) << report;
        // A count of lost rows is never below the loss; one that may be is said as "at least".
        const long long loss = rows - static_cast<long long>(ids.size());
        std::smatch count;
        if (std::regex_search(report, count, std::regex("(至少)?丢失 ([0-9]+) 行"))) {
            if (count[1].matched)
                EXPECT_LE(std::stoll(count[2]), loss) << report;
            else
                EXPECT_GE(std::stoll(count[2]), loss) << report;
        } else {
            EXPECT_TRUE(contains(report, "其上若有记录也已丢失") || contains(report, "丢失的行数无法确定")) << report;
        }
    }
    EXPECT_TRUE(contains(report, "保存为 tavo21.DB.damaged")) << report;
    EXPECT_FALSE(fs::exists(data / ".dtutil32-work"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedTable, ::testing::ValuesIn(kDamages), caseName<Damage>);

TEST(Dtutil32, ADestroyedLeafPageCountsItsRowsAsLostAndNeverSaysRepaired) {
    TempDataDir dir;
    const fs::path file = dir.File("tavo21.DB");
    makeLines(file, 300);
    const auto leaves = leafPages(file);
    ASSERT_GE(leaves.size(), 4u);
    const auto [page, rows] = leaves[2];
    garble(file, page, 0, 4096);

    std::string report;
    EXPECT_EQ(runTool(file, report), 1) << report;
    EXPECT_TRUE(passesCheck(file));
    EXPECT_EQ(lineIds(file).size(), static_cast<size_t>(300 - rows));
    EXPECT_TRUE(contains(report, "tavo21.DB：部分修复，恢复 " + std::to_string(300 - rows) + " 行，丢失 " +
                                     std::to_string(rows) + " 行。"))
        << report;
    EXPECT_FALSE(contains(report, "已修复")) << report;
}

// Each page size but the real one (4096) written into the header of a good file, and one that no file
// can have: the pages show the real one.
class WrongPageSize : public ::testing::TestWithParam<unsigned> {};

TEST_P(WrongPageSize, IsFoundFromThePagesAndEveryRowComesBack) {
    TempDataDir dir;
    const fs::path file = dir.File("tavo21.DB");
    makeLines(file, 300);
    statePageSize(file, GetParam());

    std::string report;
    EXPECT_EQ(runTool(file, report), 0) << report;
    EXPECT_EQ(lineIds(file), numbered(300));
    EXPECT_TRUE(passesCheck(file));
    EXPECT_EQ(statedPageSize(file), 4096u);
    const std::string stated = GetParam() == 1000 ? "无法读取" : "（" + std::to_string(GetParam()) + "）有误";
    EXPECT_TRUE(contains(report, "tavo21.DB：已修复，恢复 300 行（共发现 300 行）。文件头中的页大小" +
                                     stated + "，按实际的 4096 读取；损坏的原文件保存为"))
        << report;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WrongPageSize,
                         ::testing::Values(512u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 1000u));

// A column name or declared type of the schema garbled on disk: the table gets its definition's columns
// back, a garbled name matched by its place and kind of value.
struct GarbledColumn {
    const char* name;
    const char* from;
    const char* to;
    int exitStatus;
    const char* note;
    bool valuesKept;
};

const GarbledColumn kGarbledColumns[] = {
    {"letters", "\"M2\" ", "\"Q2\" ", 0, "列“Q2”按位置和类型作为“M2”恢复；", true},
    {"bytes", "\"M2\" ", "\"\xff\xfe\" ", 0, "列“\xef\xbf\xbd\xef\xbf\xbd”按位置和类型作为“M2”恢复；", true},
    {"name and type", "\"M5\" FLOAT", "\"Z5\" CHARS", 1, "列“Z5”对应不上本表的列，其数据没有恢复；", false},
    {"type", "\"M5\" FLOAT", "\"M5\" FLxAT", 0, "", true},
};

class GarbledColumnName : public ::testing::TestWithParam<GarbledColumn> {};

TEST_P(GarbledColumnName, GetsTheDefinitionsColumnsBack) {
    const GarbledColumn& garbled = GetParam();
    TempDataDir dir;
    const fs::path file = dir.File("tavo21.DB");
    makeLines(file, 300);
    rewriteSchema(file, garbled.from, garbled.to);
    ASSERT_NE(readFile(file).substr(0, 4096).find(garbled.to), std::string::npos);

    std::string report;
    EXPECT_EQ(runTool(file, report), garbled.exitStatus) << report;
    EXPECT_TRUE(passesCheck(file));
    EXPECT_EQ(lineIds(file), garbled.valuesKept ? numbered(300) : std::vector<long long>(300, -1));
    EXPECT_TRUE(contains(report, garbled.note)) << report;
    EXPECT_TRUE(contains(report, garbled.exitStatus ? "部分修复" : "已修复，恢复 300 行（共发现 300 行）"))
        << report;
}

INSTANTIATE_TEST_SUITE_P(Kinds, GarbledColumnName, ::testing::ValuesIn(kGarbledColumns),
                         caseName<GarbledColumn>);

TEST(Dtutil32, AnOlderContractTableGetsTheColumnsItLackedWhenRebuilt) {
    TempDataDir dir;
    const fs::path file = dir.File("tavo3.DB");
    std::string columns;
    for (const FieldDef& field : ContractTableDef().fields)
        if (!IsUpgradeColumn("tavo3.DB", field.name))
            columns += (columns.empty() ? "" : ", ") + ColumnSql(field);
    sqlite3* db = openWithCollation(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_exec(db,
                 ("CREATE TABLE tavo3(" + columns +
                  "); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                  "INSERT INTO tavo3(M1, M9) SELECT 'HT' || i, i FROM n")
                     .c_str(),
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    statePageSize(file, 1024);

    std::string report;
    EXPECT_EQ(runTool(file, report), 0) << report;
    EXPECT_TRUE(IsWholeTableFile(file.string(), ContractTableDef()));
    db = openWithCollation(file);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT count(*), sum(M1 = 'HT' || CAST(M9 AS INTEGER)), sum(M21 = ''), count(M2u) FROM tavo3",
        -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 50);
    EXPECT_EQ(sqlite3_column_int(stmt, 1), 50) << "every row keeps its values";
    EXPECT_EQ(sqlite3_column_int(stmt, 2), 50) << "a text column comes back empty";
    EXPECT_EQ(sqlite3_column_int(stmt, 3), 0) << "a number column comes back without a value";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// A work table's rows are computed again from the books: a damaged one is made anew, empty, and that is
// a success. The private scratch file of the statistics pass is left alone.
TEST(Dtutil32, ADamagedWorkTableIsMadeAnewEmpty) {
    const std::pair<const char*, void (*)(const fs::path&)> damages[] = {
        {"header garbled", [](const fs::path& f) { garble(f, 1, 0, 100); }},
        {"a page garbled", [](const fs::path& f) { garble(f, 2, 0, 4096); }},
        {"emptied", [](const fs::path& f) { fs::resize_file(f, 0); }},
    };
    for (const auto& [name, apply] : damages) {
        SCOPED_TRACE(name);
        TempDataDir dir;
        const fs::path work = dir.File("tavo21t.DB");
        CreateTable(MovementWorkTableDef(), work.string());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(work.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                     "INSERT INTO tavo21t(M1, M2, M5) SELECT 'A' || i, printf('%.80c', 'x'), i FROM n",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        makeLines(dir.File("tavo21.DB"), 10);
        std::ofstream(dir.File("_stats.db"), std::ios::binary)
            << std::string("SQLite format 3\0", 16) << std::string(4080, '\x5a');
        apply(work);

        std::string report;
        EXPECT_EQ(runTool(dir.Path(), report), 0) << report;
        EXPECT_TRUE(contains(report, "tavo21t.DB：临时数据表已重建。")) << report;
        EXPECT_TRUE(contains(report, "tavo21.DB：完好，共 10 行。")) << report;
        EXPECT_FALSE(contains(report, "_stats.db")) << report;
        EXPECT_TRUE(passesCheck(work));
        EXPECT_TRUE(IsWholeTableFile(work.string(), MovementWorkTableDef()));
        ASSERT_EQ(sqlite3_open(work.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM tavo21t", -1, &count, nullptr);
        EXPECT_EQ(sqlite3_step(count), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count, 0), 0);
        sqlite3_finalize(count);
        sqlite3_close(db);
    }
}

TEST(Dtutil32, DamagedIndexLosesNoRowAndAnEarlierCopyIsKept) {
    TempDataDir dir;
    const fs::path file = dir.File("tavo.DB");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE tavo(id INTEGER, name TEXT); CREATE INDEX tavo_id ON tavo(id)", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 1; i <= 300; ++i)
        sqlite3_exec(
            db,
            ("INSERT INTO tavo VALUES(" + std::to_string(i) + ", '" + std::string(50, 'n') + "')").c_str(),
            nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::ofstream(dir.File("tavo.DB.damaged")) << "an earlier repair";
    garble(file, rootPage(file, "tavo_id"), 8, 200);
    ASSERT_FALSE(passesCheck(file));

    std::string report;
    EXPECT_EQ(runTool(file, report), 0) << report;
    EXPECT_TRUE(passesCheck(file));
    EXPECT_GT(rootPage(file, "tavo_id"), 0) << "the index is rebuilt";
    EXPECT_TRUE(contains(report, "恢复 300 行（共发现 300 行）")) << report;
    EXPECT_EQ(readFile(dir.File("tavo.DB.damaged")), "an earlier repair");
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        kept += e.path().filename().string().rfind("tavo.DB.damaged-", 0) == 0;
    EXPECT_EQ(kept, 1);
}

TEST(Dtutil32, AFolderInPlaceOfATableIsNotRepairedAndThePrivateUsersTableStaysPrivate) {
    TempDataDir dir;
    fs::create_directory(dir.File("tavo3.DB"));
    CreateTable(UsersTableDef(), dir.File("tqx.db"));
    fs::permissions(dir.File("tqx.db"), fs::perms::owner_read | fs::perms::owner_write);
    garble(dir.File("tqx.db"), 1, 0, 100);

    std::string report;
    EXPECT_EQ(runTool(dir.Path(), report), 2) << report;
    EXPECT_TRUE(fs::is_directory(dir.File("tavo3.DB")));
    EXPECT_TRUE(contains(report, "tavo3.DB：无法修复")) << report;
    EXPECT_TRUE(contains(report, "tqx.db：已修复，恢复 0 行（共发现 0 行）")) << report;
    EXPECT_EQ(fs::status(dir.File("tqx.db")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(Dtutil32, ASecondWindowStartHandsOverToTheRunningOne) {
    TempDataDir dir, runtime;
    fs::permissions(runtime.Path(), fs::perms::owner_all);
    makeLines(dir.File("tavo21.DB"), 10);
    const std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime.Path()};
    const pid_t first = start({dir.Path()}, runtime.File("first.txt"), env);
    ASSERT_GT(first, 0);
    for (int i = 0; i < 250 && !fs::exists(runtime.File("dtutil32.socket")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(runtime.File("dtutil32.socket")));

    const pid_t second = start({dir.Path()}, runtime.File("second.txt"), env);
    EXPECT_EQ(finish(second, 10), 0) << "the second start ends at once";
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the running window goes on";
    kill(first, SIGTERM);
    finish(first, 10);
}
