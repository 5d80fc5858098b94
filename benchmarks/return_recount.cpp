// The return situation's recount of a contract with 10,000 lines over 40 items, among 20,000 lines of
// other contracts, in a program folder with every window created.
#include <benchmark/benchmark.h>

#include <string>

#include "billing/return_status_window.h"
#include "platform/db/database.h"
#include "program_bench.h"
#include "settlement/settlement_window.h"

namespace {
// The contract numbered C1 receives every third line of the 30,000 written, which is exactly
// 10,000.
constexpr int kContractLines = 10000;
constexpr int kOtherLines = 20000;
constexpr int kItems = 40;

// Writes all lines into the attached tavo21 file through one write batch; the fourth bound value
// goes to M8 and the fifth to M10. For example, i=5 is an outgoing line: item G5, date 2024-06-15,
// contract C7, quantity 10, rent 60.5, kind 1.
void Fill(const std::string& folder) {
    TDatabase& db = TDatabase::ForDirectory(folder);
    const std::string lines = db.Attach(db.FindFile("tavo21.DB"));
    TWriteBatch batch(db);
    TStatement line(db,
                    "INSERT INTO " + lines +
                        ".tavo21 (M1, M2, M3, M4, M8, M10, M16, M17, M11, M5, M18) "
                        "VALUES (?, ?, ?, '米', ?, ?, ?, ?, ?, ?, ?)",
                    {});
    for (int i = 0; i < kContractLines + kOtherLines; ++i) {
        // Every fourth line (i%4==3) is a return, with quantity 7, fee 42.25 and kind -1.
        const bool out = i % 4 != 3;
        line.Bind(1, "G" + std::to_string(i % kItems));
        line.Bind(2, i % 2 ? "钢管" : "扣件");
        line.Bind(3, std::to_string(i % kItems) + "米");
        line.Bind(4, "2024-0" + std::to_string(1 + i % 6) + "-1" + std::to_string(i % 10));
        // Contract numbers for other lines run from C2 to C51, so none of them collides with C1.
        line.Bind(5, i % 3 == 0 ? "C1" : "C" + std::to_string(2 + i % 50));
        line.Bind(6, out ? 10.0 : 0.0);
        line.Bind(7, out ? 60.5 : 0.0);
        line.Bind(8, out ? 0.0 : 7.0);
        line.Bind(9, out ? 0.0 : 42.25);
        line.Bind(10, out ? 1 : -1);
        line.Step();
        line.Reset();
    }
}

void ReturnRecount(benchmark::State& state) {
    BenchProgram program("tavo-bench-recount", Fill);
    Form1->Edit3->SetText("C1");
    Form13->DateTimePicker1->SetDate(EncodeDate(2024, 3, 1));
    Form13->DateTimePicker2->SetDate(EncodeDate(2024, 5, 31));

    // Only the click is timed; the form's fields are set once, before the loop.
    for (auto _ : state)
        Form13->BitBtn7Click(Form13);
    state.counters["rows"] = Form13->Table3->RecordCount();
}
BENCHMARK(ReturnRecount)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
