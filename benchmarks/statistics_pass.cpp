// 开始统计 over 1,000 ticked contracts with 100,000 movement lines in all (最早日期 ticked, edit lock off),
// beside a plain SQL aggregate over the same lines: Σ quantity × daily rent per contract. Each iteration
// ticks every contract again (not timed), then runs one side; the sides alternate.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/db/database.h"
#include "stats/statistics_window.h"

#include "program_bench.h"
#include "statistics_books.h"

namespace {

constexpr int kContracts = 1000;
constexpr int kLinesPerContract = 100;

void StatisticsPass(benchmark::State& state) {
    BenchProgram program("tavo-bench-stats", [](const std::string& folder) {
        FillStatisticsBooks(folder, kContracts, kLinesPerContract);
    });
    TForm27& workbench = *Form27;
    workbench.CheckBox1->SetChecked(true); // every contract listed
    workbench.periodEnd->SetDate(EncodeDate(2024, 12, 31));
    Alternate(
        state, [] { Execute("update tavo3 set m0='√'"); }, [&] { workbench.BitBtn5Click(nullptr); },
        [] {
            TQuery q;
            q.SetSQL("select m10, sum((ifnull(m17,0) - ifnull(m5,0)) * m6) as rent from tavo21 "
                     "where m8 <= :end group by m10");
            q.ParamByName("end").SetAsDate(EncodeDate(2024, 12, 31));
            q.Open();
            double sum = 0;
            for (q.First(); !q.Eof(); q.Next())
                sum += q.FieldByName("rent")->AsFloat();
            benchmark::DoNotOptimize(sum);
        },
        "aggregate_ms");
    if (workbench.statisticsDone != 1 || workbench.Query1->FieldByName("M9")->AsString().empty())
        state.SkipWithError("the pass computed nothing");
}
BENCHMARK(StatisticsPass)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
