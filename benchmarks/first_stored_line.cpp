// The clerk's first stored line at a large depot: each run starts the program (Qt offscreen, through
// main's own function) in a folder of 100,000 contracts and the given number of movement lines, logs in,
// waits as a clerk does before the first command (1 s), opens 退租单 on the last contract, presses 添加,
// types a code into the real grid and presses Tab. Timed: from the Tab until the line is in tavo21.DB, as
// another connection reads the file; the program's processor time over the same span. Counters: medians of
// the runs, wall then processor time, and those of the second line stored the same way.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "contracts/document_window.h"
#include "data/ship_tables.h"
#include "platform/db/database.h"
#include "platform/sys/files.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/user_input.h"
#include "platform/vcl/vcl.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"

#include "large_books.h"
#include "measure.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kClerkPauseMs = 1000;
const char* const kPassword = "bench";
const char* const kCode = "G39"; // on the last contract's rent-out lines

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The books, filled by a child process so that this one's heap stays fresh; the administrator's
// password stored as typed, as an installation's first one is.
class LargeFolder {
public:
    explicit LargeFolder(long long lines)
        : root_(fs::temp_directory_path() / ("tavo-bench-first-line-" + std::to_string(getpid()))) {
        MakeInChild([&] {
            MakeShippedTables(Path());
            FillLarge(Path(), lines);
            TDatabase& db = TDatabase::ForDirectory(Path());
            db.Execute("UPDATE " + db.Attach(db.FindFile("tqx.db")) + ".tqx SET pass = ?",
                       {Variant(std::string(kPassword))});
        });
    }
    ~LargeFolder() { fs::remove_all(root_); }
    LargeFolder(const LargeFolder&) = delete;
    LargeFolder& operator=(const LargeFolder&) = delete;
    std::string Path() const { return (root_ / "large").string(); }

private:
    fs::path root_;
};

// The highest row id of the movement lines, read by a connection of its own.
class LineFile {
public:
    explicit LineFile(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db_, "SELECT max(rowid) FROM tavo21", -1, &last_, nullptr);
    }
    ~LineFile() {
        sqlite3_finalize(last_);
        sqlite3_close(db_);
    }
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    long long LastRowId() {
        long long id = -1;
        if (sqlite3_step(last_) == SQLITE_ROW) id = sqlite3_column_int64(last_, 0);
        sqlite3_reset(last_);
        return id;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* last_ = nullptr;
};

struct Stored {
    double wall = -1, cpu = -1; // seconds; -1 when the line never reached the file
};

struct Run {
    std::string folder;
    Stored first, second;
    std::string failure;
};

Run* current = nullptr;

// Adds a line (添加, the code, Tab) and times it from the Tab until the file holds it.
Stored StoreLine() {
    LineFile file(current->folder + "/tavo21.DB");
    const long long before = file.LastRowId();
    UserInput::Click(Form19->SpeedButton1); // 添加
    DBGridInput::TypeText(Form19->DBGrid1, kCode);
    const auto start = Clock::now();
    const double cpu = ProcessCpuSeconds();
    DBGridInput::PressKey(Form19->DBGrid1, VK_TAB);
    while (file.LastRowId() == before && SecondsSince(start) < 10)
        QCoreApplication::processEvents();
    Stored stored;
    if (file.LastRowId() != before) stored = {SecondsSince(start), ProcessCpuSeconds() - cpu};
    return stored;
}

void Fail(const std::string& why) {
    current->failure = why;
    Application->Terminate();
}

// The clerk's steps, each once the window it needs is up.
void InReturnWindow() {
    if (!Form19 || !Form19->Visible()) return void(QTimer::singleShot(5, InReturnWindow));
    current->first = StoreLine();
    current->second = StoreLine();
    if (current->first.wall < 0 || current->second.wall < 0) return Fail("a line did not reach the file");
    QTimer::singleShot(0, [] {
        UserInput::CloseBox(Form19);
        QTimer::singleShot(0, [] { Application->Terminate(); });
    });
}

void AfterLogin() {
    if (Form51->Visible()) return Fail("the login failed");
    QTimer::singleShot(kClerkPauseMs, [] {
        QTimer::singleShot(5, InReturnWindow);
        UserInput::Click(Form2->SpeedButton3); // 退租单, shown modal
    });
}

void AtLogin() {
    if (!current) return;
    if (!Form51 || !Form51->Visible() || Form51->Width() == 0 || (Form34 && Form34->Visible()))
        return void(QTimer::singleShot(2, AtLogin));
    QTimer::singleShot(0, AfterLogin);
    UserInput::Type(Form51->MaskEdit1, kPassword);
    UserInput::PressKey(Form51->MaskEdit1, VK_RETURN);
}

void WatchStart() {
    if (current) QTimer::singleShot(0, AtLogin);
}

Run RunIn(const std::string& folder) {
    Run run;
    run.folder = folder;
    current = &run;
    const std::string previous = fs::current_path().string();
    SetCurrentDir(folder);
    char name[] = "tavo", argument[] = "bench"; // an argument lets a second instance start
    char* argv[] = {name, argument, nullptr};
    int argc = 2;
    RunProgram(argc, argv);
    SetCurrentDir(previous);
    TDatabase::ForDirectory(folder).DetachAll(); // the next run starts with nothing cached, as a new process
    current = nullptr;
    return run;
}

void FirstStoredLine(benchmark::State& state) {
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        SetProgramFolder(TAVO_PROGRAM_FOLDER);
        qAddPreRoutine(WatchStart);
    }
    LargeFolder folder(state.range(0));
    std::vector<double> wall, cpu, secondWall, secondCpu;
    for (auto _ : state) {
        const Run run = RunIn(folder.Path());
        if (!run.failure.empty()) {
            state.SkipWithError(run.failure.c_str());
            return;
        }
        state.SetIterationTime(run.first.wall);
        wall.push_back(run.first.wall * 1000);
        cpu.push_back(run.first.cpu * 1000);
        secondWall.push_back(run.second.wall * 1000);
        secondCpu.push_back(run.second.cpu * 1000);
    }
    state.counters["first_ms"] = Median(wall);
    state.counters["first_cpu_ms"] = Median(cpu);
    state.counters["second_ms"] = Median(secondWall);
    state.counters["second_cpu_ms"] = Median(secondCpu);
}
BENCHMARK(FirstStoredLine)->Arg(1000000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
