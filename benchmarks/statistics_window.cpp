// 报表统计 through the real grid: the workbench shown through the Qt peers (offscreen), its list of every
// contract (all ticked, five movement lines each), beside the same work with the workbench hidden, whose
// grid then does nothing. The four commands: 全选/取消 (one click, ticking and unticking in turn),
// 开始统计, 租赁费明细统计 and 未退数量统计 (the last two after a pass, so they run their report alone).
// The sides alternate; each ends with Qt's pending events handled, the painting of the shown side.
// Counter open_mb: the resident memory the first opening of the workbench added.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/qt/qt_backend.h"
#include "shell/main_window.h"
#include "stats/rent_breakdown_window.h"
#include "stats/statistics_window.h"
#include "stats/unreturned_quantities_window.h"

#include "program_bench.h"
#include "statistics_books.h"

namespace {

constexpr int kLinesPerContract = 5;

void StartQt() {
    static int argc = 1;
    static char name[] = "statistics_window";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(argc, argv); // lives for the whole run
    (void)application;
}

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
    double openMB = 0;
    bool passed = false; // a pass has run since the books were made
};

std::unique_ptr<QtProgram>& Kept() {
    static std::unique_ptr<QtProgram> program;
    return program;
}

// Kept from one command's benchmark to the next of the same size; let go at the exit before the
// connections and Qt's own state it uses, which were made before the first program was.
QtProgram& ProgramOf(int contracts) {
    StartQt();
    static int size = 0;
    if (size != contracts) {
        Kept().reset();
        Kept() = std::make_unique<QtProgram>(contracts);
        if (size == 0) std::atexit([] { Kept().reset(); });
        size = contracts;
    }
    return *Kept();
}

enum Command { kTickAll, kPass, kRentBreakdown, kUnreturned };

// The commands' handlers, as a click runs them; the hidden side has no button to click.
void Run(Command command) {
    TForm27& workbench = *Form27;
    switch (command) {
    case kTickAll:
        workbench.CheckBox5->SetChecked(!workbench.CheckBox5->Checked());
        break;
    case kPass:
        workbench.BitBtn5Click(workbench.BitBtn5);
        break;
    case kRentBreakdown:
        workbench.Button4Click(workbench.Button4);
        break;
    case kUnreturned:
        workbench.Button5Click(workbench.Button5);
        break;
    }
    QCoreApplication::processEvents();
}

// Showing the workbench clears its pass flag; a report then finds it set, a pass having run before.
void Prepare(QtProgram& program, Command command, bool shown) {
    if (command == kPass) Execute("update tavo3 set m0='√'");
    Form27->SetVisible(shown);
    if (command == kRentBreakdown || command == kUnreturned) {
        if (!std::exchange(program.passed, true)) {
            Execute("update tavo3 set m0='√'");
            Form27->BitBtn5Click(Form27->BitBtn5);
        }
        Form27->statisticsDone = 1;
        Form26->Hide();
        Form28->Hide();
    }
    QCoreApplication::processEvents();
}

void StatisticsWindow(benchmark::State& state) {
    const auto command = static_cast<Command>(state.range(1));
    QtProgram& program = ProgramOf(static_cast<int>(state.range(0)));
    Alternate(
        state, [&] { Prepare(program, command, true); }, [command] { Run(command); },
        [&] { Prepare(program, command, false); }, [command] { Run(command); }, "hidden_ms");
    if (command == kPass) program.passed = true;
    state.counters["open_mb"] = program.openMB;
    if (command == kPass && Form27->Query1->FieldByName("M9")->AsString().empty())
        state.SkipWithError("the pass computed nothing");
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int contracts : {1000, 10000, 100000})
        for (Command command : {kTickAll, kPass, kRentBreakdown, kUnreturned})
            b->Args({contracts, command});
}
BENCHMARK(StatisticsWindow)
    ->Apply(Sizes)
    ->ArgNames({"contracts", "command"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
