// The statistics result windows' memory and time: 租赁费明细统计 and 未退数量统计 in each of their three
// layouts over every contract of the workbench's books (all ticked, five movement lines and three payments
// each, one pass run first), the windows shown through the Qt peers (offscreen). One iteration a size runs
// every report and layout in turn, each in a window closed before, and closes it with 关    闭.
// Counters, per report and layout (rent_/still_out_ and vertical/by_class/summary):
//   _ms       the run of the report, the window shown;
//   _peak_mb  the most resident memory the run reached above what the program held before it;
//   _held_mb  what the shown window holds after the run;
//   _closed_mb what is left of it once the window is closed.
//   _plain_ms the peer's run of the same report (plain_reports.h), on its own connection, with the window
//             closed; _ratio the run of the report against the peer's.
//   _cpu_ratio the same on the thread's processor time, which a wait for other programs does not stretch.
// Each report and layout runs three pairs of the report and its peer, the first of each pair alternating:
// _ms, _plain_ms and the ratios are the pairs' medians; the memory counters are the first pair's.
// after_close_mb: what is left, against before the workbench was first opened, once every statistics
// window is closed and the peer's connection let go. Before: the program with every window made and
// the movement lines' ids read, as the program's message loop reads them before the clerk's first command. The peer's freed memory is handed back to the
// system after each of its runs, so the program's figures do not count on it.
// first_ms, first_cpu_ms: the first report of the run (租赁费明细统计 纵向排列, its window shown for the first
// time), run once before the timed runs as every window's report is.
// After each pair the benchmark fails unless every row and value the report left in tavot.db is the
// peer's, in the same order. The opening period is the workbench's default: 1900-01-01 to today.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/qt_backend.h"
#include "shell/main_window.h"
#include "stats/rent_breakdown_window.h"
#include "stats/statistics_window.h"
#include "stats/unreturned_quantities_window.h"

#include "offscreen_qt.h"
#include "plain_reports.h"
#include "program_bench.h"
#include "statistics_books.h"

namespace {

constexpr int kLinesPerContract = 5;
constexpr int kPairs = 3; // the report and its peer, alternating which goes first

void Settle() {
    QCoreApplication::processEvents();
}

struct Layout {
    const char* name;
    TRadioButton* TStatisticsResultWindow::*button;
    PlainLayoutOf plain;
};

void StatisticsReportMemory(benchmark::State& state) {
    StartOffscreenQt();
    const int contracts = static_cast<int>(state.range(0));
    QtBackend backend;
    BenchProgram program("tavo-bench-report-memory", [contracts](const std::string& folder) {
        FillStatisticsBooks(folder, contracts, kLinesPerContract);
    }, &backend);
    Form27->CheckBox1->SetChecked(true); // settled and unsettled contracts listed
    Form27->periodEnd->SetDate(EncodeDate(2024, 12, 31));
    TDatabase::ForDirectory("").ReadPutOff({});
    Settle();
    const double beforeOpen = ResidentMB();
    Form2->SpeedButton10Click(Form2->SpeedButton10);
    Execute("update tavo3 set m0='√'");
    Form27->BitBtn5Click(Form27->BitBtn5);
    Settle();
    const std::string folder = std::filesystem::current_path().string();
    std::optional<PlainBooks> plain(std::in_place, folder); // the peer's connection to the same files
    PlainAttachReport(*plain, folder);
    const std::string from = "1900-01-01", to = PlainToday();
    // The peer's page caches filled once, as the pass filled the program's.
    PlainReport(*plain, PlainReportOf::kRent, PlainLayoutOf::kSummary, from, to);

    const Layout layouts[] = {{"vertical", &TStatisticsResultWindow::RadioButton2, PlainLayoutOf::kVertical},
                              {"by_class", &TStatisticsResultWindow::RadioButton1, PlainLayoutOf::kByClass},
                              {"summary", &TStatisticsResultWindow::RadioButton3, PlainLayoutOf::kSummary}};
    struct Report {
        const char* name;
        TStatisticsResultWindow* window;
        void (TForm27::*run)(TObject*);
        PlainReportOf plain;
    };
    const Report reports[] = {{"rent", Form26, &TForm27::Button4Click, PlainReportOf::kRent},
                              {"still_out", Form28, &TForm27::Button5Click, PlainReportOf::kStillOut}};
    // Each window runs its report once before the timed runs, so the one-time cost of a window's first show
    // (its first paint) is charged to no report and layout, as selecting 横向排列 and 汇总统计 runs the report
    // before their timed runs; the first report of the run is given apart (first_ms, first_cpu_ms).
    for (const Report& report : reports) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        (Form27->*report.run)(nullptr);
        Settle();
        if (report.window == Form26) {
            state.counters["first_ms"] = SecondsSince(start) * 1000;
            state.counters["first_cpu_ms"] = (ThreadCpuSeconds() - cpuStart) * 1000;
        }
        report.window->BitBtn1Click(report.window->BitBtn1);
        Settle();
    }
    for (auto _ : state) {
        double total = 0;
        for (const Report& report : reports) {
            for (const Layout& layout : layouts) {
                const std::string counter = std::string(report.name) + "_" + layout.name;
                TStatisticsResultWindow& window = *report.window;
                if (!(window.*layout.button)->Checked()) (window.*layout.button)->SetChecked(true); // runs it
                window.BitBtn1Click(window.BitBtn1);
                Settle();
                struct Side {
                    double seconds = 0, cpu = 0;
                };
                // The report in its window, closed again; the memory counters from the first pair's run.
                auto ours = [&](bool first) {
                    const double before = ResidentMB();
                    ResetPeakResident();
                    const auto start = std::chrono::steady_clock::now();
                    const double cpuStart = ThreadCpuSeconds();
                    (Form27->*report.run)(nullptr);
                    Settle();
                    const Side side{SecondsSince(start), ThreadCpuSeconds() - cpuStart};
                    if (first) {
                        state.counters[counter + "_peak_mb"] = PeakResidentMB() - before;
                        state.counters[counter + "_held_mb"] = ResidentMB() - before;
                    }
                    if (!window.Visible() || window.Table1->RecordCount() == 0)
                        state.SkipWithError((counter + ": the report showed nothing").c_str());
                    window.BitBtn1Click(window.BitBtn1);
                    Settle();
                    if (first) state.counters[counter + "_closed_mb"] = ResidentMB() - before;
                    return side;
                };
                auto peer = [&] {
                    const auto start = std::chrono::steady_clock::now();
                    const double cpuStart = ThreadCpuSeconds();
                    PlainReport(*plain, report.plain, layout.plain, from, to);
                    return Side{SecondsSince(start), ThreadCpuSeconds() - cpuStart};
                };
                std::vector<double> oursMs, peerMs, ratios, cpuRatios;
                for (int pair = 0; pair < kPairs; ++pair) {
                    Side a, b;
                    std::vector<std::string> oursRows, peerRows;
                    if (pair % 2 == 0) {
                        a = ours(pair == 0);
                        oursRows = PlainReportRows(*plain);
                        b = peer();
                        peerRows = PlainReportRows(*plain);
                    } else {
                        b = peer();
                        peerRows = PlainReportRows(*plain);
                        a = ours(false);
                        oursRows = PlainReportRows(*plain);
                    }
                    malloc_trim(0); // what the peer freed goes back, so the program's next run finds none of it
                    const std::string difference = FirstRowDifference(oursRows, peerRows);
                    if (!difference.empty())
                        state.SkipWithError((counter + ": the report and its peer differ at " + difference).c_str());
                    oursMs.push_back(a.seconds * 1000);
                    peerMs.push_back(b.seconds * 1000);
                    ratios.push_back(a.seconds / b.seconds);
                    cpuRatios.push_back(a.cpu / b.cpu);
                }
                total += Median(oursMs) / 1000;
                state.counters[counter + "_ms"] = Median(oursMs);
                state.counters[counter + "_plain_ms"] = Median(peerMs);
                state.counters[counter + "_ratio"] = Median(ratios);
                state.counters[counter + "_cpu_ratio"] = Median(cpuRatios);
            }
        }
        state.SetIterationTime(total);
    }
    plain.reset();
    malloc_trim(0);
    Form27->BitBtn1Click(Form27->BitBtn1);
    Settle();
    state.counters["after_close_mb"] = ResidentMB() - beforeOpen;
}
BENCHMARK(StatisticsReportMemory)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgNames({"contracts"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
