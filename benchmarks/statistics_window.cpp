// 报表统计 through the real grid: the workbench shown through the Qt peers (offscreen), its list of every
// contract (all ticked, five movement lines each, three payments, some holiday periods). 全选/取消 (one
// click, ticking and unticking in turn) and 开始统计 beside a plain SQLite program doing the same reads and
// writes on its own connection and computing the same figures with its own code (plain_statistics.h);
// each report's 横向排列 and 汇总统计 beside its 纵向排列, the result window shown.
// The sides alternate; each ends with Qt's pending events handled, the painting of the shown side. After
// the timed pairs of 开始统计 both sides run once more from blank figures, and the benchmark fails unless
// every figure each leaves in tavo3.DB and every line's rent and end date in tavo21.DB are the same.
// Counters: open_mb, the resident memory the first opening of the workbench added; first_pass_mb, what the
// first pass of the program added once done, first_pass_peak_mb the most it added while it ran (both
// measured once, before the timed pairs), first_pass_sqlite_mb the part SQLite holds after it (its page
// caches, up to 16 MB a file).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/qt/qt_backend.h"
#include "shell/main_window.h"
#include "stats/rent_breakdown_window.h"
#include "stats/statistics_window.h"
#include "stats/unreturned_quantities_window.h"

#include "plain_statistics.h"
#include "offscreen_qt.h"
#include "program_bench.h"
#include "statistics_books.h"
#include "support/run_end.h"

namespace {

constexpr int kLinesPerContract = 5;

// The program with the workbench open, kept from one command's benchmark to the next of the same size.
struct QtProgram {
    explicit QtProgram(int contracts)
        : program("tavo-bench-workbench", [contracts](const std::string& folder) {
              FillStatisticsBooks(folder, contracts, kLinesPerContract);
          }, &backend) {
        Form27->CheckBox1->SetChecked(true); // settled and unsettled contracts listed
        Form27->periodEnd->SetDate(EncodeDate(2024, 12, 31));
        QCoreApplication::processEvents();
        const double before = ResidentMB();
        Form2->SpeedButton10Click(Form2->SpeedButton10);
        QCoreApplication::processEvents();
        openMB = ResidentMB() - before;
    }
    QtBackend backend;
    BenchProgram program;
    PlainBooks books{std::filesystem::current_path().string()}; // the peer's connection to the same files
    double openMB = 0, firstPassMB = 0, firstPassPeakMB = 0, firstPassSqliteMB = 0;
    bool passed = false; // a pass has run since the books were made
};

std::unique_ptr<QtProgram>& Kept() {
    static std::unique_ptr<QtProgram> program;
    return program;
}

// Kept from one command's benchmark to the next of the same size; let go (its books folder removed) once
// every benchmark has run, while Qt's own state it uses still stands.
QtProgram& ProgramOf(int contracts) {
    StartOffscreenQt();
    static int size = 0;
    if (size != contracts) {
        Kept().reset();
        Kept() = std::make_unique<QtProgram>(contracts);
        if (size == 0) AtBenchmarksEnd().push_back([] { Kept().reset(); });
        size = contracts;
    }
    return *Kept();
}

double SqliteMB() {
    return static_cast<double>(sqlite3_memory_used()) / (1024 * 1024);
}

enum Command { kTickAll, kPass };

// The commands' handlers, as a click runs them.
void Run(Command command) {
    TForm27& workbench = *Form27;
    if (command == kTickAll)
        workbench.CheckBox5->SetChecked(!workbench.CheckBox5->Checked());
    else
        workbench.BitBtn5Click(workbench.BitBtn5);
    QCoreApplication::processEvents();
}

// The figures 开始统计 writes, blanked, and every contract ticked.
// Both sides once from blank figures: "" when they leave the same figures, else the first that differs.
std::string FirstDifference(QtProgram& program, const std::string& periodEnd) {
    BlankStatisticsFigures();
    QCoreApplication::processEvents();
    Run(kPass);
    const std::vector<std::string> ours = PlainPassFigures(program.books);
    BlankStatisticsFigures();
    PlainPass(program.books, periodEnd);
    const std::vector<std::string> plain = PlainPassFigures(program.books);
    if (const std::string difference = FirstRowDifference(ours, plain); !difference.empty()) return difference;
    if (ours.empty() || ours.front().find("|-|") != std::string::npos) return "no figures: " + ours.front();
    return "";
}

void StatisticsWindow(benchmark::State& state) {
    const auto command = static_cast<Command>(state.range(1));
    QtProgram& program = ProgramOf(static_cast<int>(state.range(0)));
    Form27->Show();
    TDateTime periodEnd = 0; // as the workbench shows it
    Form27->periodEnd->TryDate(periodEnd);
    bool tick = true;
    auto prepare = [command] {
        if (command == kPass) Execute("update tavo3 set m0='√'");
        QCoreApplication::processEvents();
    };
    if (command == kPass && !program.passed) {
        prepare();
        const double before = ResidentMB(), sqliteBefore = SqliteMB();
        ResetPeakResident();
        Run(kPass);
        program.firstPassPeakMB = PeakResidentMB() - before;
        program.firstPassMB = ResidentMB() - before;
        program.firstPassSqliteMB = SqliteMB() - sqliteBefore;
        program.passed = true;
    }
    Alternate(
        state, prepare, [command] { Run(command); }, prepare,
        [&] {
            if (command == kTickAll) {
                PlainTickAll(program.books, tick ? "√" : "");
                tick = !tick;
            } else {
                PlainPass(program.books, DateToIso(periodEnd));
            }
        },
        "plain_ms");
    if (command == kPass) {
        state.counters["first_pass_mb"] = program.firstPassMB;
        state.counters["first_pass_peak_mb"] = program.firstPassPeakMB;
        state.counters["first_pass_sqlite_mb"] = program.firstPassSqliteMB;
        if (const std::string difference = FirstDifference(program, DateToIso(periodEnd)); !difference.empty())
            state.SkipWithError(("the pass and its peer left different figures: " + difference).c_str());
    }
    state.counters["open_mb"] = program.openMB;
}

void CommandSizes(benchmark::internal::Benchmark* b) {
    for (int contracts : {1000, 10000, 100000})
        for (Command command : {kTickAll, kPass})
            b->Args({contracts, command});
}
BENCHMARK(StatisticsWindow)
    ->Apply(CommandSizes)
    ->ArgNames({"contracts", "command"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

enum Report { kRentBreakdown, kUnreturned };
enum Layout { kByClass = 1, kVertical = 2, kSummary = 3 };

TStatisticsResultWindow& WindowOf(Report report) {
    return report == kRentBreakdown ? static_cast<TStatisticsResultWindow&>(*Form26)
                                    : static_cast<TStatisticsResultWindow&>(*Form28);
}

// The result window shown in the layout, its radio button set as a click sets it (which runs the report
// once, untimed).
void ShowLayout(QtProgram& program, Report report, Layout layout) {
    if (!std::exchange(program.passed, true)) {
        Execute("update tavo3 set m0='√'");
        Form27->BitBtn5Click(Form27->BitBtn5);
    }
    Form27->statisticsDone = 1;
    TStatisticsResultWindow& window = WindowOf(report);
    TRadioButton* button = layout == kByClass    ? window.RadioButton1
                           : layout == kVertical ? window.RadioButton2
                                                 : window.RadioButton3;
    if (!button->Checked()) button->SetChecked(true);
    window.Show();
    QCoreApplication::processEvents();
}

void RunReport(Report report) {
    if (report == kRentBreakdown)
        Form27->Button4Click(Form27->Button4);
    else
        Form27->Button5Click(Form27->Button5);
    QCoreApplication::processEvents();
}

// A layout's report beside 纵向排列 of the same report.
void StatisticsLayout(benchmark::State& state) {
    QtProgram& program = ProgramOf(static_cast<int>(state.range(0)));
    const auto report = static_cast<Report>(state.range(1));
    const auto layout = static_cast<Layout>(state.range(2));
    Form27->Show();
    Alternate(
        state, [&] { ShowLayout(program, report, layout); }, [report] { RunReport(report); },
        [&] { ShowLayout(program, report, kVertical); }, [report] { RunReport(report); }, "vertical_ms");
    state.counters["rows"] = WindowOf(report).Table1->RecordCount();
}

void LayoutSizes(benchmark::internal::Benchmark* b) {
    for (int contracts : {1000, 10000, 100000})
        for (Report report : {kRentBreakdown, kUnreturned})
            for (Layout layout : {kByClass, kSummary})
                b->Args({contracts, report, layout});
}
BENCHMARK(StatisticsLayout)
    ->Apply(LayoutSizes)
    ->ArgNames({"contracts", "report", "layout"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
