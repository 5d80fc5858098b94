// 开始统计 over 1,000 ticked contracts with 100,000 movement lines in all (最早日期 ticked, edit lock off), on
// the headless windows, beside the plain program of plain_statistics.h doing the same reads, computation and
// writes on its own connection with its own code. Each iteration ticks every contract again (not timed),
// then runs one side; the sides alternate. Afterwards both run once from blank figures, and the benchmark
// fails unless every figure each leaves in tavo3.DB and every line's rent and end date in tavo21.DB are the
// same.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "stats/statistics_window.h"

#include "plain_statistics.h"
#include "program_bench.h"
#include "statistics_books.h"

namespace {

constexpr int kContracts = 1000;
constexpr int kLinesPerContract = 100;

void StatisticsPass(benchmark::State& state) {
    BenchProgram program("tavo-bench-stats", [](const std::string& folder) {
        FillStatisticsBooks(folder, kContracts, kLinesPerContract);
    });
    PlainBooks books{std::filesystem::current_path().string()}; // the peer's connection to the same files
    TForm27& workbench = *Form27;
    workbench.CheckBox1->SetChecked(true); // every contract listed
    workbench.periodEnd->SetDate(EncodeDate(2024, 12, 31));
    const std::string periodEnd = "2024-12-31";
    Alternate(
        state, [] { Execute("update tavo3 set m0='√'"); }, [&] { workbench.BitBtn5Click(nullptr); },
        [&] { PlainPass(books, periodEnd); }, "plain_ms");
    BlankStatisticsFigures();
    workbench.BitBtn5Click(nullptr);
    const std::vector<std::string> ours = PlainPassFigures(books);
    BlankStatisticsFigures();
    PlainPass(books, periodEnd);
    if (const std::string difference = FirstRowDifference(ours, PlainPassFigures(books)); !difference.empty())
        state.SkipWithError(("the pass and its peer left different figures: " + difference).c_str());
    else if (workbench.statisticsDone != 1 || ours.empty() || ours.front().find("|-|") != std::string::npos)
        state.SkipWithError("the pass computed nothing");
}
BENCHMARK(StatisticsPass)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
