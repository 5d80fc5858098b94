// Table files made from the definitions, and the shipped program folder's tables.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <filesystem>

#include "data/table_defs.h"
#include "platform/db/schema.h"

namespace fs = std::filesystem;

namespace {

// Each test gets an empty folder named after the process id, so test processes running side by
// side do not share files. The folder is removed before and after each test.
class TableFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("table_files_test_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Rows of a query on one file, each row its columns joined by "|".
    std::vector<std::string> query(const std::string& file, const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        // The file is opened read-only and the result is not checked. If preparing the statement
        // fails, stmt stays null and the loop is skipped, so only the EXPECT reports it.
        sqlite3_open_v2((dir_ / file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << file << ": " << sql;
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char* t = sqlite3_column_text(stmt, i);
                // The separator goes only before the second and later columns, and SQL NULL prints
                // as "NULL". For example, the row ("M1", "TEXT") becomes "M1|TEXT".
                row += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }

    fs::path dir_;
};

// Runs the make_tables tool from the build folder with the folder as its only argument. It returns
// the tool's exit code, or -1 if the spawn fails or the tool ends by a signal.
int runMakeTables(const fs::path& folder) {
    const char* tool = TAVO_BINARY_DIR "/tools/make_tables/make_tables";
    std::string dir = folder.string();
    char* argv[] = {const_cast<char*>(tool), dir.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, tool, nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(TableFiles, EachFileHoldsItsTableWithTheDefinedColumns) {
    for (const TableDef* def : AllTableDefs()) {
        CreateTable(*def, (dir_ / def->name).string());
        // The table inside each file is named by the file name without its last extension:
        // "tavo21.DB" becomes "tavo21".
        const std::string table = def->name.substr(0, def->name.rfind('.'));
        const std::vector<std::string> columns =
            query(def->name, "SELECT name, type FROM pragma_table_info('" + table + "')");
        ASSERT_EQ(columns.size(), def->fields.size()) << def->name;
        for (size_t i = 0; i < columns.size(); ++i) {
            const FieldDef& want = def->fields[i];
            const std::string name = columns[i].substr(0, columns[i].find('|'));
            // The declared type is parsed back into a field, so type and width must come back from
            // the file as defined.
            const FieldDef got = FieldFromDeclared(name, columns[i].substr(columns[i].find('|') + 1));
            EXPECT_EQ(got.name, want.name) << def->name;
            EXPECT_EQ(got.type, want.type) << def->name << " " << want.name;
            EXPECT_EQ(got.size, want.size) << def->name << " " << want.name;
        }
        EXPECT_TRUE(query(def->name, "SELECT * FROM " + table).empty());
    }
}

TEST_F(TableFiles, ProgramFolderShipsEveryTableWithItsFirstRows) {
    ASSERT_EQ(runMakeTables(dir_), 0);
    for (const TableDef* def : AllTableDefs())
        EXPECT_TRUE(fs::exists(dir_ / def->name)) << def->name;
    // The price list ships with one first row.
    EXPECT_EQ(query("pric.db", "SELECT M1, M2 FROM pric"), std::vector<std::string>{"一般格式|0"});
    // The administrator: the initial password applies until one is set.
    EXPECT_EQ(query("tqx.db", "SELECT Name, pass, Qx, email FROM tqx"),
              std::vector<std::string>{"管理员|*|系统管理|"});
    EXPECT_TRUE(query("tavo3.DB", "SELECT * FROM tavo3").empty());
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    // The users file holds password hashes, so only its owner may read or write it. Other tables
    // keep wider permissions.
    EXPECT_EQ(fs::status(dir_ / "tqx.db").permissions(), ownerOnly) << "password hashes";
    EXPECT_NE(fs::status(dir_ / "pric.db").permissions(), ownerOnly);

    // A second run keeps what the folder holds.
    sqlite3* db = nullptr;
    // A row added between runs and a removed table file test that the tool keeps existing files
    // and only creates missing ones.
    sqlite3_open((dir_ / "pric.db").c_str(), &db);
    sqlite3_exec(db, "INSERT INTO pric VALUES('专项设置1', -1)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    fs::remove(dir_ / "tavo2.DB");
    ASSERT_EQ(runMakeTables(dir_), 0);
    EXPECT_EQ(query("pric.db", "SELECT M2 FROM pric").size(), 2u);
    EXPECT_TRUE(fs::exists(dir_ / "tavo2.DB"));

    // A folder from before keeps its users but no longer shows them to others.
    fs::permissions(dir_ / "tqx.db", fs::perms::others_read | fs::perms::group_read, fs::perm_options::add);
    ASSERT_EQ(runMakeTables(dir_), 0);
    EXPECT_EQ(fs::status(dir_ / "tqx.db").permissions(), ownerOnly);
    EXPECT_EQ(query("tqx.db", "SELECT Name FROM tqx").size(), 1u);
}
