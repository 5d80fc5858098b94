// The daily-rent update of a contract with 10,000 lines against one keyed SQL UPDATE that sets the same new
// rents over the same rows, measured side by side in a program folder with every window created. Each
// iteration first puts the old rents back (not timed), then runs one side; the sides alternate.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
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

// The plain SQL side, on a connection of its own kept open for the run: the catalogue's rents keyed by
// upper-cased code (the first row of each code, as the update's walk finds it), joined to the contract's
// lines looked up by the contract number's index; one statement that writes the same rents to the same rows.
class KeyedUpdate {
public:
    KeyedUpdate() {
        if (sqlite3_open_v2("tavo21.DB", &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_busy_timeout(db_, 5000);
        // the text columns name the GBK collation; the statement asks it for equality alone
        sqlite3_create_collation(db_, "GBK", SQLITE_UTF8, nullptr,
                                 [](void*, int na, const void* a, int nb, const void* b) {
                                     const int c = std::memcmp(a, b, static_cast<size_t>(std::min(na, nb)));
                                     return c != 0 ? c : na - nb;
                                 });
        Exec("ATTACH 'tavo.DB' AS catalogue");
    }
    ~KeyedUpdate() { sqlite3_close_v2(db_); }
    KeyedUpdate(const KeyedUpdate&) = delete;
    KeyedUpdate& operator=(const KeyedUpdate&) = delete;

    // Every line's rent as the file holds it, read on this connection: what the last side wrote.
    std::string Rents() {
        std::string rents;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT rowid, m6 FROM main.tavo21 ORDER BY rowid", -1, &st, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        char rent[64];
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::snprintf(rent, sizeof rent, "%lld=%.17g;", sqlite3_column_int64(st, 0),
                          sqlite3_column_double(st, 1));
            rents += rent;
        }
        sqlite3_finalize(st);
        return rents;
    }

    void operator()() {
        Exec("WITH rent(code, m5, first) AS MATERIALIZED (SELECT upper(m2), m5, min(rowid) FROM catalogue.tavo "
             "WHERE m2 <> '*' AND m13 = '-1' GROUP BY upper(m2)) "
             "UPDATE main.tavo21 AS line SET m6 = rent.m5 FROM rent "
             "WHERE line.m10 = 'C1' AND rent.code = upper(line.m1)");
    }

private:
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
};

void DailyRentUpdate(benchmark::State& state) {
    BenchProgram program("tavo-bench-rent", Fill);
    Form1->Edit3->SetText("C1");
    LineTables->Catalogue().SetFilter("m2<>'*' and m13='-1'");
    LineTables->Catalogue().SetFiltered(true);
    const auto reset = [] { Execute("update tavo21 set m6 = 0"); };
    KeyedUpdate keyed;
    reset();
    UpdateDailyRents();
    const std::string ours = keyed.Rents();
    // The two sides write the same rents to the same lines, every time.
    const auto same = [&] { return keyed.Rents() == ours; };
    reset();
    keyed();
    if (!same()) {
        state.SkipWithError("the keyed UPDATE writes other rents than the update");
        return;
    }
    Alternate(
        state, reset, [] { UpdateDailyRents(); }, [&keyed] { keyed(); }, "update_ms", same);
}
BENCHMARK(DailyRentUpdate)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
