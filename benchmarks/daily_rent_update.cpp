// The daily-rent update of a contract with 10,000 lines against one SQL UPDATE that sets the same new
// rents over the same rows, measured side by side in a program folder with every window created. Each
// iteration first puts the old rents back (not timed), then runs one side; the sides alternate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "contracts/daily_rent_update.h"
#include "data/ship_tables.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/vcl/application.h"
#include "platform/vcl/headless_backend.h"
#include "settlement/settlement_window.h"
#include "shell/creation_order.h"
#include "shell/main_window.h"

namespace {
namespace fs = std::filesystem;

constexpr int kContractLines = 10000;
constexpr int kOtherLines = 20000; // of other contracts, which the update must pass over
constexpr int kItems = 40;

void Fill(const std::string& folder) {
    TDatabase& db = TDatabase::ForDirectory(folder);
    const std::string lines = db.Attach(db.FindFile("tavo21.DB"));
    const std::string catalogue = db.Attach(db.FindFile("tavo.DB"));
    TWriteBatch batch(db);
    TStatement item(db, "INSERT INTO " + catalogue + ".tavo (M2, M1, M4, M5, M13) VALUES (?, '钢管', '米', ?, '-1')",
                    {});
    for (int i = 0; i < kItems; ++i) {
        item.Bind(1, "G" + std::to_string(i));
        item.Bind(2, 0.01 * (i + 1));
        item.Step();
        item.Reset();
    }
    TStatement line(db,
                    "INSERT INTO " + lines +
                        ".tavo21 (M1, M2, M4, M6, M8, M10, M16, M17, M18, M20) "
                        "VALUES (?, '钢管', '米', 0, '2024-03-01', ?, 10, 60, 1, ?)",
                    {});
    for (int i = 0; i < kContractLines + kOtherLines; ++i) {
        const std::string contract = i % 3 == 0 && i / 3 < kContractLines ? "C1" : "C" + std::to_string(2 + i % 50);
        line.Bind(1, "g" + std::to_string(i % kItems));
        line.Bind(2, contract);
        line.Bind(3, contract + "-1");
        line.Step();
        line.Reset();
    }
}

void Execute(const std::string& sql) {
    TQuery q;
    q.SetSQL(sql);
    q.ExecSQL();
}

void DailyRentUpdate(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("tavo-bench-rent-" + std::to_string(getpid()));
    const fs::path previous = fs::current_path();
    fs::create_directories(folder);
    MakeShippedTables(folder.string());
    Fill(folder.string());
    fs::current_path(folder);
    HeadlessBackend backend;
    SetBackend(&backend);
    new TApplication;
    CreateSplash();
    CreateWindows();
    Form1->Edit3->SetText("C1");
    Form1->Table1->SetFilter("m2<>'*' and m13='-1'");
    Form1->Table1->SetFiltered(true);

    using Clock = std::chrono::steady_clock;
    double oursTotal = 0, sqlTotal = 0;
    int i = 0;
    for (auto _ : state) {
        ++i;
        auto timed = [](const auto& work) {
            Execute("update tavo21 set m6 = 0");
            const auto start = Clock::now();
            work();
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        auto ours = [&] { return timed([] { UpdateDailyRents(); }); };
        auto sql = [&] {
            return timed([] {
                Execute("update tavo21 set m6 = (select m5 from tavo where upper(tavo.m2) = upper(tavo21.m1) "
                        "and tavo.m2 <> '*' and tavo.m13 = '-1') where m10 = 'C1'");
            });
        };
        double a = 0, b = 0;
        if (i % 2) {
            b = sql();
            a = ours();
        } else {
            a = ours();
            b = sql();
        }
        oursTotal += a;
        sqlTotal += b;
        state.SetIterationTime(a);
    }
    state.counters["update_ms"] = sqlTotal * 1000 / i;
    state.counters["ratio"] = oursTotal / sqlTotal;

    delete Application;
    SetBackend(nullptr);
    fs::current_path(previous);
    fs::remove_all(folder);
}
BENCHMARK(DailyRentUpdate)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
