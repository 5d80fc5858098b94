// The memory the contract windows keep with 100,000 contracts (and 100,000 movement lines): the program's
// windows made over the folder, then 合同管理 opened by its button and 详细信息 by 合同修改 on the listed
// contract. Counters: the resident memory (MB) after the windows are made, after each opening, and the
// growth of the two openings. Run it alone (--benchmark_filter=ContractWindowsMemory) for a fresh process.
// Goal: at most 150 MB after both openings in the program (which adds the Qt widgets to these figures).
#include <benchmark/benchmark.h>

#include <string>

#include "contracts/contract_details_window.h"
#include "contracts/contract_register_window.h"
#include "platform/db/database.h"
#include "platform/sys/datetime.h"
#include "shell/main_window.h"

#include "program_bench.h"

namespace {

constexpr int kContracts = 100000;
constexpr int kLines = 100000;

void Fill(const std::string& folder) {
    TDatabase& db = TDatabase::ForDirectory(folder);
    const std::string contracts = db.Attach(db.FindFile("tavo3.DB"));
    const std::string lines = db.Attach(db.FindFile("tavo21.DB"));
    TWriteBatch batch(db);
    TStatement contract(
        db,
        "INSERT INTO " + contracts +
            ".tavo3 (M1, M2, M4, M5, M6, M11, M15, M19, M20, M21) "
            "VALUES (?, ?, '北京市朝阳区建国路88号', '13800138000', ?, '否', ?, 0, ?, '110101199001011234')",
        {});
    TStatement line(db,
                    "INSERT INTO " + lines +
                        ".tavo21 (M1, M2, M3, M4, M6, M8, M10, M16, M17, M18, M20) "
                        "VALUES (?, '钢管', '规格', '米', 0.01, '2020-01-01', ?, 10, 60, 1, ?)",
                    {});
    for (int i = 0; i < kContracts; ++i) {
        contract.Bind(1, "HT" + std::to_string(100000 + i));
        contract.Bind(2, "客户名称" + std::to_string(i % 5000));
        contract.Bind(3, DateToIso(EncodeDate(2015, 1, 1) + i % 3000));
        contract.Bind(4, i % 20 == 0 ? 1 : 0); // every twentieth settled
        contract.Bind(5, i % 4 == 0 ? "租入合同" : "租出合同");
        contract.Step();
        contract.Reset();
    }
    for (int i = 0; i < kLines; ++i) {
        const std::string number = "HT" + std::to_string(100000 + i % kContracts);
        line.Bind(1, "G" + std::to_string(i % 40));
        line.Bind(2, number);
        line.Bind(3, number + "-1");
        line.Step();
        line.Reset();
    }
}

void ContractWindowsMemory(benchmark::State& state) {
    BenchProgram program("tavo-bench-contracts", Fill);
    Form2->Show();
    const double made = ResidentMB();
    double listed = 0, detailed = 0;
    for (auto _ : state) {
        Form2->SpeedButton9->Click(); // 合同管理
        listed = ResidentMB();
        benchmark::DoNotOptimize(Form23->DBGrid1->PaintCells(0, 40)); // a screenful of rows drawn
        Form23->Button1->Click(); // 合同修改: 详细信息 on the listed contract
        detailed = ResidentMB();
    }
    state.counters["made_MB"] = made;
    state.counters["register_MB"] = listed;
    state.counters["details_MB"] = detailed;
    state.counters["growth_MB"] = detailed - made;
}
BENCHMARK(ContractWindowsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
