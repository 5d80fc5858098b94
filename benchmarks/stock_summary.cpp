// 汇总统计 of the stock window over 1,000 items of the general list and 100,000 movement lines of 500
// contracts (rent-out and rent-in, every line kind, a fee line every 25th), with purchases, stock-take and
// sales lines, beside a plain SQL GROUP BY of the lines' pieces per code, name and size. The sides
// alternate.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/db/database.h"
#include "stock/stock_window.h"

#include "program_bench.h"

namespace {

// Each item, by its index, gets a code, name and size; 1000 items each get 100 of the 100,000
// movement lines, since (i*7)%1000 takes every item once in each run of 1000 lines.
constexpr int kItems = 1000;
constexpr int kContracts = 500;
constexpr int kLines = 100000;
constexpr int kRegisterLines = 2000;

std::string Code(int item) {
    return "G" + std::to_string(item);
}
// Only 40 names exist, so items share names: items 1, 41 and 81 are all 器材1, and the summary's
// grouping on name alone would merge them.
std::string Name(int item) {
    return "器材" + std::to_string(item % 40);
}
std::string Size(int item) {
    return std::to_string(item) + "型";
}
// Contract 7 is HT100007; the offset gives every contract number the same width.
std::string Contract(int c) {
    return "HT" + std::to_string(100000 + c);
}

// The row function must return one value per listed column, in the listed order.
template <class Row>
void Insert(TDatabase& db, const char* file, const std::string& columns, int count, Row row) {
    const std::string path = db.FindFile(file);
    const std::string table = db.QualifiedTable(path);
    // Placeholders are counted from the commas: "Bh,Mc,Gg,Js" has three, so four marks, "?,?,?,?".
    const size_t n = static_cast<size_t>(std::count(columns.begin(), columns.end(), ',')) + 1;
    std::string marks;
    for (size_t i = 0; i < n; ++i)
        marks += i ? ",?" : "?";
    TStatement insert(db, "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")", {path});
    for (int i = 0; i < count; ++i) {
        const std::vector<Variant> values = row(i);
        for (size_t v = 0; v < values.size(); ++v)
            insert.Bind(static_cast<int>(v) + 1, values[v]);
        // Resetting after each step lets the one prepared statement be bound again for the next
        // row.
        insert.Step();
        insert.Reset();
    }
}

void Fill(const std::string& folder) {
    TDatabase& db = TDatabase::ForDirectory(folder);
    // The batch lives across every insert below, so all the files are filled under it.
    TWriteBatch batch(db);
    const char* const units[] = {"米", "平米", "个", "吨", "副"};
    Insert(db, "tavo.DB", "M1,M2,M3,M4,M7,M8,M10,M13,Mz,Mcs", kItems, [&](int i) {
        return std::vector<Variant>{Name(i), Code(i), Size(i), units[i % 5], 0.02, 1.5, 6.0, "0", 0, 100.0};
    });
    // Every 50th contract (c=49, 99, …) has M15 set to 1, and every 4th (c=3, 7, …) is a rent-in
    // contract.
    Insert(db, "tavo3.DB", "M1,M2,M15,M20", kContracts, [](int c) {
        return std::vector<Variant>{Contract(c), "客户", c % 50 == 49 ? 1 : 0,
                                    c % 4 == 3 ? "租入合同" : "租出合同"};
    });
    // Six line kinds in turn: only kind 1 carries M16=10 pieces; the others carry M11, -1 for kind
    // -3 and 3 otherwise.
    const int kinds[] = {1, -1, 1, -1, -2, -3};
    Insert(db, "tavo21.DB", "M1,M2,M3,M10,M16,M11,M18,mz,M8", kLines, [&](int i) {
        const int item = (i * 7) % kItems, kind = kinds[i % 6];
        const bool out = kind == 1;
        return std::vector<Variant>{Code(item),
                                    Name(item),
                                    Size(item),
                                    Contract(i % kContracts),
                                    out ? Variant(10.0) : Variant(),
                                    out ? Variant(0.0) : Variant(kind == -3 ? -1.0 : 3.0),
                                    kind,
                                    i % 25 == 24 ? 1 : 0,
                                    "2024-01-01"};
    });
    // Stock-take and purchase lines take item i%1000, so each item has two of each.
    Insert(db, "tavogj.DB", "Bh,Mc,Gg,Js", kRegisterLines, [](int i) {
        return std::vector<Variant>{Code(i % kItems), Name(i % kItems), Size(i % kItems), 5.0};
    });
    Insert(db, "tavopd.DB", "Bh,Mc,Gg,Js,Lx", kRegisterLines, [](int i) {
        // Odd lines are 盘亏 and even lines are 盘盈.
        return std::vector<Variant>{Code(i % kItems), Name(i % kItems), Size(i % kItems), 1.0,
                                    i % 2 ? "盘亏" : "盘盈"};
    });
    Insert(db, "tavo5.DB", "M1", 100, [](int i) { return std::vector<Variant>{"S" + std::to_string(i)}; });
    // M8 names one of the 100 suppliers S0 to S99 written just above.
    Insert(db, "tavo4.DB", "M7,M1,M2,M8,M10", kRegisterLines, [](int i) {
        return std::vector<Variant>{Code(i % kItems), Name(i % kItems), Size(i % kItems),
                                    "S" + std::to_string(i % 100), 2.0};
    });
}

void StockSummary(benchmark::State& state) {
    BenchProgram program("tavo-bench-stock", Fill);
    Form44->Show();
    Alternate(
        state, [] {}, [] { Form44->BitBtn1Click(nullptr); },
        [] {
            TQuery q;
            // The peer nets M16 against M11 per code, name and size.
            q.SetSQL("select M1,M2,M3,sum(M16) as o,sum(M11) as b from tavo21 group by M1,M2,M3");
            q.Open();
            double sum = 0;
            for (q.First(); !q.Eof(); q.Next())
                sum += q.FieldByName("o")->AsFloat() - q.FieldByName("b")->AsFloat();
            // The total is kept, so the walk of the grouped rows cannot be dropped.
            benchmark::DoNotOptimize(sum);
        },
        "group_by_ms");
    // Every item has movement lines, so a summary with fewer than 1000 rows has lost some.
    if (Form44->Table1->RecordCount() < kItems) state.SkipWithError("the summary listed too few items");
}
BENCHMARK(StockSummary)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
