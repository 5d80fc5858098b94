// The repair tool run as a process on a data directory: good files stay byte for byte, a damaged
// file is rebuilt from its readable rows and the original is kept beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// TAVO_BINARY_DIR has to expand to a string literal, because it is joined to the tool's relative
// path by adjacent-literal concatenation at compile time.
const char* const kTool = TAVO_BINARY_DIR "/tools/dtutil32/dtutil32";

// Reads in binary mode so that byte-for-byte comparisons see every byte unchanged. A file that
// cannot be opened inserts nothing, so the result is an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void exec(sqlite3* db, const std::string& sql) {
    // An ASSERT inside a void helper only returns from the helper, so the caller keeps running
    // after a failed statement; the failure message carries SQLite's error text.
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
}

// A table file of `rows` rows (id, name); big enough to span many pages.
void makeTable(const fs::path& path, const std::string& table, int rows, bool withIndex) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The page size is set before the first table is created, because it only takes effect on an
    // empty file; damage() relies on pages being exactly 4096 bytes.
    exec(db, "PRAGMA page_size=4096");
    exec(db, "CREATE TABLE " + table + "(id INTEGER, name TEXT NOT NULL DEFAULT '')");
    // Wrapping all inserts in one transaction commits thousands of rows in one write instead of
    // one per row.
    exec(db, "BEGIN");
    // Each name is "第<i>号器材 " followed by 60 'x', roughly 80 bytes a row, so a 4096-byte leaf
    // holds a few dozen rows. readableIds checks this exact text.
    for (int i = 1; i <= rows; ++i)
        exec(db, "INSERT INTO " + table + " VALUES(" + std::to_string(i) + ", '第" + std::to_string(i) +
                     "号器材 " + std::string(60, 'x') + "')");
    exec(db, "COMMIT");
    // The index is built after the commit, from every row at once; rootPage later looks up its
    // root by the name <table>_id.
    if (withIndex) exec(db, "CREATE INDEX " + table + "_id ON " + table + "(id)");
    sqlite3_close(db);
}

// Returns the root page of the named table or index as recorded in sqlite_schema, or 0 when no row
// matches.
long long rootPage(const fs::path& path, const std::string& object) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, ("SELECT rootpage FROM sqlite_schema WHERE name='" + object + "'").c_str(), -1,
                       &stmt, nullptr);
    const long long page = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return page;
}

// Overwrites `count` bytes of page `page` (1-based) from `offset` with garbage.
void damage(const fs::path& path, long long page, int offset, int count) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // Pages are 1-based, so page 1 starts at byte 0; for example, page 20 at offset 0 seeks to 19
    // * 4096 = 77824.
    f.seekp((page - 1) * 4096 + offset);
    // XOR with the index makes neighbouring bytes differ (0xA5, 0xA4, 0xA7, ...), so the overwrite
    // never repeats a single byte value.
    for (int i = 0; i < count; ++i)
        f.put(static_cast<char>(0xA5 ^ i));
}

// The ids of the rows, or an empty list when the file cannot be read or fails its check.
std::vector<int> readableIds(const fs::path& path, const std::string& table) {
    std::vector<int> ids;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // Rows come back in rowid order so the tests can check that recovered rows keep their order.
    // If the prepare fails, the list stays empty.
    if (sqlite3_prepare_v2(db, ("SELECT id, name FROM " + table + " ORDER BY rowid").c_str(), -1, &stmt,
                           nullptr) == SQLITE_OK) {
        // The loop stops at the first step that is not a row, so an error partway through returns
        // the ids read up to that point.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const int id = sqlite3_column_int(stmt, 0);
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            EXPECT_EQ(name, "第" + std::to_string(id) + "号器材 " + std::string(60, 'x'));
            ids.push_back(id);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ids;
}

// True only when integrity_check's first row is exactly "ok"; any problem makes the first row a
// description instead. The null check covers a prepare that fails because the file cannot be read.
bool passesCheck(const fs::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    const bool ok = stmt && sqlite3_step(stmt) == SQLITE_ROW &&
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

// Runs the tool on the folder; returns its exit status, its report in `report`.
int runTool(const fs::path& folder, std::string& report) {
    // The report goes beside the folder, not inside it, so the tool never scans it and the
    // directory counts in the tests stay exact.
    const fs::path out = folder.parent_path() / "report.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output (descriptor 1) is redirected into the report file, which is
    // truncated on each run.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string dir = folder.string();
    // posix_spawn takes non-const char*, hence the casts; dir is a local copy, so its data() is
    // writable and outlives the spawn.
    char* argv[] = {const_cast<char*>(kTool), dir.data(), nullptr};
    pid_t pid = 0;
    // A failed spawn returns -1, the same value as an abnormal exit, so a test expecting 0 fails
    // either way.
    if (posix_spawn(&pid, kTool, &actions, nullptr, argv, environ) != 0) return -1;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The function waits for the child to exit before reading the report, so the file is complete
    // when it is read.
    waitpid(pid, &status, 0);
    report = readFile(out);
    // Only a normal exit gives an exit code; a tool killed by a signal yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives each test an empty data folder under the system temp directory, named by process id and
// removed both before and after the test.
class Dtutil32 : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("dtutil32_test_" + std::to_string(getpid()));
        // Clears anything left by an earlier run that had the same process id.
        fs::remove_all(root_);
        data_ = root_ / "data";
        fs::create_directories(data_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // root_ holds both data_ and report.txt, so removing root_ in TearDown cleans up both.
    fs::path root_, data_;
};

} // namespace

TEST_F(Dtutil32, GoodFilesStayByteForByte) {
    makeTable(data_ / "tavo21.DB", "tavo21", 500, true);
    makeTable(data_ / "PRIC.db", "pric", 3, false);
    // A file with the .db suffix that is not a SQLite file; the tool must leave it exactly as it
    // is rather than try to rebuild it.
    std::ofstream(data_ / "notes.db") << "not a table file";
    const std::string before21 = readFile(data_ / "tavo21.DB");
    const std::string beforePric = readFile(data_ / "PRIC.db");
    // The timestamp is checked as well, so a rewrite that produced identical bytes would still be
    // caught.
    const auto time21 = fs::last_write_time(data_ / "tavo21.DB");

    std::string report;
    EXPECT_EQ(runTool(data_, report), 0);
    EXPECT_EQ(readFile(data_ / "tavo21.DB"), before21);
    EXPECT_EQ(readFile(data_ / "PRIC.db"), beforePric);
    EXPECT_EQ(fs::last_write_time(data_ / "tavo21.DB"), time21);
    EXPECT_EQ(readFile(data_ / "notes.db"), "not a table file");
    // Exactly the three files made above: the tool left no .damaged copy or any other file in the
    // folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(data_), fs::directory_iterator()), 3);
    EXPECT_NE(report.find("tavo21.DB：完好"), std::string::npos) << report;
    EXPECT_NE(report.find("PRIC.db：完好"), std::string::npos) << report;
}

TEST_F(Dtutil32, DamagedTablePageLosesOnlyItsRows) {
    // At a few dozen rows per leaf, 2000 rows span dozens of leaf pages, so page 20 falls well
    // inside the table rather than at its end.
    const int rows = 2000;
    makeTable(data_ / "tavo21.DB", "tavo21", rows, false);
    makeTable(data_ / "tavo3.DB", "tavo3", 10, false);
    // An intact neighbour file, used to show that the repair touches only the damaged file.
    const std::string goodContracts = readFile(data_ / "tavo3.DB");
    damage(data_ / "tavo21.DB", 20, 0, 64); // header and cell pointers of a leaf in the middle
    // Captured after the damage and before the tool runs, so the kept copy can be compared against
    // exactly these bytes.
    const std::string damaged = readFile(data_ / "tavo21.DB");
    // ASSERT stops the test here if the overwrite did not break the check, because every later
    // expectation would then prove nothing.
    ASSERT_FALSE(passesCheck(data_ / "tavo21.DB"));

    std::string report;
    EXPECT_EQ(runTool(data_, report), 0) << report;
    EXPECT_TRUE(passesCheck(data_ / "tavo21.DB"));
    const std::vector<int> ids = readableIds(data_ / "tavo21.DB", "tavo21");
    EXPECT_LT(ids.size(), static_cast<size_t>(rows));
    EXPECT_GT(ids.size(), static_cast<size_t>(rows - 100)); // one page of rows lost, not the rest
    // The last id surviving shows that the rows past the damaged leaf were read back, not dropped.
    EXPECT_EQ(ids.back(), rows) << "rows after the damaged page are recovered";
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << "rows keep their order";
    // The damaged original is kept as <name>.damaged, byte for byte as it was before the tool ran.
    EXPECT_EQ(readFile(data_ / "tavo21.DB.damaged"), damaged);
    EXPECT_EQ(readFile(data_ / "tavo3.DB"), goodContracts);
    EXPECT_FALSE(fs::exists(data_ / "tavo3.DB.damaged"));
    // The report gives the damaged status and also names the kept copy.
    EXPECT_NE(report.find("tavo21.DB：已损坏"), std::string::npos) << report;
    EXPECT_NE(report.find("tavo21.DB.damaged"), std::string::npos) << report;
}

TEST_F(Dtutil32, DamagedIndexLosesNoRowAndAnEarlierCopyIsKept) {
    makeTable(data_ / "tavo.DB", "tavo", 50, true);
    // A copy from an earlier repair already occupies the plain .damaged name and must survive
    // unchanged.
    std::ofstream(data_ / "tavo.DB.damaged") << "an earlier repair";
    // Only the index's root page is overwritten, from byte 8 for 200 bytes; the table's pages are
    // untouched, so every row must survive.
    damage(data_ / "tavo.DB", rootPage(data_ / "tavo.DB", "tavo_id"), 8, 200);
    ASSERT_FALSE(passesCheck(data_ / "tavo.DB"));

    std::string report;
    EXPECT_EQ(runTool(data_, report), 0) << report;
    EXPECT_TRUE(passesCheck(data_ / "tavo.DB"));
    EXPECT_EQ(readableIds(data_ / "tavo.DB", "tavo").size(), 50u);
    // rootPage returns 0 when the name is missing from the schema, so a positive value shows the
    // rebuilt file has the index again.
    EXPECT_EQ(rootPage(data_ / "tavo.DB", "tavo_id") > 0, true) << "the index is rebuilt";
    EXPECT_EQ(readFile(data_ / "tavo.DB.damaged"), "an earlier repair");
    // Since the plain name is taken, the new copy gets a name that starts with "tavo.DB.damaged-";
    // exactly one such file is expected.
    int kept = 0;
    for (const auto& e : fs::directory_iterator(data_))
        kept += e.path().filename().string().rfind("tavo.DB.damaged-", 0) == 0;
    EXPECT_EQ(kept, 1);
}
