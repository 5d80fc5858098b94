// 开始统计 over 1,000 ticked contracts with 100,000 movement lines in all (最早日期 ticked, edit lock off),
// beside a plain SQL aggregate over the same lines: Σ quantity × daily rent per contract. Each iteration
// ticks every contract again (not timed), then runs one side; the sides alternate.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/db/database.h"
#include "stats/statistics_window.h"

#include "program_bench.h"

namespace {

constexpr int kContracts = 1000;
constexpr int kLinesPerContract = 100;
constexpr int kItems = 20;

std::string Number(int contract) {
    return "HT" + std::to_string(100000 + contract);
}

void Fill(const std::string& folder) {
    TDatabase& db = TDatabase::ForDirectory(folder);
    const std::string contracts = db.Attach(db.FindFile("tavo3.DB"));
    const std::string lines = db.Attach(db.FindFile("tavo21.DB"));
    const std::string payments = db.Attach(db.FindFile("taget.db"));
    TWriteBatch batch(db);
    TStatement contract(db,
                        "INSERT INTO " + contracts +
                            ".tavo3 (M1, M2, M6, M11, M15, M19, M20) VALUES (?, '客户', '2023-01-01', '否', 0, ?, "
                            "'租出合同')",
                        {});
    TStatement line(db,
                    "INSERT INTO " + lines +
                        ".tavo21 (M1, M2, M3, M4, M5, M6, M8, M10, M13, M16, M17, M18) "
                        "VALUES (?, '钢管', ?, '米', ?, ?, ?, ?, ?, 10, ?, ?)",
                    {});
    TStatement payment(db, "INSERT INTO " + payments + ".taget (M1, M3, M4, M7) VALUES ('2023-06-01', ?, ?, ?)",
                       {});
    for (int c = 0; c < kContracts; ++c) {
        contract.Bind(1, Number(c));
        contract.Bind(2, c % 4);
        contract.Step();
        contract.Reset();
        for (int i = 0; i < kLinesPerContract; ++i) {
            const bool out = i % 5 < 3;
            const int item = (c + i) % kItems;
            line.Bind(1, "G" + std::to_string(item));
            line.Bind(2, "规格" + std::to_string(item));
            line.Bind(3, out ? Variant() : Variant(20.0 + i % 7));
            line.Bind(4, 0.01 * (1 + item % 5));
            line.Bind(5, DateToIso(EncodeDate(2023, 1, 1) + (i * 500) / kLinesPerContract));
            line.Bind(6, Number(c));
            line.Bind(7, i % 25 == 24 ? Variant(35.0) : Variant());
            line.Bind(8, out ? Variant(60.0 + i % 7) : Variant());
            line.Bind(9, out ? 1 : -1);
            line.Step();
            line.Reset();
        }
        for (const char* kind : {"押金", "租金", "运费"}) {
            payment.Bind(1, 100.0);
            payment.Bind(2, kind);
            payment.Bind(3, Number(c));
            payment.Step();
            payment.Reset();
        }
    }
}

void StatisticsPass(benchmark::State& state) {
    BenchProgram program("tavo-bench-stats", Fill);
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
