// Restore, clean data, settle and the statistics pass killed before each step that changes the disk (for
// many steps a spread of them): a child process lays out the folder and the windows as a user leaves them,
// then gives the command and kills itself before its k-th write, sync, delete or rename. The system is then
// started on the folder as a user starts it, and the books must be whole: every table file passes the
// integrity check, the durable tables hold their rows of before the command or of after it, an unfinished
// switch is put back and said, and a settle after the start gives the bill an uninterrupted settle gives.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "billing/bill_window.h"
#include "data/table_defs.h"
#include "platform/db/database.h"
#include "faults/kill_points.h"
#include "platform/sys/text.h"
#include "settlement/settlement_fixture.h"
#include "shell/backup_fixture.h"
#include "shell/clean_data_window.h"
#include "shell/startup.h"
#include "stats/statistics_window.h"
#include "support/temp_data_dir.h"
#include "table_check.h"

namespace {

bool IsWorkTable(const std::string& name) {
    for (const std::string& work : WorkTableFiles())
        if (SameText(work, name)) return true;
    return false;
}

// Statements on a table file outside the program (the unix layer: nothing of it is counted).
void Execute(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix");
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// As the program's first opening sees the file: a journal left beside it is rolled back first.
std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    sqlite3_stmt* check = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK &&
        (AddGbkCollation(db), sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr)) == SQLITE_OK) {
        result.clear();
        while (sqlite3_step(check) == SQLITE_ROW)
            result += reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) + std::string("\n");
        if (!result.empty()) result.pop_back();
    } else {
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    sqlite3_close(db);
    return result;
}

std::string Rows(const fs::path& file) {
    std::string text;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, "unix") != SQLITE_OK ||
        !RowsAsText(db, file.stem().string(), text))
        text = "<no table>";
    sqlite3_close(db);
    return text;
}

// The rows of the table files of the folder, durable or work tables, by file name in lower case (a restore
// keeps the name on disk, the archive's spelling may differ).
std::string Tables(const fs::path& folder, bool work) {
    std::map<std::string, std::string> tables;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && FindTableDef(name) && IsWorkTable(name) == work)
            tables[LowerCase(name)] = Rows(entry.path());
    }
    std::string text;
    for (const auto& [name, rows] : tables)
        text += "== " + name + "\n" + rows;
    return text;
}

std::string Books(const fs::path& folder) {
    return Tables(folder, false);
}

// What a child reports: named texts, each name and text ended by a NUL.
using Report = std::map<std::string, std::string>;

void Say(int fd, const std::string& name, const std::string& text) {
    const std::string record = name + '\0' + text + '\0';
    for (size_t done = 0; done < record.size();) {
        const ssize_t n = write(fd, record.data() + done, record.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

struct Ended {
    bool killed = false; // by SIGKILL
    Report report;
};

// Runs `body` in a child process that reports through the descriptor it is given.
Ended InChild(const std::function<void(int)>& body) {
    int channel[2];
    if (pipe(channel) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        try {
            body(channel[1]);
        } catch (const std::exception& error) {
            Say(channel[1], "error", error.what());
        }
        _exit(0);
    }
    close(channel[1]);
    std::string received;
    char buffer[65536];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Ended ended;
    ended.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    for (size_t at = 0; at < received.size();) {
        const size_t nameEnd = received.find('\0', at), textEnd = received.find('\0', nameEnd + 1);
        if (textEnd == std::string::npos) break;
        ended.report[received.substr(at, nameEnd - at)] = received.substr(nameEnd + 1, textEnd - nameEnd - 1);
        at = textEnd + 1;
    }
    return ended;
}

// A fixture made usable outside a test: Prepare() lays out the folder and leaves the windows where the
// user stands before the command.
template <class Fixture>
class Command : public Fixture {
public:
    void TestBody() override {}
    void Prepare() { this->SetUp(); }
    std::string Where() const { return Fixture::Folder().string(); }
};

// 数据恢复 of an archive holding other books: a contract less, a line more, the payments changed.
class RestoreRun : public Command<BackupTest> {
public:
    static constexpr const char* kUndone = "上次数据恢复没有完成，数据已还原为恢复前的状态，请重新进行数据恢复！";
    void PrepareFolder() override {
        BackupTest::PrepareFolder();
        AddRow("taget.db", {{"M1", "2024-03-01"}, {"M3", 100}, {"M4", "押金"}, {"M7", "HT-001"}});
        const fs::path archived = Folder() / "archived";
        fs::create_directories(archived);
        unpacked = {{"wetcn.db", "marker"}};
        const std::pair<const char*, const char*> changes[] = {
            {"tavo3.DB", "DELETE FROM tavo3 WHERE M1 = 'HT-002'"},
            {"tavo21.DB", "INSERT INTO tavo21 (M1, M2, M10, M8, M18, M17) "
                          "VALUES ('G1', '钢管', 'HT-001', '2024-03-06', 1, 10)"},
            {"taget.db", "UPDATE taget SET M3 = 250"},
        };
        for (const auto& [file, change] : changes) {
            fs::copy_file(Folder() / file, archived / file);
            Execute(archived / file, change);
            unpacked[file] = Read(archived / file);
        }
        fs::remove_all(archived);
        fs::create_directories(Folder() / "备份");
        WriteFile("备份/tavo.de", "archive");
    }
    void Act() {
        Run(false, Data("备份/tavo.de"));
        Advance(3000);
    }
};

// 清理数据 with the edit password: the business tables refilled from the templates.
class CleanRun : public Command<BackupTest> {
public:
    static constexpr const char* kUndone = "上次数据清理没有完成，数据已还原为清理前的状态，请重新进行数据清理！";
    void PrepareFolder() override {
        BackupTest::PrepareFolder();
        AddRow("tavo21.DB", {{"M10", "HT-001"}, {"M1", "G1"}, {"M8", "2024-03-06"}, {"M18", 1}, {"M17", 10}});
        AddRow("taget.db", {{"M1", "2024-03-01"}, {"M3", 100}, {"M4", "押金"}, {"M7", "HT-001"}});
    }
    void Act() {
        OpenRegister();
        UserInput::Click(Form23->Button7);
        UserInput::Type(Form33->Edit1, "Ab1");
        UserInput::Click(Form33->Button1);
    }
};

// 结算 of C1 over March and April; the bill is its footer, its statement and the books.
class SettleRun : public Command<SettlementFixture> {
public:
    static constexpr const char* kUndone = "";
    // Laid out as the fixture does, or as copies of the table files of a folder already used.
    explicit SettleRun(std::string from = "") : from_(std::move(from)) {}
    void PrepareFolder() override {
        if (from_.empty()) {
            SettlementFixture::PrepareFolder();
            return;
        }
        for (const auto& entry : fs::directory_iterator(from_))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), Folder() / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
    }
    void Act() { SettlementFixture::Settle(EncodeDate(2024, 3, 1), EncodeDate(2024, 4, 30)); }
    std::string Bill() const {
        return Form11->Edit4->Text() + "|" + Form11->Label5->Caption() + "|" + Form11->Label8->Caption() + "|" +
               Form11->Label10->Caption() + "\n" + Tables(Folder(), true) + Books(Folder());
    }

private:
    std::string from_;
};

// 开始统计 from the earliest date over two ticked contracts: their rows of the register and their lines.
class PassRun : public Command<RegisterTest> {
public:
    static constexpr const char* kUndone = "";
    void PrepareFolder() override {
        RegisterTest::PrepareFolder();
        for (const char* contract : {"HT-001", "HT-002"}) {
            AddRow("tavo21.DB", {{"M1", "G1"}, {"M2", "钢管"}, {"M6", 0.1}, {"M8", "2024-03-10"},
                                 {"M10", contract}, {"M18", 1}, {"M17", 100}});
            AddRow("tavo21.DB", {{"M1", "G1"}, {"M2", "钢管"}, {"M6", 0.1}, {"M8", "2024-04-10"},
                                 {"M10", contract}, {"M18", -1}, {"M5", 40}});
            AddRow("taget.db", {{"M1", "2024-03-10"}, {"M3", 500}, {"M4", "押金"}, {"M7", contract}});
        }
    }
    void SetUp() override {
        RegisterTest::SetUp();
        Form27->CheckBox1->SetChecked(true);
        UserInput::Click(Form2->SpeedButton10);
        TQuery tick;
        tick.SetSQL("update tavo3 set m0='√' where m1 in ('HT-001', 'HT-002')");
        tick.ExecSQL();
    }
    void Act() { UserInput::Click(Form27->BitBtn5); }
};

// Steps 1..n when they are at most 60, else the first and last five and about thirty evenly between.
std::vector<long> Spread(long steps) {
    std::vector<long> ks;
    for (long k = 1; k <= steps; ++k)
        if (steps <= 60 || k <= 5 || k > steps - 5 || (k - 5) % ((steps - 10) / 30 + 1) == 0) ks.push_back(k);
    return ks;
}

// Starts the system on the folder as a user does; reports the boxes it showed.
Report StartOn(const std::string& folder) {
    const TempDataDir locks;
    return InChild([&](int out) {
               setenv("XDG_RUNTIME_DIR", locks.Path().c_str(), 1);
               SetCurrentDir(folder);
               HeadlessBackend backend;
               RecordedProcesses processes;
               SetBackend(&backend);
               SetProcessService(&processes);
               std::string tavo = "tavo", h = "-h";
               char* argv[] = {tavo.data(), h.data()};
               RunApplication(2, argv);
               std::string boxes;
               for (const MessageBoxRequest& box : backend.Boxes())
                   boxes += box.text + "\n";
               Say(out, "boxes", boxes);
           })
        .report;
}

// The command in a child; killed before its k-th step (0: never). Reports the folder, the books before
// the command and, when it ends, its count of steps and the bill.
template <class C>
Ended Give(long k) {
    return InChild([k](int out) {
        ArmKillPoints(0); // counts from the first table opened on
        C command;
        command.Prepare();
        Say(out, "folder", command.Where());
        Say(out, "before", Books(command.Where()));
        ArmKillPoints(k);
        command.Act();
        Say(out, "steps", std::to_string(KillPointsPassed()));
        if constexpr (std::is_same_v<C, SettleRun>) Say(out, "bill", command.Bill());
    });
}

// The bill of a settle on a copy of the folder, after the start.
std::string SettleAgain(const std::string& folder) {
    const Report report = InChild([&](int out) {
                              SettleRun command(folder);
                              command.Prepare();
                              command.Act();
                              Say(out, "bill", command.Bill());
                              Say(out, "folder", command.Where());
                          }).report;
    std::error_code ec;
    if (report.count("folder")) fs::remove_all(report.at("folder"), ec);
    return report.count("bill") ? report.at("bill") : report.count("error") ? report.at("error") : "";
}

// What happens to the folder between the kill and the system's next start: nothing; the folder renamed;
// a plain SQLite program (a shell, a database browser, a backup script) whose current folder is the
// parent opens each table that has a journal beside it; the repair tool checks and repairs the folder.
enum class StartFolder { Same, Renamed, PlainProgramFirst, RepairToolFirst };

// Reads each journaled table of the folder as a program without the program's file layer does.
void OpenJournaledTablesFromParent(const fs::path& folder) {
    InChild([&](int) {
        SetCurrentDir(folder.parent_path().string());
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (!name.ends_with("-journal")) continue;
            const fs::path table = folder.filename() / name.substr(0, name.size() - std::string("-journal").size());
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(table.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK)
                sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    });
}

// The repair tool over the folder, started there as the program starts it; reports what it left.
std::string RepairFolder(const fs::path& folder) {
    const Report report = InChild([&](int out) {
                              SetCurrentDir(folder.string());
                              std::string left;
                              for (const std::string& path : TableFilesIn(folder.string())) {
                                  const FileReport repaired = RepairTableFile(path);
                                  if (repaired.state != FileState::Good && fs::exists(path + "-journal"))
                                      left += ReportText(repaired) + " (a journal is left beside it)\n";
                              }
                              Say(out, "left", left);
                          }).report;
    return report.count("left") ? report.at("left") : "the repair tool ended early";
}

template <class C>
void KillThroughout(StartFolder where = StartFolder::Same) {
    ArmKillPoints(0); // every process of the test on the counting layer, which spares the disk syncs
    const Ended whole = Give<C>(0);
    ASSERT_FALSE(whole.killed);
    ASSERT_EQ(whole.report.count("error"), 0u) << whole.report.at("error");
    ASSERT_EQ(whole.report.count("steps"), 1u);
    const std::string before = whole.report.at("before"), after = Books(whole.report.at("folder"));
    const std::string bill = whole.report.count("bill") ? whole.report.at("bill") : "";
    fs::remove_all(whole.report.at("folder"));
    ASSERT_NE(before, after) << "the command changes the books";
    const long steps = std::stol(whole.report.at("steps"));
    ASSERT_GT(steps, 0);
    std::cout << "steps " << steps << '\n';

    int undone = 0, finished = 0;
    // TAVO_KILL_AT=k runs that kill alone (to look into one)
    const char* only = std::getenv("TAVO_KILL_AT");
    for (const long k : only ? std::vector<long>{std::atol(only)} : Spread(steps)) {
        SCOPED_TRACE("killed before step " + std::to_string(k) + " of " + std::to_string(steps));
        const Ended killed = Give<C>(k);
        ASSERT_TRUE(killed.killed) << (killed.report.count("error") ? killed.report.at("error") : "not killed");
        fs::path folder = killed.report.at("folder");
        EXPECT_EQ(killed.report.at("before"), before);
        const bool marked = fs::exists(folder / "_switch.mark");
        if (where == StartFolder::Renamed) { // as a folder copied to another disk after a power cut
            const fs::path moved = folder.string() + "-moved";
            fs::rename(folder, moved);
            folder = moved;
        } else if (where == StartFolder::PlainProgramFirst) {
            OpenJournaledTablesFromParent(folder);
        } else if (where == StartFolder::RepairToolFirst) {
            EXPECT_EQ(RepairFolder(folder), "");
        }

        const Report started = StartOn(folder.string());

        EXPECT_EQ(started.at("boxes"), marked ? C::kUndone + std::string("\n") : "");
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.rfind("_s", 0), std::string::npos) << name << " is left after the start";
            EXPECT_EQ(name.find("-mj"), std::string::npos) << name << " is left after the start";
            if (entry.is_regular_file() && FindTableDef(name)) {
                EXPECT_EQ(IntegrityCheck(entry.path()), "ok") << name;
            }
        }
        const std::string books = Books(folder);
        if (marked) {
            EXPECT_EQ(books, before) << "an unfinished switch is put back";
        } else {
            EXPECT_TRUE(books == before || books == after) << books;
        }
        undone += marked;
        finished += books == after;
        if constexpr (std::is_same_v<C, SettleRun>) {
            EXPECT_EQ(SettleAgain(folder.string()), bill) << "a settle after the start";
        }
        fs::remove_all(folder);
    }
    std::cout << "put back at the start " << undone << ", whole after " << finished << '\n';
}

TEST(KillPoints, Restore) {
    KillThroughout<RestoreRun>();
}

TEST(KillPoints, CleanData) {
    KillThroughout<CleanRun>();
}

TEST(KillPoints, Settle) {
    KillThroughout<SettleRun>();
}

TEST(KillPoints, StatisticsPass) {
    KillThroughout<PassRun>();
}

// The pass's joint commit (the register and the movement lines) cut anywhere, then the folder renamed:
// its journals still find their super-journal, so both tables are rolled back or neither is.
TEST(KillPoints, StatisticsPassThenFolderRenamed) {
    KillThroughout<PassRun>(StartFolder::Renamed);
}

// The cut commit's journals name their super-journal so that any program finds it: a plain SQLite program
// that opens the tables first rolls each back whole, as the system's own start does.
TEST(KillPoints, StatisticsPassThenPlainProgram) {
    KillThroughout<PassRun>(StartFolder::PlainProgramFirst);
}

TEST(KillPoints, SettleThenPlainProgram) {
    KillThroughout<SettleRun>(StartFolder::PlainProgramFirst);
}

// The repair tool before the start rolls a cut commit back as the start would, or leaves it to the start,
// and never puts a rebuilt file beside a journal.
TEST(KillPoints, StatisticsPassThenRepairTool) {
    KillThroughout<PassRun>(StartFolder::RepairToolFirst);
}

TEST(KillPoints, SettleThenRepairTool) {
    KillThroughout<SettleRun>(StartFolder::RepairToolFirst);
}

} // namespace
