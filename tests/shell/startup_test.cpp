// Start-up: the single-instance rule across two processes, the last handler's reading of a failure, and
// a damaged table found while the windows are created.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

#include "data/ship_tables.h"
#include "data/table_defs.h"
#include "data/table_file_check.h"
#include "platform/db/db_error.h"
#include "platform/sys/file_switch.h"
#include "platform/sys/files.h"
#include "platform/sys/process.h"
#include "platform/sys/single_instance.h"
#include "platform/vcl/application.h"
#include "platform/vcl/headless_backend.h"
#include "platform/vcl/printer_error.h"
#include "shell/startup.h"
#include "support/damaged_table_file.h"
#include "support/read_only_folder.h"
#include "support/temp_data_dir.h"
#include "support/whole_table_file.h"

namespace fs = std::filesystem;

namespace {

class RecordingProcesses : public ProcessService {
public:
    struct Start {
        std::string path;
        bool shown;
        size_t boxesBefore;
        std::string directory; // the current directory it starts in
    };
    explicit RecordingProcesses(const HeadlessBackend& backend) : backend_(backend) {}
    bool startProgram(const std::string& path, const std::vector<std::string>& args, bool shown) override {
        EXPECT_TRUE(args.empty());
        starts.push_back({path, shown, backend_.Boxes().size(), GetCurrentDir() + "/"});
        return true;
    }
    bool openDocument(const std::string&) override { return true; }
    int startWatched(const std::string&, const std::vector<std::string>&, const std::string&) override { return 0; }
    std::optional<int> exitStatus(int) override { return -1; }
    std::vector<Start> starts;

private:
    const HeadlessBackend& backend_;
};

// A program folder with the shipped tables as the current directory, a private lock folder, the headless
// backend and a recording process service; RunApplication makes its own application object.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousDirectory_ = GetCurrentDir();
        MakeShippedTables(folder_.Path());
        SetCurrentDir(folder_.Path());
        const char* runtime = getenv("XDG_RUNTIME_DIR");
        if (runtime) previousRuntime_ = runtime;
        setenv("XDG_RUNTIME_DIR", locks_.Path().c_str(), 1);
        SetBackend(&backend);
        SetProcessService(&processes);
    }
    void TearDown() override {
        SetProcessService(nullptr);
        SetBackend(nullptr);
        SetCurrentDir(previousDirectory_);
        if (previousRuntime_.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", previousRuntime_.c_str(), 1);
    }

    int Run(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        return RunApplication(static_cast<int>(argv.size()), argv.data());
    }

    HeadlessBackend backend;
    RecordingProcesses processes{backend};
    TempDataDir folder_, locks_;

private:
    std::string previousDirectory_, previousRuntime_;
};

// A second process that holds the instance lock until the pipe to it closes.
class OtherInstance {
public:
    OtherInstance() {
        int ready[2], hold[2];
        if (pipe(ready) != 0 || pipe(hold) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(hold[1]);
            bool exists = false;
            char ok = CreateNamedLock("RunOnlyOneInstance", exists) && !exists ? 1 : 0;
            (void)!write(ready[1], &ok, 1);
            char c;
            while (read(hold[0], &c, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(hold[0]);
        holdFd_ = hold[1];
        char ok = 0;
        if (read(ready[0], &ok, 1) != 1 || !ok) throw std::runtime_error("the other instance did not start");
        close(ready[0]);
    }
    ~OtherInstance() {
        close(holdFd_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_ = -1;
    int holdFd_ = -1;
};

TEST_F(StartupTest, SecondStartWithoutArgumentIsRefusedAndAnyArgumentLetsItStart) {
    OtherInstance first;

    EXPECT_EQ(Run({"tavo"}), 0);
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].text, "软件已经启动，不能重复打开！");
    EXPECT_EQ(backend.Boxes()[0].caption, "岚石建筑租赁核算管理系统");
    EXPECT_EQ(backend.Boxes()[0].flags & MB_BUTTONMASK, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(backend.Paints(), 0) << "no window may be created";

    EXPECT_EQ(Run({"tavo", "-h"}), 0);
    EXPECT_EQ(Run({"tavo", "anything"}), 0);
    EXPECT_EQ(backend.Boxes().size(), 1u);
    EXPECT_GT(backend.Paints(), 0) << "the splash is shown";
}

TEST_F(StartupTest, FirstStartRunsWithoutMessage) {
    EXPECT_EQ(Run({"tavo"}), 0);
    EXPECT_TRUE(backend.Boxes().empty());
    EXPECT_GT(backend.Paints(), 0);
}

// A folder that cannot be written is said once, and the start goes on so that the books can be viewed.
TEST_F(StartupTest, ReadOnlyFolderIsSaidOnceAndTheStartGoesOn) {
    const struct {
        bool readOnly;
        std::vector<std::string> boxes;
    } cases[] = {
        {true, {"程序文件夹不能写入，本次只能查看数据，修改都不能保存！"}},
        {false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.readOnly);
        std::optional<ReadOnlyFolders> readOnly;
        if (c.readOnly) readOnly.emplace();
        const size_t before = backend.Boxes().size();
        const int paints = backend.Paints();

        EXPECT_EQ(Run({"tavo", "-h"}), 0);

        std::vector<std::string> boxes;
        for (size_t i = before; i < backend.Boxes().size(); ++i)
            boxes.push_back(backend.Boxes()[i].text);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_GT(backend.Paints(), paints) << "the windows are shown";
    }
}

// Files not the program's under every name of its private commit file: the start names them once and
// goes on.
TEST_F(StartupTest, ForeignCommitFilesAreNamedOnceAndTheStartGoesOn) {
    std::string names;
    for (int n = 0; n < 10; ++n) {
        const std::string name = n ? "_commit" + std::to_string(n) + ".db" : "_commit.db";
        std::ofstream(folder_.File(name)) << "someone else's";
        names += (n ? "、" : "") + name;
    }
    const int paints = backend.Paints();

    EXPECT_EQ(Run({"tavo", "-h"}), 0);

    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].text, "程序文件夹中的文件 " + names +
                                           " 都不是本程序的文件，同时修改几个数据表时不能保证一起保存。"
                                           "请把这些文件移走后重新启动程序！");
    EXPECT_GT(backend.Paints(), paints) << "the windows are shown";
}

// A program folder whose path is too long for the engine to name its files: a message, and no start.
TEST_F(StartupTest, LongFolderPathIsSaidInChinese) {
    fs::path deep = folder_.Path();
    while (deep.string().size() <= 600)
        deep /= std::string(100, 'd');
    fs::create_directories(deep);
    SetCurrentDir(deep.string());

    EXPECT_EQ(Run({"tavo", "-h"}), 0);

    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].text, "程序文件夹的路径太长，数据文件无法打开，请把程序移到路径不超过 480 "
                                       "个字节的文件夹后重新启动程序！");
    EXPECT_EQ(backend.Paints(), 0);
}

// A restore or clean data killed after its first file went aside: the next start puts the books back
// before any table opens and says so. When a file cannot be put back (a folder in its place, a folder that
// cannot be written), the start says so and ends, keeping the mark and the kept books for the next start.
TEST_F(StartupTest, UnfinishedSwitchIsUndoneAndReported) {
    enum class Obstacle { None, FolderInThePlace, ReadOnlyFolder };
    const struct {
        const char* what;
        Obstacle obstacle;
        const char* message;
        const char* nextStart = ""; // the message of the start after the obstacle is gone
    } cases[] = {
        {"restore", Obstacle::None, "上次数据恢复没有完成，数据已还原为恢复前的状态，请重新进行数据恢复！"},
        {"clean", Obstacle::None, "上次数据清理没有完成，数据已还原为清理前的状态，请重新进行数据清理！"},
        {"restore", Obstacle::FolderInThePlace,
         "上次数据恢复没有完成，恢复前的数据未能放回，请确认程序文件夹可以写入后重新启动程序！",
         "上次数据恢复没有完成，数据已还原为恢复前的状态，请重新进行数据恢复！"},
        {"clean", Obstacle::ReadOnlyFolder,
         "上次数据清理没有完成，清理前的数据未能放回，请确认程序文件夹可以写入后重新启动程序！",
         "上次数据清理没有完成，数据已还原为清理前的状态，请重新进行数据清理！"},
    };
    const fs::path folder = folder_.Path();
    const std::string contracts = FindFileNoCase(folder_.Path(), "tavo3.DB");
    std::ifstream in(contracts, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string staging = MakeStagingFolder(folder_.Path());
        std::ofstream(staging + "tavo3.DB") << "not yet checked";
        if (fork() == 0) {
            static int stepsLeft = 4; // the mark's three steps and the move of the old file aside
            SetFileStepHook([] {
                if (stepsLeft-- == 0) kill(getpid(), SIGKILL);
            });
            SwitchFiles(folder_.Path(), {{ExtractFileName(contracts), staging + "tavo3.DB"}}, c.what, staging);
            _exit(0);
        }
        int status = 0;
        wait(&status);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_FALSE(fs::exists(contracts));
        if (c.obstacle == Obstacle::FolderInThePlace) fs::create_directories(contracts + "/inside");
        std::optional<ReadOnlyFolders> readOnly;
        if (c.obstacle == Obstacle::ReadOnlyFolder) readOnly.emplace();
        const size_t boxes = backend.Boxes().size();
        const int paints = backend.Paints();

        EXPECT_EQ(Run({"tavo", "-h"}), 0);

        ASSERT_EQ(backend.Boxes().size(), boxes + 1);
        EXPECT_EQ(backend.Boxes()[boxes].text, c.message);
        if (c.obstacle != Obstacle::None) {
            EXPECT_EQ(backend.Paints(), paints) << "no window is made over half-switched books";
            EXPECT_TRUE(fs::exists(folder / "_switch.mark"));
            std::ifstream kept(folder / "_switch.keep" / ExtractFileName(contracts), std::ios::binary);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), before);
            // The next start, with nothing in the way, puts the books back.
            fs::remove_all(contracts);
            readOnly.reset();
            EXPECT_EQ(Run({"tavo", "-h"}), 0);
            ASSERT_EQ(backend.Boxes().size(), boxes + 2);
            EXPECT_EQ(backend.Boxes()[boxes + 1].text, c.nextStart);
        }
        std::ifstream now(contracts, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(now)), {}), before);
        EXPECT_FALSE(fs::exists(staging));
        EXPECT_FALSE(fs::exists(folder / "_switch.mark"));
        EXPECT_FALSE(fs::exists(folder / "_switch.keep"));
        EXPECT_GT(backend.Paints(), paints) << "the start goes on";
    }
}

// A damaged work table, one holding another table or a folder in its place is made anew, empty, without a
// word: its rows are computed again when needed.
TEST_F(StartupTest, DamagedWorkTableIsMadeAnewSilently) {
    const std::string statement = FindFileNoCase(folder_.Path(), "tavo2t.DB");
    for (const Damage damage : {Damage::NotATableFile, Damage::OtherTable, Damage::Folder}) {
        SCOPED_TRACE(static_cast<int>(damage));
        DamageTableFile(statement, damage);
        const size_t boxes = backend.Boxes().size();

        EXPECT_EQ(Run({"tavo", "-h"}), 0);

        EXPECT_EQ(backend.Boxes().size(), boxes);
        EXPECT_TRUE(PassesIntegrityCheck(statement));
        EXPECT_TRUE(IsWholeTableFile(statement, StatementTableDef()));
    }
}

class DamagedTableAtStartup : public StartupTest,
                              public ::testing::WithParamInterface<std::tuple<const char*, Damage>> {};

// Any table the windows open at start is named by the file the failure carries.
TEST_P(DamagedTableAtStartup, EndsTheStartNamingTheTableAndStartsTheRepairTool) {
    const std::string table = std::get<0>(GetParam());
    DamageTableFile(FindFileNoCase(folder_.Path(), table), std::get<1>(GetParam()));

    EXPECT_EQ(Run({"tavo", "-h"}), 0);

    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].text,
              "数据库遭到破坏，请使用下面的修复工具，打开" + table + "文件进行修复！");
    EXPECT_EQ(backend.Boxes()[0].kind, BoxKind::ShowMessage);
    ASSERT_EQ(processes.starts.size(), 1u);
    EXPECT_EQ(processes.starts[0].path, ProgramFolder() + "dtutil32");
    EXPECT_TRUE(processes.starts[0].shown);
    EXPECT_EQ(processes.starts[0].directory, ProgramFolder()) << "the tool works in the program folder";
    EXPECT_EQ(processes.starts[0].boxesBefore, 1u) << "the repair tool starts after the message";
}

INSTANTIATE_TEST_SUITE_P(Tables, DamagedTableAtStartup,
                         ::testing::Combine(::testing::Values("tavo21.DB", "pric.db", "tqx.db"),
                                            ::testing::Values(Damage::NotATableFile, Damage::GarbledPages)));

// A missing table ends the start with the data layer's message, and no repair tool.
TEST_F(StartupTest, MissingTableIsNamedWithoutTheRepairTool) {
    fs::remove(FindFileNoCase(folder_.Path(), "pric.db"));

    EXPECT_EQ(Run({"tavo", "-h"}), 0);

    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].text, "数据表“pric.db”不存在，请检查程序文件夹！");
    EXPECT_EQ(backend.Boxes()[0].kind, BoxKind::Exception);
    EXPECT_TRUE(processes.starts.empty());
}

// The handler goes by the failure's kind; what a message says in English no longer counts.
TEST(ClassifyFailureTest, ReadsTheKind) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        StartupFailure::Kind kind;
        std::string table;
    };
    const Case cases[] = {
        {"damaged", [] { TableDamaged("data/tavo21.DB"); }, StartupFailure::DamagedTable, "tavo21.DB"},
        {"damaged, lower case", [] { TableDamaged("pric.db"); }, StartupFailure::DamagedTable, "pric.db"},
        {"missing", [] { TableMissing("tqx.db"); }, StartupFailure::Other, ""},
        {"rebuilt",
         [] { throw EDatabaseError("临时数据表“kc.DB”已重建，请重新操作！", DbFailure::Rebuilt, "kc.DB"); },
         StartupFailure::Other, ""},
        {"disk full", [] { throw EDatabaseError("磁盘已满", DbFailure::DiskFull, "tavo3.DB"); },
         StartupFailure::Other, ""},
        {"English damage text", [] { DatabaseError("Corrupt table/index header. File: tavo21.DB"); },
         StartupFailure::Other, ""},
        {"English printer text", [] { throw Exception("Printer selected is not valid"); },
         StartupFailure::Other, ""},
        {"printer", [] { throw EPrinter("打印失败，请检查打印机后重新打印！"); }, StartupFailure::Printer,
         ""},
        {"other", [] { throw std::runtime_error(""); }, StartupFailure::Other, ""},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << c.what << ": nothing raised";
        } catch (const std::exception& error) {
            const StartupFailure f = ClassifyFailure(error);
            EXPECT_EQ(f.kind, c.kind) << c.what;
            EXPECT_EQ(f.table, c.table) << c.what;
        }
    }
}

class ReportFailureTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        application_ = std::make_unique<TApplication>();
        application_->Title = "岚石建筑租赁核算管理系统";
    }
    void TearDown() override {
        application_.reset();
        StartupTest::TearDown();
    }
    std::unique_ptr<TApplication> application_;
};

TEST_F(ReportFailureTest, DamagedTableNamesItsFileAndStartsTheRepairTool) {
    try {
        TableDamaged("kc.DB");
    } catch (const EDatabaseError& error) {
        ReportStartupFailure(error);
    }
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].text, "数据库遭到破坏，请使用下面的修复工具，打开kc.DB文件进行修复！");
    EXPECT_EQ(processes.starts.size(), 1u);
}

TEST_F(ReportFailureTest, PrinterAndOtherFailures) {
    ReportStartupFailure(Exception("Printer selected is not valid"));
    ReportStartupFailure(Exception("Table is busy"));
    ReportStartupFailure(EPrinter("打印失败，请检查打印机后重新打印！"));
    ASSERT_EQ(backend.Boxes().size(), 3u);
    EXPECT_EQ(backend.Boxes()[0].kind, BoxKind::Exception) << "an English text is no printer failure";
    EXPECT_EQ(backend.Boxes()[0].text, "Printer selected is not valid.");
    EXPECT_EQ(backend.Boxes()[1].kind, BoxKind::Exception);
    EXPECT_EQ(backend.Boxes()[1].text, "Table is busy.");
    EXPECT_EQ(backend.Boxes()[2].text, "未正确安装打印机驱动，请安装后重新运行程序！") << "known by its kind";
    EXPECT_EQ(backend.Boxes()[2].kind, BoxKind::ShowMessage);
    EXPECT_TRUE(processes.starts.empty());
}

} // namespace
