// Settling a contract of 2,000 movement lines by the cumulative algorithm (reading its lines, the work
// copy, the engine, writing the statement) beside a plain SQL aggregate over the same lines.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "data/ship_tables.h"
#include "data/table_defs.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "settlement/statement_engine.h"
#include "settlement/statement_tables.h"

namespace {

constexpr int kLines = 2000;
constexpr int kItems = 40;
const char* const kContract = "HT2024-001";

// A program folder with the shipped tables and one contract's lines over two years, made once per run.
class ContractFolder {
public:
    ContractFolder() {
        dir_ = std::filesystem::temp_directory_path() / ("tavo-settle-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        MakeShippedTables(dir_.string());
        TDatabase::SetWorkTables(WorkTableFiles()); // as the program does at start
        TTable lines;
        lines.SetDatabaseName(Dir());
        lines.SetTableName("tavo21.DB");
        lines.Open();
        TWriteBatch batch(lines.Database());
        for (int i = 0; i < kLines; ++i) {
            const int item = i % kItems;
            const bool out = i % 5 < 3;
            const bool fee = i % 50 == 49;
            lines.Append();
            lines.FieldByName("M1")->SetAsString("G" + std::to_string(item));
            lines.FieldByName("M2")->SetAsString(item % 2 ? "钢管" : "扣件");
            lines.FieldByName("M3")->SetAsString("规格" + std::to_string(item));
            lines.FieldByName("M4")->SetAsString("米");
            lines.FieldByName("M6")->SetAsFloat(0.012);
            lines.FieldByName("M8")->SetAsDateTime(EncodeDate(2023, 1, 1) + i * 730 / kLines);
            lines.FieldByName("M10")->SetAsString(kContract);
            lines.FieldByName("M18")->SetAsInteger(out ? 1 : -1);
            lines.FieldByName(out ? "M17" : "M5")->SetAsFloat(60 + i % 7);
            lines.FieldByName(out ? "M16" : "M11")->SetAsFloat(10 + i % 3);
            lines.FieldByName("mz")->SetAsInteger(fee ? 1 : 0);
            if (fee) {
                lines.FieldByName("M13")->SetAsFloat(35);
                lines.FieldByName("M19")->SetAsString("运费");
            }
            lines.Post();
        }
    }
    ~ContractFolder() { std::filesystem::remove_all(dir_); }
    std::string Dir() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

ContractFolder& Folder() {
    static ContractFolder folder;
    return folder;
}

void NameWorkTable(TTable& table, const char* file) {
    table.SetDatabaseName(Folder().Dir());
    table.SetTableName(file);
}

double Aggregate(TQuery& query) {
    double sum = 0;
    query.Close();
    query.SetSQL("select m1, sum(m17)-sum(m5) as wtsl from tavo21 where m10=:contract group by m1");
    query.ParamByName("contract").SetAsString(kContract);
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        sum += query.FieldByName("wtsl")->AsFloat();
    return sum;
}

// Wall and CPU seconds of one call.
struct Timing {
    double wall = 0, cpu = 0;
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class Work>
Timing Time(const Work& work) {
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = ThreadCpuSeconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
            ThreadCpuSeconds() - cpu};
}

// The settlement and the aggregate alternate within each iteration, so both meet the same load; the
// iteration time is the settlement's, the counters give the aggregate's times and the ratios.
void SettleCumulative(benchmark::State& state) {
    TQuery query, aggregate;
    query.SetDatabaseName(Folder().Dir());
    aggregate.SetDatabaseName(Folder().Dir());
    TTable copy, statement;
    NameWorkTable(copy, "tavo21t.DB");
    NameWorkTable(statement, "tavo2t.DB");
    PassInput input;
    input.passEnd = EncodeDate(2024, 12, 31);
    input.dateRule = 1;
    double sum = 0;
    Timing settleTotal, aggregateTotal;
    int i = 0;
    for (auto _ : state) {
        auto settle = [&] {
            std::vector<MovementLine> lines = ReadContractLines(TDatabase::ForDirectory(Folder().Dir()), kContract);
            // As the settle command: the copy and the statement share one commit.
            TWriteBatch batch(copy.Database());
            CopyContractLinesInto(copy, kContract);
            PassResult result = RunStatementPass(input, lines);
            WriteStatement(query, statement, result.statement, kCumulativeStatementSql);
            sum += result.totals.rentTotal;
        };
        auto aggregateOnce = [&] { sum += Aggregate(aggregate); };
        Timing a, b;
        if (++i % 2) {
            b = Time(aggregateOnce);
            a = Time(settle);
        } else {
            a = Time(settle);
            b = Time(aggregateOnce);
        }
        settleTotal.wall += a.wall, settleTotal.cpu += a.cpu;
        aggregateTotal.wall += b.wall, aggregateTotal.cpu += b.cpu;
        state.SetIterationTime(a.wall);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["cpu_ms"] = settleTotal.cpu * 1000 / i;
    state.counters["aggregate_ms"] = aggregateTotal.wall * 1000 / i;
    state.counters["aggregate_cpu_ms"] = aggregateTotal.cpu * 1000 / i;
    state.counters["ratio"] = settleTotal.wall / aggregateTotal.wall;
    state.counters["cpu_ratio"] = settleTotal.cpu / aggregateTotal.cpu;
}
BENCHMARK(SettleCumulative)->UseManualTime()->Unit(benchmark::kMillisecond);

void AggregateQuantityPerItem(benchmark::State& state) {
    TQuery query;
    query.SetDatabaseName(Folder().Dir());
    double sum = 0;
    for (auto _ : state)
        sum += Aggregate(query);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(AggregateQuantityPerItem)->Unit(benchmark::kMillisecond);

// The parts of a settlement on their own.
void ReadLines(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadContractLines(TDatabase::ForDirectory(Folder().Dir()), kContract));
}
BENCHMARK(ReadLines)->Unit(benchmark::kMillisecond);

void CopyLines(benchmark::State& state) {
    TTable copy;
    NameWorkTable(copy, "tavo21t.DB");
    for (auto _ : state) {
        TWriteBatch batch(copy.Database());
        CopyContractLinesInto(copy, kContract);
    }
}
BENCHMARK(CopyLines)->Unit(benchmark::kMillisecond);

// The engine by algorithm: 0 cumulative, 1 deduction (with still-in-rent rows), 2 straight listing.
void Engine(benchmark::State& state) {
    const auto lines = ReadContractLines(TDatabase::ForDirectory(Folder().Dir()), kContract);
    PassInput input;
    input.passEnd = EncodeDate(2024, 12, 31);
    const SettlementAlgorithm algorithms[] = {SettlementAlgorithm::Cumulative, SettlementAlgorithm::Deduction,
                                              SettlementAlgorithm::StraightListing};
    input.algorithm = algorithms[state.range(0)];
    input.options.showInRent = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(RunStatementPass(input, lines));
}
BENCHMARK(Engine)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void WriteAndReadBack(benchmark::State& state) {
    TQuery query;
    query.SetDatabaseName(Folder().Dir());
    TTable statement;
    NameWorkTable(statement, "tavo2t.DB");
    PassInput input;
    input.passEnd = EncodeDate(2024, 12, 31);
    const PassResult result = RunStatementPass(input, ReadContractLines(statement.Database(), kContract));
    for (auto _ : state) {
        TWriteBatch batch(statement.Database());
        WriteStatement(query, statement, result.statement, kCumulativeStatementSql);
    }
}
BENCHMARK(WriteAndReadBack)->Unit(benchmark::kMillisecond);

} // namespace
