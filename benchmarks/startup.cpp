// The program's start as a user waits for it: each run creates the Qt application (offscreen) and the
// backend and runs the program through main's own function (RunProgram), once in a folder with 10,000,
// 100,000 or 1,000,000 movement lines (the argument) and 100,000 contracts and once in the shipped empty
// folder, the two alternating pair by pair. A run ends once the login window shows. Times: to the message
// loop (splash shown, every window created, every active table open) and to the login (adds the splash
// timer's fixed 1.4 s). Counters: the median of the pairs' ratios (large ÷ empty) with its range, and the
// resident memory at the login.
//
// StartupMemory runs the large folder once: run it alone (--benchmark_filter=StartupMemory) for the
// memory of a fresh process. The folders are filled in a child process, so this one's heap is untouched.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "contracts/contract_register_window.h"
#include "data/ship_tables.h"
#include "platform/db/database.h"
#include "platform/sys/files.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/permission_window.h"
#include "shell/splash_window.h"

#include "large_books.h"
#include "measure.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The shipped folder, and the large one; made by a child process so that this one's heap stays fresh.
class Folders {
public:
    explicit Folders(long long lines)
        : root_(fs::temp_directory_path() / ("tavo-bench-startup-" + std::to_string(getpid()))) {
        MakeInChild([&] {
            MakeShippedTables(Empty());
            MakeShippedTables(Large());
            FillLarge(Large(), lines);
        });
    }
    ~Folders() { fs::remove_all(root_); }
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;
    std::string Empty() const { return (root_ / "empty").string(); }
    std::string Large() const { return (root_ / "large").string(); }

private:
    fs::path root_;
};

struct Run {
    double toLoop = 0, toLogin = 0; // seconds
    double residentMB = 0;          // at the login
    double windowsMB = 0;           // after 合同管理 and 详细信息, when asked
};

bool openContractWindows = false; // at the login, open the contract windows before ending the run

Run* current = nullptr;
Clock::time_point started;

// Called as each Qt application is made: notes when its message loop first runs and ends the run once
// the splash has handed over to the login window.
void WatchStart() {
    if (!current) return;
    // Events are handled while windows are made too; the loop is there once the last window made exists.
    static const std::function<void()> loopReached = [] {
        if (!current) return;
        if (!Form53) {
            QTimer::singleShot(0, loopReached);
            return;
        }
        current->toLoop = SecondsSince(started);
    };
    QTimer::singleShot(0, loopReached);
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [] {
        if (!Form51 || !Form51->Visible() || Form51->Width() == 0 || (Form34 && Form34->Visible())) return;
        current->toLogin = SecondsSince(started);
        current->residentMB = ResidentMB();
        if (openContractWindows) {
            Form2->SpeedButton9->Click(); // 合同管理
            QCoreApplication::processEvents();
            Form23->Button1->Click(); // 合同修改: 详细信息 on the listed contract
            QCoreApplication::processEvents();
            current->windowsMB = ResidentMB();
        }
        Application->Terminate();
    });
    poll->start(2);
}

Run RunIn(const std::string& folder) {
    Run run;
    current = &run;
    const std::string previous = fs::current_path().string();
    SetCurrentDir(folder);
    char name[] = "tavo", argument[] = "bench"; // an argument lets a second instance start
    char* argv[] = {name, argument, nullptr};
    int argc = 2;
    started = Clock::now();
    RunProgram(argc, argv);
    SetCurrentDir(previous);
    TDatabase::ForDirectory(folder).DetachAll(); // the next run starts with nothing cached, as a new process
    current = nullptr;
    return run;
}

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SetProgramFolder(TAVO_PROGRAM_FOLDER);
    qAddPreRoutine(WatchStart);
}

void StartupToLogin(benchmark::State& state) {
    Prepare();
    Folders folders(state.range(0));
    std::vector<double> loopRatios, loginRatios, emptyLoop, emptyLogin, largeLogin;
    double resident = 0;
    bool largeFirst = false;
    for (auto _ : state) {
        Run large, empty;
        if ((largeFirst = !largeFirst)) {
            large = RunIn(folders.Large());
            empty = RunIn(folders.Empty());
        } else {
            empty = RunIn(folders.Empty());
            large = RunIn(folders.Large());
        }
        state.SetIterationTime(large.toLoop);
        loopRatios.push_back(large.toLoop / empty.toLoop);
        loginRatios.push_back(large.toLogin / empty.toLogin);
        emptyLoop.push_back(empty.toLoop * 1000);
        emptyLogin.push_back(empty.toLogin * 1000);
        largeLogin.push_back(large.toLogin * 1000);
        resident = std::max(resident, large.residentMB);
    }
    state.counters["ratio"] = Median(loopRatios);
    state.counters["ratio_min"] = *std::min_element(loopRatios.begin(), loopRatios.end());
    state.counters["ratio_max"] = *std::max_element(loopRatios.begin(), loopRatios.end());
    state.counters["empty_ms"] = Median(emptyLoop);
    state.counters["login_ms"] = Median(largeLogin);
    state.counters["empty_login_ms"] = Median(emptyLogin);
    state.counters["login_ratio"] = Median(loginRatios);
    state.counters["rss_MB"] = resident;
}
BENCHMARK(StartupToLogin)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void StartupMemory(benchmark::State& state) {
    Prepare();
    Folders folders(state.range(0));
    for (auto _ : state) {
        const Run large = RunIn(folders.Large());
        state.SetIterationTime(large.toLoop);
        state.counters["login_ms"] = large.toLogin * 1000;
        state.counters["rss_MB"] = large.residentMB;
    }
}
BENCHMARK(StartupMemory)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The resident memory of a fresh process after the login, then after 合同管理 and 详细信息 are opened in
// the Qt program: run it alone (--benchmark_filter=ContractWindowsMemory).
void ContractWindowsMemory(benchmark::State& state) {
    Prepare();
    Folders folders(state.range(0));
    openContractWindows = true;
    for (auto _ : state) {
        const Run large = RunIn(folders.Large());
        state.SetIterationTime(large.toLoop);
        state.counters["login_rss_MB"] = large.residentMB;
        state.counters["windows_rss_MB"] = large.windowsMB;
    }
    openContractWindows = false;
}
BENCHMARK(ContractWindowsMemory)->Arg(100000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
