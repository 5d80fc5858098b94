// The rent-out window as the books grow: a contract of 20 documents of 10 lines each among 10,000, 100,000
// or 1,000,000 movement lines (the argument). DocumentWindowOpen times the opening on the current contract
// (the document list, the last document's lines shown, the pick lists) and the line grid's drawing;
// DocumentChange times each 前单 and 后单 through the contract's documents with the grid drawn, its counter
// `worst_ms` the slowest change. Goal: at 1,000,000 lines within 2× the time at 10,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "contracts/document_window.h"
#include "contracts/movement_lines.h"
#include "platform/db/database.h"
#include "platform/vcl/user_input.h"
#include "shell/main_window.h"

#include "measure.h"
#include "program_bench.h"

namespace {

constexpr int kDocuments = 20;
constexpr int kDocumentLines = 10;
constexpr int kOtherContracts = 5000;
const char* const kContract = "HT1";

// The contract's documents first, then the other contracts' lines, each contract's documents of ten lines.
void Fill(const std::string& folder, long long lines) {
    TDatabase& db = TDatabase::ForDirectory(folder);
    const std::string contracts = db.Attach(db.FindFile("tavo3.DB"));
    const std::string movement = db.Attach(db.FindFile("tavo21.DB"));
    TWriteBatch batch(db);
    TStatement contract(db,
                        "INSERT INTO " + contracts +
                            ".tavo3 (M1, M2, M6, M11, M15, M19, M20) VALUES (?, '客户', '2020-01-01', '否', "
                            "0, 0, '租出合同')",
                        {});
    contract.Bind(1, kContract);
    contract.Step();
    TStatement line(db,
                    "INSERT INTO " + movement +
                        ".tavo21 (M1, M2, M3, M4, M6, M8, M10, M16, M17, M18, M20, M21) "
                        "VALUES (?, '钢管', ?, '米', 0.01, ?, ?, 10, 60, ?, ?, ?)",
                    {});
    for (long long i = 0; i < lines; ++i) {
        const bool own = i < kDocuments * kDocumentLines;
        const std::string number = own ? kContract : "HT" + std::to_string(2 + i % kOtherContracts);
        const int sequence =
            static_cast<int>(own ? i / kDocumentLines : i / (kOtherContracts * kDocumentLines)) + 1;
        line.Bind(1, "G" + std::to_string(i % 40));
        line.Bind(2, "规格" + std::to_string(i % 40));
        line.Bind(3, "2024-0" + std::to_string(1 + sequence % 9) + "-1" + std::to_string(sequence % 10));
        line.Bind(4, number);
        line.Bind(5, own || i % 3 ? 1 : -1);
        line.Bind(6, DocumentNumber(number, sequence));
        line.Bind(7, sequence);
        line.Step();
        line.Reset();
    }
}

class DocumentProgram {
public:
    explicit DocumentProgram(long long lines)
        : program_("tavo-bench-document", [lines](const std::string& folder) { Fill(folder, lines); }) {
        Form2->SetWidth(800);
        Form2->Show();
        UserInput::Type(Form2->Edit1, kContract);
        UserInput::PressKey(Form2->Edit1, VK_RETURN);
    }

private:
    BenchProgram program_;
};

// The rent-out lines as the grid draws them.
double Draw() {
    double cells = 0;
    for (const TDrawnCell& cell : Form18->DBGrid2->PaintCells())
        cells += static_cast<double>(cell.text.size());
    return cells;
}

// The first opening after the start also lets go of the lines table's unfiltered view of every line:
// `first_ms` is its time, `median_ms` the median of the openings.
void DocumentWindowOpen(benchmark::State& state) {
    DocumentProgram program(state.range(0));
    double cells = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Form18->PrepareForCurrentContract();
        cells = Draw();
        const double took = SecondsSince(start);
        state.SetIterationTime(took);
        times.push_back(took * 1000);
    }
    state.counters["cells"] = cells;
    state.counters["first_ms"] = times.front();
    state.counters["median_ms"] = Median(times);
}
BENCHMARK(DocumentWindowOpen)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void DocumentChange(benchmark::State& state) {
    DocumentProgram program(state.range(0));
    Form18->PrepareForCurrentContract();
    std::vector<double> times;
    bool back = true;
    for (auto _ : state) {
        // Back from the last document to the first, then forward again.
        const auto start = std::chrono::steady_clock::now();
        if (back)
            Form18->SpeedButton8Click(nullptr);
        else
            Form18->SpeedButton7Click(nullptr);
        benchmark::DoNotOptimize(Draw());
        const double took = SecondsSince(start);
        state.SetIterationTime(took);
        times.push_back(took * 1000);
        if (Form18->Query1->RecNo() == 1) back = false;
        if (Form18->Query1->RecNo() == Form18->Query1->RecordCount()) back = true;
    }
    state.counters["worst_ms"] = *std::max_element(times.begin(), times.end());
    state.counters["median_ms"] = Median(times);
}
BENCHMARK(DocumentChange)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(2 * (kDocuments - 1))
    ->Unit(benchmark::kMillisecond);

} // namespace
