// The statistics result windows' memory and time: 租赁费明细统计 and 未退数量统计 in each of their three
// layouts over every contract of the workbench's books (all ticked, five movement lines and three payments
// each, one pass run first), the windows shown through the Qt peers (offscreen). One iteration a size runs
// every report and layout in turn, each in a window closed before, and closes it with 关    闭.
// Counters, per report and layout (rent_/still_out_ and vertical/by_class/summary):
//   _ms       the run of the report, the window shown;
//   _peak_mb  the most resident memory the run reached above what the program held before it;
//   _held_mb  what the shown window holds after the run;
//   _closed_mb what is left of it once the window is closed.
// after_close_mb: what is left, against before the workbench was first opened, once every statistics
// window is closed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/qt/qt_backend.h"
#include "shell/main_window.h"
#include "stats/rent_breakdown_window.h"
#include "stats/statistics_window.h"
#include "stats/unreturned_quantities_window.h"

#include "offscreen_qt.h"
#include "program_bench.h"
#include "statistics_books.h"

namespace {

constexpr int kLinesPerContract = 5;

void Settle() {
    QCoreApplication::processEvents();
}

struct Layout {
    const char* name;
    TRadioButton* TStatisticsResultWindow::*button;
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
    Settle();
    const double beforeOpen = ResidentMB();
    Form2->SpeedButton10Click(Form2->SpeedButton10);
    Execute("update tavo3 set m0='√'");
    Form27->BitBtn5Click(Form27->BitBtn5);
    Settle();

    const Layout layouts[] = {{"vertical", &TStatisticsResultWindow::RadioButton2},
                              {"by_class", &TStatisticsResultWindow::RadioButton1},
                              {"summary", &TStatisticsResultWindow::RadioButton3}};
    struct Report {
        const char* name;
        TStatisticsResultWindow* window;
        void (TForm27::*run)(TObject*);
    };
    const Report reports[] = {{"rent", Form26, &TForm27::Button4Click}, {"still_out", Form28, &TForm27::Button5Click}};
    for (auto _ : state) {
        double total = 0;
        for (const Report& report : reports) {
            for (const Layout& layout : layouts) {
                const std::string counter = std::string(report.name) + "_" + layout.name;
                TStatisticsResultWindow& window = *report.window;
                if (!(window.*layout.button)->Checked()) (window.*layout.button)->SetChecked(true); // runs it
                window.BitBtn1Click(window.BitBtn1);
                Settle();
                const double before = ResidentMB();
                ResetPeakResident();
                const auto start = std::chrono::steady_clock::now();
                (Form27->*report.run)(nullptr);
                Settle();
                const double seconds = SecondsSince(start);
                total += seconds;
                state.counters[counter + "_ms"] = seconds * 1000;
                state.counters[counter + "_peak_mb"] = PeakResidentMB() - before;
                state.counters[counter + "_held_mb"] = ResidentMB() - before;
                if (!window.Visible() || window.Table1->RecordCount() == 0)
                    state.SkipWithError((counter + ": the report showed nothing").c_str());
                window.BitBtn1Click(window.BitBtn1);
                Settle();
                state.counters[counter + "_closed_mb"] = ResidentMB() - before;
            }
        }
        state.SetIterationTime(total);
    }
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
