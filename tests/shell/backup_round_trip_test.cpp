// A backup and a restore with the real archiver: every table file comes back row for row as it was backed
// up, and the work-table files and the connection's own file (named "_...") stay out of the archive.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/db/database.h"
#include "platform/sys/text.h"
#include "shell/backup_fixture.h"
#include "shell/settings_window.h"
#include "support/table_rows.h"

namespace {

// The rows of every table file of the folder as text (other *.db files byte for byte).
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || LowerCase(entry.path().extension().string()) != ".db") continue;
        sqlite3* db = nullptr;
        std::string text;
        if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* tables = nullptr;
            sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &tables, nullptr);
            while (tables && sqlite3_step(tables) == SQLITE_ROW) {
                RowsAsText(db, reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)), text);
            }
            sqlite3_finalize(tables);
        }
        sqlite3_close(db);
        if (text.empty()) {
            std::ifstream in(entry.path(), std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        contents[name] = text;
    }
    return contents;
}

// The names the archive holds, as the archiver lists them.
std::string ArchiveListing(const std::string& archive) {
    std::string listing;
    if (FILE* out = popen(("7zz l -slt '" + archive + "'").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;)
            listing.append(buffer, n);
        pclose(out);
    }
    return listing;
}

} // namespace

TEST_F(BackupRoundTripTest, RestoreBringsBackEveryTableAsBackedUp) {
    WriteFile("_QSQ2.DB", "answer table");
    Run(true, Archive());
    AwaitRun([this] { return !Boxes().empty(); });
    ASSERT_EQ(LastBox().text, "    数据备份成功！    ");
    // The connection's private main database is in the folder but never in an archive.
    EXPECT_TRUE(fs::exists(Folder() / kConnectionFileName));
    const std::string listing = ArchiveListing(Archive());
    EXPECT_NE(listing.find("Path = tavo3.DB"), std::string::npos) << listing;
    EXPECT_EQ(listing.find(kConnectionFileName), std::string::npos) << listing;
    EXPECT_EQ(listing.find("_QSQ2.DB"), std::string::npos) << listing;
    fs::remove(Folder() / "_QSQ2.DB");
    const auto backedUp = Contents(Folder());
    ASSERT_TRUE(backedUp.count("tavo3.DB"));

    AddRow("tavo3.DB", {{"M1", "HT-NEW"}, {"M2", "新客户"}});
    AddRow("taget.db", {{"M3", 100.0}, {"M7", "HT-001"}});
    AddRow("tavo21.DB", {{"M10", "HT-001"}});
    ASSERT_NE(Contents(Folder()), backedUp);

    Run(false, Archive());
    AwaitRun([] { return Application->Terminated(); });
    EXPECT_EQ(LastBox().text, "    数据恢复成功！    ");
    EXPECT_EQ(Contents(Folder()), backedUp);
    EXPECT_FALSE(fs::exists(Folder() / "_QSQ2.DB"));
    for (const auto& entry : fs::directory_iterator(Folder()))
        EXPECT_EQ(entry.path().filename().string().rfind("_restore", 0), std::string::npos);
}

// The real archiver fails on a link leading out of the folder: a link of any name is refused by its name
// before anything is unpacked, and the books stay byte for byte as they were.
TEST_F(BackupRoundTripTest, ALinkInTheArchiveIsRefusedByItsName) {
    Run(true, Archive());
    AwaitRun([this] { return !Boxes().empty(); });
    ASSERT_EQ(LastBox().text, "    数据备份成功！    ");
    const fs::path links = Folder() / "备份/links";
    fs::create_directories(links);
    struct Case {
        const char* name;
        std::string target;
    };
    const Case cases[] = {{"up", "../.."}, {"outside", Folder().parent_path().string()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string archive = (links / (std::string(c.name) + ".de")).string();
        fs::copy_file(Archive(), archive);
        fs::create_symlink(c.target, links / c.name);
        ASSERT_EQ(std::system(("cd '" + links.string() + "' && 7zz a -t7z -snl '" + archive + "' " + c.name +
                               " >/dev/null")
                                  .c_str()),
                  0);
        auto before = Snapshot(Folder());
        const size_t boxes = Boxes().size();
        Run(false, archive);
        AwaitRun([&] { return Boxes().size() > boxes; });
        before[kSettingsFile] = Snapshot(Folder())[kSettingsFile]; // 确定 writes the path there
        EXPECT_EQ(LastBox().text, "备份文件中的“" + std::string(c.name) +
                                      "”已损坏或不是本系统的数据表，数据恢复失败！原有数据没有改动。");
        EXPECT_EQ(Snapshot(Folder()), before);
        EXPECT_FALSE(Application->Terminated());
    }
}

// A tar archive's hard link is a link too: one to another entry of the archive and ones leading out of the
// folder (which the archiver would refuse to unpack) are refused by their names, the books unchanged.
TEST_F(BackupRoundTripTest, AHardLinkInATarArchiveIsRefusedByItsName) {
    Run(true, Archive());
    AwaitRun([this] { return !Boxes().empty(); });
    ASSERT_EQ(LastBox().text, "    数据备份成功！    ");
    const fs::path work = Folder() / "备份/hard";
    const fs::path tables = work / "tables";
    fs::create_directories(tables);
    ASSERT_EQ(std::system(("7zz x '" + Archive() + "' -o'" + tables.string() + "' >/dev/null").c_str()), 0);
    std::ofstream(work / "outside") << "outside";
    struct Case {
        const char* name;
        std::string target; // an entry of the archive, or a file outside given as tar stores it
    };
    const Case cases[] = {{"inside", "tavo3.DB"}, {"up", "../outside"}, {"absolute", (work / "outside").string()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string archive = (work / (std::string(c.name) + ".de")).string();
        const fs::path target = c.target == "tavo3.DB" ? tables / c.target : work / "outside";
        fs::create_hard_link(target, tables / c.name);
        // -P keeps the names as given, so the link's target is stored as the case says.
        const std::string first = c.target == "tavo3.DB" ? "" : "'" + c.target + "' ";
        ASSERT_EQ(std::system(("cd '" + tables.string() + "' && tar -cPf '" + archive + "' " + first +
                               "wetcn.db tavo3.DB tavo21.DB " + c.name + " 2>/dev/null")
                                  .c_str()),
                  0);
        fs::remove(tables / c.name);
        ASSERT_NE(ArchiveListing(archive).find("Hard Link = " + c.target), std::string::npos);
        auto before = Snapshot(Folder());
        const size_t boxes = Boxes().size();
        Run(false, archive);
        AwaitRun([&] { return Boxes().size() > boxes || Application->Terminated(); });
        before[kSettingsFile] = Snapshot(Folder())[kSettingsFile]; // 确定 writes the path there
        EXPECT_EQ(LastBox().text, "备份文件中的“" + std::string(c.name) +
                                      "”已损坏或不是本系统的数据表，数据恢复失败！原有数据没有改动。");
        EXPECT_EQ(Snapshot(Folder()), before);
        EXPECT_FALSE(Application->Terminated());
    }
}
