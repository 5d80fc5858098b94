// The backup window: its settings, the path checks, the rotation of the archives, the archiver's command
// lines, and success, failure and missing-file paths on scripted exit statuses.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "billing/bill_window.h"
#include "billing/payments_window.h"
#include "billing/return_status_window.h"
#include "contracts/document_window.h"
#include "platform/sys/files.h"
#include "platform/sys/inifile.h"
#include "settlement/holiday_window.h"
#include "settlement/settlement_window.h"
#include "settlement/sheet_print_layout.h"
#include "shell/backup_fixture.h"
#include "support/table_rows.h"
#include "data/table_defs.h"
#include "platform/db/schema.h"
#include "shell/settings_window.h"
#include "stats/statistics_window.h"
#include "stock/sales_note_layout.h"

using Args = std::vector<std::string>;

namespace {

class BackupSettingsTest : public AppTest {
protected:
    void PrepareFolder() override {
        TIniFile ini(kSettingsFile);
        ini.WriteString("sec1", "dir", "/media/u盘/tavo.de");
        ini.WriteInteger("sec1", "mc", 1);
        ini.WriteInteger("sec18", "bool1", 1);
        ini.WriteInteger("sec1", "zlsf", 6);
    }
};

TEST_F(BackupSettingsTest, CreationLoadsPathByNameReadAloudAndAlgorithm) {
    EXPECT_EQ(Form20->Edit1->Text(), "/media/u盘/tavo.de");
    EXPECT_TRUE(Form11->CheckBox1->Checked());
    EXPECT_TRUE(Form18->CheckBox2->Checked());
    EXPECT_TRUE(Form19->CheckBox2->Checked());
    EXPECT_TRUE(Form1->RadioButton6->Checked());
    EXPECT_EQ(Form1->AlgorithmCode(), 6);
}

TEST(BackupDefaults, DefaultPathIsTheBackupFolderInTheHome) {
    const char* home = getenv("HOME");
    EXPECT_EQ(DefaultBackupPath(), std::string(home ? home : "") + "/岚石租赁数据备份/tavo.de");
}

} // namespace

// The name after the last "/" must be exactly tavo.de for a backup; a restore needs ".de" at the end.
TEST_F(BackupTest, PathChecks) {
    struct Case {
        bool backup;
        std::string path;
        std::string refusal; // "" = accepted
    };
    const Case cases[] = {
        {true, Archive(), ""},
        {true, Data("备份/TAVO.DE"), "文件名错误!"},
        {true, Data("备份/tavo.de.bak"), "文件名错误!"},
        {true, "tavo.de", "文件名错误!"},
        {true, Data("备份/"), "文件名错误!"},
        {false, Data("备份/old.DE"), "文件格式错误!"},
        {false, Data("备份/old.de7"), "文件格式错误!"},
        {false, Data("备份/old.de"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const size_t boxes = Boxes().size(), starts = processes.programs.size();
        Run(c.backup, c.path);
        EXPECT_EQ(TIniFile(kSettingsFile).ReadString("sec1", "dir", ""), c.path); // written at every 确定
        if (c.refusal.empty()) {
            EXPECT_FALSE(Form20->Visible());
            Advance(3000);
        } else {
            ASSERT_EQ(Boxes().size(), boxes + 1);
            EXPECT_EQ(LastBox().text, c.refusal);
            EXPECT_EQ(processes.programs.size(), starts);
            EXPECT_TRUE(Form20->Visible());
        }
    }
}

// The older archives move only after the new one is proven whole; all of them readable by their owner only.
TEST_F(BackupTest, BackupRotatesFiveOlderArchivesIntoANewFolder) {
    Run(true, Archive()); // the folder is made
    Advance(2000);
    ASSERT_TRUE(fs::exists(Data("备份")));
    for (int n = 0; n <= 5; ++n)
        WriteFile(n ? "备份/tavo_" + std::to_string(n) + ".de" : "备份/tavo.de", std::to_string(n));
    Run(true, Archive());
    Advance(2000);
    EXPECT_EQ(LastBox().text, "    数据备份成功！    ");
    EXPECT_EQ(Read(Data("备份/tavo.de")), "new archive");
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Read(Data("备份/tavo_" + std::to_string(n) + ".de")), std::to_string(n - 1));
    EXPECT_FALSE(fs::exists(Data("备份/tavo_6.de")));
    for (const auto& entry : fs::directory_iterator(Data("备份")))
        EXPECT_EQ(entry.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << entry.path();
}

// However a backup fails, the older archives stay as they were and no temporary is left.
TEST_F(BackupTest, FailedBackupsSpareTheOlderArchives) {
    const std::deque<std::optional<int>> failures[] = {{2}, {-1}, {0, 2}, {0, -1}};
    fs::create_directories(Data("备份"));
    for (int n = 0; n <= 5; ++n)
        WriteFile(n ? "备份/tavo_" + std::to_string(n) + ".de" : "备份/tavo.de", std::to_string(n));
    const auto older = [this] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(Data("备份")))
            files[entry.path().filename().string()] = Read(entry.path());
        return files;
    };
    const auto before = older();
    for (const auto& exits : failures) {
        processes.scriptedExits = exits;
        Run(true, Archive());
        Advance(3000);
        EXPECT_EQ(LastBox().text, "数据备份失败！");
        EXPECT_EQ(older(), before);
    }
    processes.onWatchedStart = [](const RecordedProcesses::Program&) {}; // packs nothing, no marker
    for (int run = 0; run < 2; ++run) {
        Run(true, Archive());
        Advance(3000);
        EXPECT_EQ(LastBox().text, "数据备份失败！");
        EXPECT_EQ(older(), before);
    }
}

TEST_F(BackupTest, UnwritableFolderIsRefusedBeforeAnythingCloses) {
    WriteFile("占用", "a file where the folder should be");
    Run(true, Data("占用/tavo.de"));
    EXPECT_EQ(LastBox().text, "写入失败，请更换备份文件位置！");
    EXPECT_TRUE(Form20->Visible());
    EXPECT_TRUE(LineTables->RentOutLines().Active());
    EXPECT_TRUE(processes.programs.empty());
}

// Pack, then the marker read back from the new archive, one archiver at a time; then the data sets are
// open again on the same user and contract.
TEST_F(BackupTest, MenuBackupPacksChecksTheMarkerAndReopens) {
    WriteFile("backup.db", "old");
    WriteFile("com/wetcn.db", "stale");
    Form4->Table1->Open();                    // as a sales note left them
    processes.scriptedExits = {std::nullopt}; // the pack runs until the test ends it
    Form7->Table1->Open(); // as a print of the manual sheet leaves it
    Run(true, Archive());

    EXPECT_EQ(Form29->Caption(), "  正在备份数据，请稍等...");
    EXPECT_TRUE(Form29->Visible());
    EXPECT_FALSE(FindFileNoCase(Folder().string(), "wetcn.db").empty()); // copied from the help folder
    EXPECT_FALSE(fs::exists(Data("backup.db")));
    EXPECT_FALSE(fs::exists(Data("com/wetcn.db")));
    EXPECT_FALSE(LineTables->RentOutLines().Active());
    EXPECT_FALSE(Form11->Table2->Active());
    EXPECT_FALSE(Form7->Table1->Active()); // until the next print opens it
    EXPECT_EQ(Form20->runIsBackup, 1);
    ASSERT_EQ(processes.programs.size(), 1u);
    const RecordedProcesses::Program& pack = processes.programs[0];
    EXPECT_EQ(pack.path, Data("com/compr"));
    const std::string packed = Data("备份/.tavo_backup/tavo.de");
    EXPECT_EQ(pack.args, (Args{"a", "-t7z", packed, "*.db", "-mx1", "-x!_*.db"}));
    EXPECT_EQ(fs::status(Data("备份/.tavo_backup")).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(pack.shown);

    Advance(5000);
    EXPECT_EQ(processes.programs.size(), 1u); // nothing more while the pack runs
    processes.watched[0] = 0;
    Advance(1000);
    ASSERT_EQ(processes.programs.size(), 2u);
    EXPECT_EQ(processes.programs[1].args, (Args{"e", "-ocom", packed, "wetcn.db"}));
    EXPECT_TRUE(Boxes().empty());
    Advance(1000);

    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(LastBox().text, "    数据备份成功！    ");
    EXPECT_EQ(LastBox().caption, "数据备份");
    EXPECT_FALSE(Form29->Visible());
    EXPECT_FALSE(Form20->Timer1->Enabled());
    for (TDataSet* reopened : std::initializer_list<TDataSet*>{
             &LineTables->Catalogue(), &LineTables->RentOutLines(), Form13->Table2.get(),
             Form14->Table2.get(), Form15->Table1.get(), Form51->Table1.get()})
        EXPECT_TRUE(reopened->Active());
    EXPECT_FALSE(Form23->Query1->Active()); // until the register lists again
    EXPECT_FALSE(Form11->Table2->Active());
    EXPECT_FALSE(Form4->Table1->Active()); // until the next sales note
    EXPECT_EQ(LoggedInUser(), "张三");
    EXPECT_EQ(CurrentContract(), "HT-001");
    EXPECT_FALSE(Application->Terminated());
    Advance(3000);
    EXPECT_EQ(processes.programs.size(), 2u);
}

TEST_F(BackupTest, FailedRunsReopenAndSayWhy) {
    struct Case {
        const char* name;
        bool backup;
        std::deque<std::optional<int>> exits;
        bool writesMarker;
        const char* message;
    };
    const Case cases[] = {
        {"pack fails", true, {2}, true, "数据备份失败！"},
        {"marker unpack fails", true, {0, 2}, true, "数据备份失败！"},
        {"no marker in the archive", true, {0, 0}, false, "数据备份失败！"},
        {"unpack fails", false, {2}, true, "数据恢复失败！"},
    };
    fs::create_directories(Data("备份"));
    WriteFile("备份/old.de", "archive");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        processes.scriptedExits = c.exits;
        if (!c.writesMarker) processes.onWatchedStart = nullptr;
        const size_t boxes = Boxes().size();
        Run(c.backup, c.backup ? Archive() : Data("备份/old.de"));
        Advance(3000);
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(LastBox().text, c.message);
        EXPECT_FALSE(Form29->Visible());
        EXPECT_FALSE(Form20->Timer1->Enabled());
        EXPECT_TRUE(LineTables->RentOutLines().Active());
        EXPECT_EQ(LoggedInUser(), "张三");
        EXPECT_EQ(CurrentContract(), "HT-001");
        EXPECT_FALSE(Application->Terminated());
    }
}

TEST_F(BackupTest, MissingRestoreFileReopensAndSaysSo) {
    Form4->Table1->Open(); // as a sales note left them
    Form4->Table2->Open();
    Run(false, Data("备份/none.de"));
    EXPECT_EQ(LastBox().text, "没有发现备份文件！");
    EXPECT_TRUE(processes.programs.empty());
    EXPECT_FALSE(Form29->Visible());
    EXPECT_FALSE(Form20->Visible());
    EXPECT_TRUE(LineTables->Catalogue().Active());
    EXPECT_TRUE(Form36->Table1->Active());
    EXPECT_TRUE(Form4->Table1->Active() && Form4->Table2->Active());
    EXPECT_EQ(LoggedInUser(), "张三");
    EXPECT_EQ(CurrentContract(), "HT-001");
}

namespace {

// The bytes of a table file made empty from its definition.
std::string EmptyTable(const TableDef& def, const fs::path& folder) {
    const fs::path file = folder / def.name;
    CreateTable(def, file.string());
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    fs::remove(file);
    return bytes;
}

} // namespace

// An archive that is not a whole backup of this system is refused with a message naming what is wrong,
// before anything of the data folder changes.
TEST_F(BackupTest, HostileArchivesAreRefusedBeforeAnythingMoves) {
    fs::create_directories(Data("scratch"));
    const std::string contracts = EmptyTable(ContractTableDef(), Data("scratch"));
    const std::string lines = EmptyTable(MovementLineTableDef(), Data("scratch"));
    fs::remove(Data("scratch"));
    std::string damaged = contracts;
    damaged[4096] = '\xff'; // the table's first page is no b-tree page any more
    const std::string bad3 = "备份文件中的“tavo3.DB”已损坏或不是本系统的数据表，数据恢复失败！原有数据没有改动。";
    const std::string bad21 = "备份文件中的“tavo21.DB”已损坏或不是本系统的数据表，数据恢复失败！原有数据没有改动。";
    const std::string badSettings =
        "备份文件中的“vsxut.db”已损坏或不是本系统的数据表，数据恢复失败！原有数据没有改动。";
    const std::string notOurs = "这不是本系统的备份文件，数据恢复失败！原有数据没有改动。";
    struct Case {
        const char* name;
        std::map<std::string, std::string> archive;
        std::string message;
    };
    const Case cases[] = {
        {"no marker", {{"tavo3.DB", contracts}, {"tavo21.DB", lines}}, notOurs},
        {"marker in a folder", {{"sub/wetcn.db", "m"}, {"tavo3.DB", contracts}, {"tavo21.DB", lines}}, notOurs},
        {"no movement lines", {{"wetcn.db", "m"}, {"tavo3.DB", contracts}}, notOurs},
        {"contracts stored with a leading slash", {{"wetcn.db", "m"}, {"/tavo3.DB", contracts}, {"tavo21.DB", lines}},
         notOurs},
        {"contracts as a link", {{"wetcn.db", "m"}, {"tavo3.DB", "->" + Data("tavo3.DB")}, {"tavo21.DB", lines}},
         bad3},
        {"garbage contracts", {{"wetcn.db", "m"}, {"TAVO3.DB", "garbage"}, {"tavo21.DB", lines}}, bad3},
        // "./name" is the plain name, checked as it is.
        {"garbage contracts named ./", {{"./wetcn.db", "m"}, {"./tavo3.DB", "garbage"}, {"./tavo21.DB", lines}},
         bad3},
        {"contracts in a folder after ./", {{"./wetcn.db", "m"}, {"./sub/tavo3.DB", contracts}, {"./tavo21.DB", lines}},
         notOurs},
        {"contracts as a link named ./",
         {{"./wetcn.db", "m"}, {"./tavo3.DB", "->" + Data("tavo3.DB")}, {"./tavo21.DB", lines}}, bad3},
        {"a second entry over the lines named ./",
         {{"wetcn.db", "m"}, {"tavo3.DB", contracts}, {"tavo21.DB", lines}, {"./tavo21.DB", lines}}, bad21},
        {"contracts holding the lines", {{"wetcn.db", "m"}, {"tavo3.DB", lines}, {"tavo21.DB", lines}}, bad3},
        {"damaged contracts", {{"wetcn.db", "m"}, {"tavo3.DB", damaged}, {"tavo21.DB", lines}}, bad3},
        {"a second entry over the lines",
         {{"wetcn.db", "m"}, {"tavo3.DB", contracts}, {"tavo21.DB", lines}, {"../tavo21.DB", "garbage"}},
         bad21},
        {"settings with a NUL byte",
         {{"wetcn.db", "m"}, {"tavo3.DB", contracts}, {"tavo21.DB", lines}, {"vsxut.db", std::string("a\0b", 3)}},
         badSettings},
        {"settings too long",
         {{"wetcn.db", "m"}, {"tavo3.DB", contracts}, {"tavo21.DB", lines}, {"vsxut.db", std::string(65537, 'a')}},
         badSettings},
    };
    fs::create_directories(Data("备份"));
    WriteFile("备份/old.de", "archive");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unpacked = c.archive;
        auto before = Snapshot(Folder());
        Run(false, Data("备份/old.de"));
        Advance(3000);
        before[kSettingsFile] = Snapshot(Folder())[kSettingsFile]; // 确定 writes the path there
        EXPECT_EQ(LastBox().text, c.message);
        EXPECT_FALSE(Application->Terminated());
        EXPECT_TRUE(LineTables->RentOutLines().Active());
        EXPECT_EQ(CurrentContract(), "HT-001");
        EXPECT_EQ(Snapshot(Folder()), before);
    }
}

namespace {

// The schema of a table file: each object's kind, name and statement, by name.
std::vector<std::string> Schema(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> schema;
    sqlite3_exec(
        db, "SELECT type || '|' || name || '|' || ifnull(sql, '') FROM sqlite_master ORDER BY name",
        [](void* out, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
            return 0;
        },
        &schema, nullptr);
    sqlite3_close_v2(db);
    return schema;
}

// A copy of a table file of the folder with statements run on it, as a hand-made file is.
std::string Altered(const std::string& file, const std::string& sql) {
    const std::string copy = file + ".altered";
    fs::copy_file(file, copy);
    sqlite3* db = nullptr;
    sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    AddGbkCollation(db);
    char* error = nullptr;
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(error, nullptr) << error;
    sqlite3_free(error);
    sqlite3_close_v2(db);
    std::ifstream in(copy, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    fs::remove(copy);
    return bytes;
}

// The contracts table made again with a clause added to its statement, and its rows copied in.
std::string WithClause(const std::string& statementOf, const std::string& clause) {
    return "ALTER TABLE tavo3 RENAME TO old; " + statementOf.substr(0, statementOf.rfind(')')) + clause +
           "; INSERT INTO tavo3 SELECT * FROM old; DROP TABLE old;";
}

} // namespace

// A table file of the archive is rebuilt from the system's definition with the offered rows: nothing of a
// hand-made file's schema (triggers, views, constraints, indexes) reaches the books. A table whose rows
// have no row ids is refused, naming the file.
TEST_F(BackupTest, OfferedTableFilesAreRebuiltFromTheirDefinitions) {
    fs::create_directories(Data("scratch"));
    const std::string freshContracts = Data("scratch/tavo3.DB"), freshLines = Data("scratch/tavo21.DB");
    CreateTable(ContractTableDef(), freshContracts);
    CreateTable(MovementLineTableDef(), freshLines);
    const std::vector<std::string> contractsSchema = Schema(freshContracts), linesSchema = Schema(freshLines);
    const std::string statement = contractsSchema[0].substr(contractsSchema[0].find("CREATE"));
    fs::remove_all(Data("scratch"));
    const std::string contracts = Data("tavo3.DB"), lines = Data("tavo21.DB");
    const Numbers stored{"HT-001", "HT-002", "RI-003", "DEL-004", "ab-005", "HT-006"};
    const std::string bad3 = "备份文件中的“tavo3.DB”已损坏或不是本系统的数据表，数据恢复失败！原有数据没有改动。";
    struct Case {
        const char* name;
        std::string contracts, lines;
        std::string message; // "" = restored
        Numbers order;       // the contracts in stored order once restored
        bool ordered = false; // the contracts keep their order column
    };
    const Case cases[] = {
        {"a table without row ids",
         Altered(contracts, WithClause(statement, ", PRIMARY KEY (M1)) WITHOUT ROWID")), BackupTest::Read(lines),
         bad3, stored},
        {"a trigger deleting every contract",
         Altered(contracts, "CREATE TRIGGER wipe AFTER UPDATE ON tavo3 BEGIN DELETE FROM tavo3; END"),
         BackupTest::Read(lines), "", stored},
        {"a view named tavo3 over a renamed table",
         Altered(contracts, "ALTER TABLE tavo3 RENAME TO other; CREATE VIEW tavo3 AS SELECT * FROM other"),
         BackupTest::Read(lines), "", stored},
        {"check and unique constraints",
         Altered(contracts, WithClause(statement, ", CHECK (M15 < 5), UNIQUE (M2))")), BackupTest::Read(lines), "",
         stored},
        {"an index of its own, and lines without theirs",
         Altered(contracts, "CREATE UNIQUE INDEX own ON tavo3 (M1)"), Altered(lines, "DROP INDEX tavo21_M10"), "",
         stored},
        {"contracts in an order of their own",
         Altered(contracts, "ALTER TABLE tavo3 ADD COLUMN __order REAL; UPDATE tavo3 SET __order = -rowid"),
         BackupTest::Read(lines), "", Numbers(stored.rbegin(), stored.rend()), true},
    };
    fs::create_directories(Data("备份"));
    WriteFile("备份/old.de", "archive");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = Snapshot(Folder());
        unpacked = {{"wetcn.db", "m"}, {"tavo3.DB", c.contracts}, {"tavo21.DB", c.lines}};
        Run(false, Data("备份/old.de"));
        Advance(3000);
        if (c.message.empty()) {
            EXPECT_EQ(LastBox().text, "    数据恢复成功！    ");
            EXPECT_TRUE(Application->Terminated());
            std::vector<std::string> expected = contractsSchema;
            if (c.ordered) expected[0].insert(expected[0].rfind(')'), ", \"__order\" REAL");
            EXPECT_EQ(Schema(contracts), expected);
            EXPECT_EQ(Schema(lines), linesSchema);
        } else {
            EXPECT_EQ(LastBox().text, c.message);
            EXPECT_FALSE(Application->Terminated());
            before[kSettingsFile] = Snapshot(Folder())[kSettingsFile]; // 确定 writes the path there
            EXPECT_EQ(Snapshot(Folder()), before);
        }
        TTable table;
        table.SetTableName("tavo3.DB");
        table.Open();
        Numbers order;
        for (table.First(); !table.Eof(); table.Next())
            order.push_back(table.FieldByName("M1")->AsString());
        EXPECT_EQ(order, c.order);
        if (!c.message.empty()) continue;
        table.Edit(); // an ordinary edit of a contract
        table.FieldByName("M2")->SetValue(Variant("改名"));
        table.Post();
        EXPECT_EQ(StoredRowCount("tavo3.DB"), 6);
        table.Close();
    }
}

// A restore takes only values their columns hold as the program writes them: finite numbers or nothing in
// number columns, whole numbers within ±2^31 in integer columns, the program's date texts or nothing in date columns, texts within their size in GBK bytes,
// every text UTF-8 without a NUL byte. A table entry that is a folder or a file in a folder is no table
// either, nor is a link of any name. Each is refused naming the entry, and the books stay byte for byte as
// they were.
TEST_F(BackupTest, RestoreRefusesValuesAndEntriesItsTablesCannotHold) {
    const std::string contracts = Data("tavo3.DB"), lines = BackupTest::Read(Data("tavo21.DB"));
    const std::string payments = BackupTest::Read(Data("taget.db"));
    auto changed = [&](const std::string& set) {
        return Altered(contracts, "UPDATE tavo3 SET " + set + " WHERE M1 = 'HT-001'");
    };
    auto bad = [](const char* file) {
        return "备份文件中的“" + std::string(file) + "”已损坏或不是本系统的数据表，数据恢复失败！原有数据没有改动。";
    };
    std::string sixtyBytes, sixtyTwoBytes; // 30 and 31 characters of two GBK bytes each
    for (int i = 0; i < 31; ++i)
        (i < 30 ? sixtyBytes : sixtyTwoBytes) += "甲";
    sixtyTwoBytes = sixtyBytes + sixtyTwoBytes;
    struct Case {
        const char* name;
        std::map<std::string, std::string> extra; // entries besides the marker and the lines
        std::string message;                     // "" = restored
    };
    const Case cases[] = {
        {"a text in a number column", {{"tavo3.DB", changed("M10 = '￥100'")}}, bad("tavo3.DB")},
        {"a blob in a date column", {{"tavo3.DB", changed("M6 = x'0102'")}}, bad("tavo3.DB")},
        {"a number in a date column", {{"tavo3.DB", changed("M14 = 45000")}}, bad("tavo3.DB")},
        {"a day the calendar lacks", {{"tavo3.DB", changed("M6 = '2024-02-30'")}}, bad("tavo3.DB")},
        {"a date not as the program writes it", {{"tavo3.DB", changed("M6 = '2024/3/5'")}}, bad("tavo3.DB")},
        {"a blob in a text column", {{"tavo3.DB", changed("M5 = x'41'")}}, bad("tavo3.DB")},
        {"64 KB in a 60-byte column", {{"tavo3.DB", changed("M2 = hex(zeroblob(32768))")}}, bad("tavo3.DB")},
        {"62 GBK bytes in a 60-byte column", {{"tavo3.DB", changed("M2 = '" + sixtyTwoBytes + "'")}},
         bad("tavo3.DB")},
        {"payments as a link",
         {{"tavo3.DB", BackupTest::Read(contracts)}, {"taget.db", "->" + Data("taget.db")}},
         bad("taget.db")},
        {"payments as a folder", {{"tavo3.DB", BackupTest::Read(contracts)}, {"taget.db/", ""}}, bad("taget.db")},
        {"payments in a folder", {{"tavo3.DB", BackupTest::Read(contracts)}, {"sub/taget.db", payments}},
         bad("taget.db")},
        {"an infinite amount", {{"tavo3.DB", changed("M10 = 9e999")}}, bad("tavo3.DB")},
        {"a negative infinite amount", {{"tavo3.DB", changed("M10 = -9e999")}}, bad("tavo3.DB")},
        {"a fraction in an integer column", {{"tavo3.DB", changed("M15 = 2.5")}}, bad("tavo3.DB")},
        {"1e300 in an integer column", {{"tavo3.DB", changed("M15 = 1e300")}}, bad("tavo3.DB")},
        {"2^31 in an integer column", {{"tavo3.DB", changed("M15 = 2147483648")}}, bad("tavo3.DB")},
        {"a text holding a NUL byte", {{"tavo3.DB", changed("M2 = 'a' || char(0) || 'b'")}}, bad("tavo3.DB")},
        {"GBK bytes, no UTF-8", {{"tavo3.DB", changed("M2 = CAST(x'd6d0' AS TEXT)")}}, bad("tavo3.DB")},
        {"a relative link out of the folder", {{"tavo3.DB", BackupTest::Read(contracts)}, {"up", "->../.."}},
         bad("up")},
        {"a link to a folder outside",
         {{"tavo3.DB", BackupTest::Read(contracts)}, {"outside", "->" + Folder().parent_path().string()}},
         bad("outside")},
        {"60 GBK bytes, nothing in numbers and dates, the lowest integer",
         {{"tavo3.DB", changed("M2 = '" + sixtyBytes + "', M10 = NULL, M14 = NULL, M15 = -2147483648")}}, ""},
    };
    fs::create_directories(Data("备份"));
    WriteFile("备份/old.de", "archive");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unpacked = c.extra;
        unpacked["wetcn.db"] = "m";
        unpacked["tavo21.DB"] = lines;
        auto before = Snapshot(Folder());
        Run(false, Data("备份/old.de"));
        Advance(3000);
        before[kSettingsFile] = Snapshot(Folder())[kSettingsFile]; // 确定 writes the path there
        if (c.message.empty()) {
            EXPECT_EQ(LastBox().text, "    数据恢复成功！    ");
            EXPECT_EQ(StoredRow("tavo3.DB", "M1", "HT-001")["M2"], sixtyBytes);
            continue;
        }
        EXPECT_EQ(LastBox().text, c.message);
        EXPECT_FALSE(Application->Terminated());
        EXPECT_EQ(CurrentContract(), "HT-001");
        EXPECT_EQ(Snapshot(Folder()), before);
    }
}

// The archive is listed, then unpacked with its paths into a staging folder; only checked files of known
// names move, and the staging folder goes.
TEST_F(BackupTest, RestoreTakesCheckedFilesOfKnownNames) {
    fs::create_directories(Data("scratch"));
    const std::string contracts = EmptyTable(ContractTableDef(), Data("scratch"));
    fs::remove(Data("scratch"));
    unpacked = {{"WETCN.DB", "m"},
                {"TAVO3.db", contracts},
                {"tavo21.DB", BackupTest::Read(Data("tavo21.DB"))},
                {"./", ""}, // an archive of a folder's "." names the folder and each entry so
                {"./vsxut.db", "[sec1]\ndir=/恢复/tavo.de\n"},
                {"readme.txt", "t"},
                {"other.db", contracts},
                {"folder.db/", ""}};
    fs::create_directories(Data("备份"));
    WriteFile("备份/old.de", "archive");
    ASSERT_GT(StoredRowCount("tavo3.DB"), 0);
    Run(false, Data("备份/old.de"));
    Advance(3000);
    ASSERT_GE(processes.programs.size(), 2u);
    const auto& list = processes.programs[0];
    EXPECT_EQ(list.args, (Args{"l", "-slt", Data("备份/old.de")}));
    const fs::path staging = fs::path(list.output).parent_path();
    EXPECT_EQ(staging.parent_path(), Folder());
    EXPECT_EQ(processes.programs[1].args,
              (Args{"x", Data("备份/old.de"), "-o" + (staging / "files").string(), "-y"}));
    EXPECT_EQ(LastBox().text, "    数据恢复成功！    ");
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(StoredRowCount("tavo3.DB"), 0);
    EXPECT_FALSE(fs::exists(Data("TAVO3.db"))); // the file kept its name on disk
    EXPECT_EQ(TIniFile(kSettingsFile).ReadString("sec1", "dir", ""), "/恢复/tavo.de");
    for (const char* absent : {"readme.txt", "other.db", "folder.db", "_switch.mark", "_switch.keep"})
        EXPECT_FALSE(fs::exists(Data(absent))) << absent;
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_EQ(processes.programs.back().path, Data("tavo"));
    EXPECT_EQ(processes.programs.back().args, Args{"-h"});
}

TEST_F(BackupTest, CancelledBrowseChangesNothing) {
    Form20->Show();
    Form20->Edit1->SetText(Archive());
    for (TRadioButton* choice : {Form20->RadioButton1, Form20->RadioButton2}) {
        UserInput::Click(choice);
        CancelFileDialog();
        UserInput::Click(Form20->Button2);
        EXPECT_EQ(Form20->Edit1->Text(), Archive());
    }
    EXPECT_TRUE(Boxes().empty());
    fs::create_directories(Data("备份"));
    WriteFile("备份/mine.de", "a");
    ChooseFile(Data("备份/mine.de"));
    UserInput::Click(Form20->Button2);
    EXPECT_EQ(Form20->Edit1->Text(), Data("备份/mine.de"));
    ChooseFile(Data("备份/gone.de"));
    UserInput::Click(Form20->Button2);
    EXPECT_EQ(LastBox().text, "文件错误!");
}
