// The daily-rent update of a contract with 10,000 lines against one keyed SQL UPDATE that sets the same new
// rents over the same rows, measured side by side in a program folder with every window created. Each
// iteration first puts the old rents back (not timed), then runs one side; the sides alternate.
#include <benchmark/benchmark.h>

#include <string>

#include "contracts/daily_rent_update.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"

#include "program_bench.h"

namespace {

constexpr int kContractLines = 10000;
constexpr int kOtherLines = 20000; // of other contracts, which the update must pass over
constexpr int kItems = 40;

void Fill(const std::string& folder) {
    TDatabase& db = TDatabase::ForDirectory(folder);
    const std::string lines = db.Attach(db.FindFile("tavo21.DB"));
    const std::string catalogue = db.Attach(db.FindFile("tavo.DB"));
    TWriteBatch batch(db);
    TStatement item(
        db, "INSERT INTO " + catalogue + ".tavo (M2, M1, M4, M5, M13) VALUES (?, '钢管', '米', ?, '-1')", {});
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
        const std::string contract =
            i % 3 == 0 && i / 3 < kContractLines ? "C1" : "C" + std::to_string(2 + i % 50);
        line.Bind(1, "g" + std::to_string(i % kItems));
        line.Bind(2, contract);
        line.Bind(3, contract + "-1");
        line.Step();
        line.Reset();
    }
}

// The plain SQL side: the catalogue's rents keyed by upper-cased code (the first row of each code, as the
// update's walk finds it), joined to the contract's lines looked up by the contract number's index; one
// statement that writes the same rents to the same rows.
void KeyedUpdate() {
    TDatabase& db = TDatabase::ForDirectory(".");
    const std::string lines = db.FindFile("tavo21.DB"), catalogue = db.FindFile("tavo.DB");
    db.Execute("WITH rent(code, m5, first) AS MATERIALIZED (SELECT upper(m2), m5, min(rowid) FROM " +
                   db.QualifiedTable(catalogue) +
                   " WHERE m2 <> '*' AND m13 = '-1' GROUP BY upper(m2)) "
                   "UPDATE " +
                   db.QualifiedTable(lines) +
                   " AS line SET m6 = rent.m5 FROM rent "
                   "WHERE line.m10 = 'C1' AND rent.code = upper(line.m1)",
               {}, {lines, catalogue});
    db.Touch(lines);
}

void DailyRentUpdate(benchmark::State& state) {
    BenchProgram program("tavo-bench-rent", Fill);
    Form1->Edit3->SetText("C1");
    LineTables->Catalogue().SetFilter("m2<>'*' and m13='-1'");
    LineTables->Catalogue().SetFiltered(true);
    const auto reset = [] { Execute("update tavo21 set m6 = 0"); };
    // The two sides write the same rents to the same lines.
    const auto written = [] {
        TQuery q;
        q.SetSQL("select count(*) as n, total(m6 * rowid) as s from tavo21 where m6 <> 0");
        q.Open();
        return q.FieldByName("n")->AsString() + "/" + q.FieldByName("s")->AsString();
    };
    reset();
    UpdateDailyRents();
    const std::string ours = written();
    reset();
    KeyedUpdate();
    if (written() != ours) {
        state.SkipWithError("the keyed UPDATE writes other rents than the update");
        return;
    }
    Alternate(
        state, reset, [] { UpdateDailyRents(); }, KeyedUpdate, "update_ms");
}
BENCHMARK(DailyRentUpdate)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
