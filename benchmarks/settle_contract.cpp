// Settling a contract by the cumulative algorithm as the settle command does (its lines copied into the
// work copy and read back from it, the pass, the statement written and the bill's query opened on it)
// beside one SQL statement that computes the same rent total with window functions (each line's running
// quantity in rent × days to the item's next line × daily rent). The contract's lines are real: several
// items rented out in batches, returned in part, some lost, freight fees. Both sides alternate pair by pair.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ship_tables.h"
#include "data/table_defs.h"
#include "data/table_file_check.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "settlement/statement_engine.h"
#include "settlement/statement_tables.h"

#include "measure.h"

namespace {

constexpr int kItems = 20;
constexpr int kLargeFileLines = 100000;
constexpr int kOtherContracts = 450;
const char* const kContract = "HT2024-001";     // 2,000 lines
const char* const kLargeContract = "HT2024-002"; // 8,000 lines, in the large file only
const TDateTime kPassEnd = EncodeDate(2024, 12, 31);

// Line j of a contract with `lines` lines: each item in turn, one week apart per item. An item's lines go
// out twice, back once, out, back once more; every twentieth a loss of two with its compensation; every
// fiftieth line of the contract a freight fee of its own code.
struct LineWriter {
    explicit LineWriter(TDatabase& db, const std::string& table)
        : insert(db,
                 "INSERT INTO " + table +
                     " (M1, M2, M3, M4, M5, M6, M8, M10, M11, M13, M16, M17, M18, M19, mz) "
                     "VALUES (?, ?, ?, '米', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {}) {}
    void Write(const std::string& contract, int j, int lines) {
        const bool fee = j % 50 == 49;
        const int item = fee ? -1 : j % kItems;
        const int step = j / kItems, phase = step % 5;
        const TDateTime date = EncodeDate(2023, 1, 1) + (static_cast<long long>(j) * 700) / lines;
        const bool out = fee || phase == 0 || phase == 1 || phase == 3;
        const bool loss = !out && step % 20 == 19;
        const double quantity = fee ? 0 : out ? 50 + step % 7 : loss ? 2 : 30 + step % 5;
        insert.Bind(1, fee ? std::string("YF") : "G" + std::to_string(item));
        insert.Bind(2, fee ? std::string("运费") : item % 2 ? "钢管" : "扣件");
        insert.Bind(3, fee ? std::string() : "规格" + std::to_string(item));
        insert.Bind(4, out ? Variant() : Variant(quantity));
        insert.Bind(5, fee ? 0.0 : 0.01 + 0.001 * item);
        insert.Bind(6, DateToIso(date));
        insert.Bind(7, contract);
        insert.Bind(8, out ? Variant() : Variant(quantity / 6));
        insert.Bind(9, fee ? Variant(35.0) : loss ? Variant(60.0) : Variant());
        insert.Bind(10, out ? Variant(quantity / 6) : Variant());
        insert.Bind(11, out ? Variant(quantity) : Variant());
        insert.Bind(12, out ? 1 : loss ? -2 : -1);
        insert.Bind(13, fee ? "运费" : "");
        insert.Bind(14, fee ? 1 : 0);
        insert.Step();
        insert.Reset();
    }
    TStatement insert;
};

// A program folder with the shipped tables: the contract alone (lines 0), or its lines spread evenly
// through a file of that many lines, among the 8,000-line contract's (in files of 100,000 lines and more)
// and other contracts'. Made once per run, when first asked for.
class ContractFolder {
public:
    explicit ContractFolder(int lines) {
        dir_ = std::filesystem::temp_directory_path() /
               ("tavo-settle-bench-" + std::to_string(getpid()) + "-" + std::to_string(lines));
        std::filesystem::create_directories(dir_);
        TDatabase::SetDataFolder(dir_.string()); // as the program does at start
        MakeShippedTables(dir_.string());
        RegisterWorkTables(); // as the program does at start
        TDatabase& db = TDatabase::ForDirectory(Dir());
        const std::string table = db.QualifiedTable(db.FindFile("tavo21.DB"));
        TWriteBatch batch(db);
        LineWriter writer(db, table);
        if (lines == 0) {
            for (int j = 0; j < 2000; ++j)
                writer.Write(kContract, j, 2000);
            return;
        }
        const int others = std::max(kOtherContracts, lines / 222);
        const int largeStep = lines >= kLargeFileLines ? lines / 8000 : 0;
        int contract = 0, large8000 = 0, other = 0;
        for (int i = 0; i < lines; ++i) {
            if (i % (lines / 2000) == 0 && contract < 2000) // the contracts' lines lie among the others'
                writer.Write(kContract, contract++, 2000);
            else if (largeStep && i % largeStep == 1 && large8000 < 8000)
                writer.Write(kLargeContract, large8000++, 8000);
            else
                writer.Write("HT" + std::to_string(other % others), other / others, 200), ++other;
        }
    }
    ~ContractFolder() { std::filesystem::remove_all(dir_); }
    ContractFolder(const ContractFolder&) = delete;
    ContractFolder& operator=(const ContractFolder&) = delete;
    std::string Dir() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

ContractFolder& Folder(int lines = 0) {
    static std::map<int, std::unique_ptr<ContractFolder>> folders;
    auto& folder = folders[lines];
    if (!folder) folder = std::make_unique<ContractFolder>(lines);
    return *folder;
}

void NameWorkTable(TTable& table, const std::string& dir, const char* file) {
    table.SetDatabaseName(dir);
    table.SetTableName(file);
}

// The engine's rent total in one statement: per item in date order, the quantity in rent after each
// line (fee lines move nothing) times the days to the item's next line, or to the end, times the rent.
const char* const kRentTotalSql =
    "select sum(round(days * inrent * m6, 3)) as rent from ("
    " select m6, coalesce(mz, 0) as fee,"
    "  sum(case when coalesce(mz, 0) <> 0 then 0 when m18 > 0 then coalesce(m17, 0) else -coalesce(m5, 0) end)"
    "   over (partition by m1 order by m8, rowid rows unbounded preceding) as inrent,"
    "  julianday(coalesce(lead(m8) over (partition by m1 order by m8, rowid), :end)) - julianday(m8) as days"
    " from tavo21 where m10 = :contract and m8 <= :end)"
    " where fee = 0";

double SqlRentTotal(TQuery& query, const char* contract) {
    query.Close();
    query.SetSQL(kRentTotalSql);
    query.ParamByName("contract").SetAsString(contract);
    query.ParamByName("end").SetAsString(DateToIso(kPassEnd));
    query.Open();
    return query.FieldByName("rent")->AsFloat();
}

// The settle command's work for the contract, in one commit as the command does it.
struct Settlement {
    explicit Settlement(const std::string& dir) : db(TDatabase::ForDirectory(dir)) {
        query.SetDatabaseName(dir);
        NameWorkTable(copy, dir, "tavo21t.DB");
        NameWorkTable(statement, dir, "tavo2t.DB");
        input.passEnd = kPassEnd;
        input.dateRule = 1; // 只算尾: a line's days run to the next line's date
    }
    double Run(const char* contract) {
        TWriteBatch batch(db);
        PassResult result = RunStatementPass(input, CopyContractLinesInto(copy, contract));
        WriteStatement(query, statement, result.statement, kCumulativeStatementSql);
        return result.totals.rentTotal;
    }
    TDatabase& db;
    TQuery query;
    TTable copy, statement;
    PassInput input;
};

// Args: lines of the contract (2,000 or 8,000), lines of the file (0: the contract alone).
// The settlement runs twice first (its objects then hold a result while making the next, as the window's
// do), then the heap does other work: the 8,000-line settlement, one in the other file and many small
// blocks let go. The iteration time is the settlement's wall time. Counters: the median of the pairs'
// wall-time ratios and their range; by the thread's CPU time, which waits for other programs do not
// stretch, the median ratio (`cpu_ratio`) and the steadiness, slowest ÷ fastest of those ratios
// (`spread`); the statement's time; the settlement's page faults, mean and worst. The rent totals of both
// sides must agree, or the benchmark fails.
void Settle(benchmark::State& state) {
    const int fileLines = static_cast<int>(state.range(1));
    const char* contract = state.range(0) == 8000 ? kLargeContract : kContract;
    Settlement settlement(Folder(fileLines).Dir());
    TQuery reference;
    reference.SetDatabaseName(Folder(fileLines).Dir());
    settlement.Run(contract);
    const double engine = settlement.Run(contract), sql = SqlRentTotal(reference, contract);
    if (engine <= 0 || std::abs(engine - sql) > 0.005) {
        state.SkipWithError(("rent totals differ: engine " + std::to_string(engine) + ", SQL " +
                             std::to_string(sql)).c_str());
        return;
    }
    Settlement(Folder(kLargeFileLines).Dir()).Run(kLargeContract);
    Settlement(Folder().Dir()).Run(kContract);
    LetGoOfManySmallBlocks();

    struct Side {
        double wall = 0, cpu = 0;
    };
    auto timed = [](auto&& work) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        benchmark::DoNotOptimize(work());
        return Side{SecondsSince(start), ThreadCpuSeconds() - cpuStart};
    };
    std::vector<double> ratios, cpuRatios, sqlTimes;
    double faults = 0, faultsMax = 0;
    for (auto _ : state) {
        Side ours, theirs;
        auto settle = [&] {
            const long before = MinorFaults();
            ours = timed([&] { return settlement.Run(contract); });
            const auto settleFaults = static_cast<double>(MinorFaults() - before);
            faults += settleFaults;
            faultsMax = std::max(faultsMax, settleFaults);
        };
        auto statement = [&] { theirs = timed([&] { return SqlRentTotal(reference, contract); }); };
        if (ratios.size() % 2 == 0) {
            statement();
            settle();
        } else {
            settle();
            statement();
        }
        state.SetIterationTime(ours.wall);
        ratios.push_back(ours.wall / theirs.wall);
        cpuRatios.push_back(ours.cpu / theirs.cpu);
        sqlTimes.push_back(theirs.wall * 1000);
    }
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = *low;
    state.counters["ratio_max"] = *high;
    state.counters["cpu_ratio"] = Median(cpuRatios);
    state.counters["spread"] = Spread(cpuRatios);
    state.counters["sql_ms"] = Median(sqlTimes);
    state.counters["faults"] = faults / static_cast<double>(ratios.size());
    state.counters["faults_max"] = faultsMax;
    state.counters["rent"] = engine;
}
BENCHMARK(Settle)
    ->Args({2000, 0})
    ->Args({2000, kLargeFileLines})
    ->Args({8000, kLargeFileLines})
    ->Args({2000, 10000})
    ->Args({2000, 1000000})
    ->UseManualTime()
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);

// The parts of a settlement on their own, and the lines read from tavo21.DB itself (as the statistics pass
// reads them).
void ReadLines(benchmark::State& state) {
    TDatabase& db = TDatabase::ForDirectory(Folder().Dir()); // the folders made before the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadContractLines(db, kContract));
}
BENCHMARK(ReadLines)->Unit(benchmark::kMillisecond);

void CopyLines(benchmark::State& state) {
    TTable copy;
    NameWorkTable(copy, Folder().Dir(), "tavo21t.DB");
    for (auto _ : state) {
        TWriteBatch batch(copy.Database());
        benchmark::DoNotOptimize(CopyContractLinesInto(copy, kContract));
    }
}
BENCHMARK(CopyLines)->Unit(benchmark::kMillisecond);

// The engine by algorithm: 0 cumulative, 1 deduction (with still-in-rent rows), 2 straight listing.
void Engine(benchmark::State& state) {
    const auto lines = ReadContractLines(TDatabase::ForDirectory(Folder().Dir()), kContract);
    PassInput input;
    input.passEnd = kPassEnd;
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
    NameWorkTable(statement, Folder().Dir(), "tavo2t.DB");
    PassInput input;
    input.passEnd = kPassEnd;
    const PassResult result = RunStatementPass(input, ReadContractLines(statement.Database(), kContract));
    for (auto _ : state) {
        TWriteBatch batch(statement.Database());
        WriteStatement(query, statement, result.statement, kCumulativeStatementSql);
    }
}
BENCHMARK(WriteAndReadBack)->Unit(benchmark::kMillisecond);

} // namespace
