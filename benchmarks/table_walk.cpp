// Walking a filtered movement table of 100,000 rows through TTable against the same walk with raw
// sqlite3 calls, and a single Edit/Post on that table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"

namespace {

constexpr int kRows = 100000;
constexpr int kContracts = 500;

// A data directory with tavo21.DB filled with movement-like lines, made once per run.
class MovementFile {
public:
    MovementFile() {
        dir_ = std::filesystem::temp_directory_path() / ("tavo-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        TableDef def{"tavo21.DB", {}, {}, {}};
        auto alpha = [&](const char* n, int size) { def.fields.push_back({n, TFieldType::ftString, size}); };
        auto number = [&](const char* n) { def.fields.push_back({n, TFieldType::ftFloat, 0}); };
        alpha("M1", 10), alpha("M2", 30), alpha("M3", 20), alpha("M4", 6), number("M5"), number("M6");
        def.fields.push_back({"M8", TFieldType::ftDate, 0});
        number("M9"), alpha("M10", 12), number("M11"), number("M13"), number("M16"), number("M17"),
            number("M18");
        alpha("M19", 20), alpha("M20", 16), def.fields.push_back({"M21", TFieldType::ftInteger, 0}),
            number("mz");
        CreateTable(def, Path());
        TDatabase& db = TDatabase::ForDirectory(dir_.string());
        std::string alias = db.Attach(Path());
        TWriteBatch batch(db);
        TStatement st(
            db,
            "INSERT INTO " + alias +
                ".tavo21 (M1, M2, M3, M4, M5, M6, M8, M9, M10, M11, M13, M16, M17, M18, M19, M20, M21, mz) "
                "VALUES (?, '钢管', 'φ48×3.5', '米', 0, 0.015, ?, 0, ?, 0, 0, ?, ?, ?, '', ?, 1, NULL)",
            {Path()});
        for (int i = 0; i < kRows; ++i) {
            std::string contract = "C" + std::to_string(i % kContracts);
            st.Bind(1, "G" + std::to_string(i % 40));
            st.Bind(2, "2024-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10));
            st.Bind(3, contract);
            st.Bind(4, static_cast<double>(i % 30));
            st.Bind(5, static_cast<double>(i % 30) * 6);
            st.Bind(6, i % 3 == 0 ? -1.0 : 1.0);
            st.Bind(7, contract + "-1");
            st.Step();
            st.Reset();
        }
    }
    ~MovementFile() {
        TDatabase::ForDirectory(dir_.string()).Detach(Path());
        std::filesystem::remove_all(dir_);
    }
    std::string Dir() const { return dir_.string(); }
    std::string Path() const { return (dir_ / "tavo21.DB").string(); }

private:
    std::filesystem::path dir_;
};

MovementFile& File() {
    static MovementFile file;
    return file;
}

const char* kFilter = "m10='C17' and m18=1";

void TTableFilteredWalk(benchmark::State& state) {
    double sum = 0;
    for (auto _ : state) {
        TTable t;
        t.SetDatabaseName(File().Dir());
        t.SetTableName("tavo21.DB");
        t.SetFilter(kFilter);
        t.SetFiltered(true);
        t.Open();
        TField* pieces = t.FieldByName("M16");
        TField* code = t.FieldByName("M1");
        for (t.First(); !t.Eof(); t.Next())
            sum += pieces->AsFloat() + static_cast<double>(code->AsString().size());
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(TTableFilteredWalk)->Unit(benchmark::kMillisecond);

void RawSqliteFilteredWalk(benchmark::State& state) {
    double sum = 0;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(File().Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        // the text columns name the GBK collation; a byte comparison answers the equality test
        sqlite3_create_collation(db, "GBK", SQLITE_UTF8, nullptr,
                                 [](void*, int na, const void* a, int nb, const void* b) {
                                     int c = std::memcmp(a, b, static_cast<size_t>(std::min(na, nb)));
                                     return c != 0 ? c : na - nb;
                                 });
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT M1, M16 FROM tavo21 WHERE M10 = ? AND M18 = 1 ORDER BY rowid", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, "C17", -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            sum += sqlite3_column_double(st, 1) + static_cast<double>(sqlite3_column_bytes(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(RawSqliteFilteredWalk)->Unit(benchmark::kMillisecond);

void TTableEditPost(benchmark::State& state) {
    TTable t;
    t.SetDatabaseName(File().Dir());
    t.SetTableName("tavo21.DB");
    t.Open();
    t.SetRecNo(kRows / 2);
    int n = 0;
    for (auto _ : state) {
        t.Edit();
        t.FieldByName("M19")->SetAsString("备注" + std::to_string(++n));
        t.Post();
    }
}
BENCHMARK(TTableEditPost)->Unit(benchmark::kMicrosecond);

} // namespace
