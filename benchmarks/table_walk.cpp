// The data layer against raw sqlite3 over the same movement table of 100,000 lines (the shipped definition,
// its indexes included), measured side by side: every iteration runs the raw walk and the walk through
// TTable one after the other (alternating which goes first), so both see the same caches. The raw side is a
// warm connection with its statements prepared once. The reported time is TTable's; the counters give the
// raw time and the ratio. Also: the memory an open table keeps and one Edit/Post.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/table_defs.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"

#include "measure.h"

namespace {
constexpr int kRows = 100000;
constexpr int kContracts = 500;

// A data directory with tavo21.DB filled with movement-like lines, made once per run.
class MovementFile {
public:
    MovementFile()
        : dir_(std::filesystem::temp_directory_path() / ("tavo-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
        MakeTable();
        Fill();
    }
    ~MovementFile() {
        TDatabase::ForDirectory(dir_.string()).Detach(Path());
        std::filesystem::remove_all(dir_);
    }
    std::string Dir() const { return dir_.string(); }
    std::string Path() const { return TDatabase::ForDirectory(Dir()).FindFile("tavo21.DB"); }

private:
    // The shipped definition, with its indexes.
    void MakeTable() { CreateTable(MovementLineTableDef(), (dir_ / "tavo21.DB").string()); }

    void Fill() {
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
    std::filesystem::path dir_;
};

MovementFile& File() {
    static MovementFile file;
    return file;
}

std::string Filter(int contract) {
    return "m10='C" + std::to_string(contract) + "' and m18=1";
}

// The raw side: one connection kept open for the whole run with the page cache the program gives an
// attached file, and its two statements prepared once, so a walk is only SQLite's stepping.
class RawConnection {
public:
    RawConnection() {
        sqlite3_open_v2(File().Path().c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        // the text columns name the GBK collation; a byte comparison answers the equality test
        sqlite3_create_collation(db_, "GBK", SQLITE_UTF8, nullptr,
                                 [](void*, int na, const void* a, int nb, const void* b) {
                                     int c = std::memcmp(a, b, static_cast<size_t>(std::min(na, nb)));
                                     return c != 0 ? c : na - nb;
                                 });
        sqlite3_exec(db_, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "SELECT M1, M16 FROM tavo21 ORDER BY rowid", -1, &all_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT M1, M16 FROM tavo21 WHERE M10 = ? AND M18 = 1 ORDER BY rowid", -1,
                           &contract_, nullptr);
    }
    ~RawConnection() {
        sqlite3_finalize(all_);
        sqlite3_finalize(contract_);
        sqlite3_close(db_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // The two columns the TTable walk reads, of the lines that pass the WHERE (all when the contract is
    // negative), in stored order.
    double Walk(int contract) {
        sqlite3_stmt* st = contract < 0 ? all_ : contract_;
        std::string code = "C" + std::to_string(contract);
        if (contract >= 0) sqlite3_bind_text(st, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) { // the code's text read, as the walk's AsString reads it
            const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const std::string_view text(code, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            sum += sqlite3_column_double(st, 1) + static_cast<double>(text.size());
        }
        sqlite3_reset(st);
        return sum;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    sqlite3_stmt* contract_ = nullptr;
};

double RawWalk(int contract) {
    static RawConnection connection;
    return connection.Walk(contract);
}

double Walk(TTable& t) {
    double sum = 0;
    TField* pieces = t.FieldByName("M16");
    TField* code = t.FieldByName("M1");
    for (t.First(); !t.Eof(); t.Next())
        sum += pieces->AsFloat() + static_cast<double>(code->AsString().size());
    return sum;
}

void OpenTable(TTable& t, const std::string& filter) {
    t.SetDatabaseName(File().Dir());
    t.SetTableName("tavo21.DB");
    t.SetFilter(filter);
    t.SetFiltered(!filter.empty());
    t.Open();
}

// Times ours and raw alternately; the iteration time is ours. Counters: the raw side's mean, and the median
// of the pairs' ratios with its range.
void SideBySide(benchmark::State& state, const std::function<double(int)>& ours,
                const std::function<double(int)>& raw) {
    using Clock = std::chrono::steady_clock;
    double rawTotal = 0, sum = 0;
    std::vector<double> ratios;
    int i = 0;
    for (auto _ : state) {
        ++i;
        auto run = [&](const std::function<double(int)>& f, double& result) {
            auto start = Clock::now();
            result = f(i);
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        double a = 0, b = 0, oursResult = 0, rawResult = 0;
        if (i % 2) {
            b = run(raw, rawResult);
            a = run(ours, oursResult);
        } else {
            a = run(ours, oursResult);
            b = run(raw, rawResult);
        }
        // Both walk the same rows and add the same values: a walk that missed or misread a row differs.
        if (oursResult != rawResult) {
            state.SkipWithError(("the walk and its raw peer differ: " + std::to_string(oursResult) + " against " +
                                 std::to_string(rawResult))
                                    .c_str());
            break;
        }
        sum += oursResult;
        rawTotal += b;
        ratios.push_back(a / b);
        state.SetIterationTime(a);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["raw_ms"] = rawTotal * 1000 / i;
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
}

void UnfilteredOpenWalk(benchmark::State& state) {
    File();
    SideBySide(
        state,
        [](int) {
            TTable t;
            OpenTable(t, "");
            return Walk(t);
        },
        [](int) { return RawWalk(-1); });
}
BENCHMARK(UnfilteredOpenWalk)->UseManualTime()->Unit(benchmark::kMillisecond);

void FilteredOpenWalk(benchmark::State& state) {
    File();
    SideBySide(
        state,
        [](int) {
            TTable t;
            OpenTable(t, Filter(17));
            return Walk(t);
        },
        [](int) { return RawWalk(17); });
}
BENCHMARK(FilteredOpenWalk)->UseManualTime()->Unit(benchmark::kMillisecond);

void FilterChange(benchmark::State& state) {
    TTable t;
    OpenTable(t, Filter(0));
    SideBySide(
        state,
        [&t](int i) {
            t.SetFilter(Filter(i % kContracts));
            return Walk(t);
        },
        [](int i) { return RawWalk(i % kContracts); });
}
BENCHMARK(FilterChange)->UseManualTime()->Unit(benchmark::kMillisecond);

// Heap in use while an unfiltered table is open and has been walked to its end, beyond what it was before.
void OpenTableMemory(benchmark::State& state) {
    File();
    double extra = 0;
    for (auto _ : state) {
        size_t before = mallinfo2().uordblks;
        TTable t;
        OpenTable(t, "");
        Walk(t);
        extra = static_cast<double>(mallinfo2().uordblks - before);
    }
    state.counters["extra_MB"] = extra / (1024 * 1024);
    // SQLite's own memory, the page caches that stay with the attached files included.
    state.counters["sqlite_MB"] = static_cast<double>(sqlite3_memory_used()) / (1024 * 1024);
}
BENCHMARK(OpenTableMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

void TTableEditPost(benchmark::State& state) {
    TTable t;
    OpenTable(t, "");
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
