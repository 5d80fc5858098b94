// Laying out a rent-out note of 2,000 lines (58 pages) through the real layout window, headless: the
// rows read from the rent-out lines, the footer placed on every page. Goal: at most 200 ms, steadily.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "contracts/rent_out_note_layout.h"
#include "platform/db/database.h"
#include "measure.h"
#include "program_bench.h"
#include "settlement/settlement_window.h"

namespace {
constexpr int kLines = 2000;

void FillRentOutLines(TTable& lines) {
    TWriteBatch batch(TDatabase::ForDirectory("."));
    for (int i = 1; i <= kLines; ++i) {
        lines.Append();
        lines.FieldByName("M2")->SetAsString("钢管");
        lines.FieldByName("M3")->SetAsString("Φ48×3.5");
        lines.FieldByName("M8")->SetAsString("2024-05-07");
        lines.FieldByName("M16")->SetAsString(std::to_string(i));
        lines.FieldByName("M17")->SetAsString(std::to_string(i * 6));
        lines.FieldByName("M4")->SetAsString("米");
        lines.FieldByName("M6")->SetAsString("0.01");
        lines.FieldByName("M18")->SetAsString("1");
        lines.Post();
    }
    lines.First();
}

// The time is the layout's CPU time. Before it the note is laid out once and the heap does other work (many
// rows read and let go, as a statistics pass does); `spread` is the slowest repetition's CPU time ÷ the
// fastest's, `faults` the page faults of one layout (mean) and `faults_max` of the worst.
void RentOutNoteLayout(benchmark::State& state) {
    BenchProgram program("tavo-bench-note", [](const std::string&) {});
    FillRentOutLines(LineTables->RentOutLines());
    benchmark::DoNotOptimize(Form6->QuickRep1->Layout()); // the rows read once, as a preview does
    LetGoOfManySmallBlocks();
    size_t pages = 0;
    std::vector<double> times;
    double faults = 0, faultsMax = 0;
    for (auto _ : state) {
        const long before = MinorFaults();
        const double start = ThreadCpuSeconds();
        ReportDocument document = Form6->QuickRep1->Layout();
        pages = document.pages.size();
        benchmark::DoNotOptimize(document);
        const double cpu = ThreadCpuSeconds() - start;
        const auto layoutFaults = static_cast<double>(MinorFaults() - before);
        faults += layoutFaults;
        faultsMax = std::max(faultsMax, layoutFaults);
        state.SetIterationTime(cpu);
        times.push_back(cpu);
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["spread"] = Spread(times);
    state.counters["faults"] = faults / static_cast<double>(times.size());
    state.counters["faults_max"] = faultsMax;
}
BENCHMARK(RentOutNoteLayout)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

} // namespace
