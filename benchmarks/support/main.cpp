// Every benchmark program starts as the program does: the heap's setting first, then the benchmarks.
// A benchmark that reported an error (a row that differs from its peer's, a side that failed) makes the
// program exit with 1, so that no figure is taken from a run whose results were wrong.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/sys/heap.h"

#include "run_end.h"

namespace {

// Shows the runs as the chosen format does and counts those that ended in an error.
class ErrorCountingReporter : public benchmark::BenchmarkReporter {
public:
    explicit ErrorCountingReporter(benchmark::BenchmarkReporter* shown) : shown_(shown) {}
    bool ReportContext(const Context& context) override {
        shown_->SetOutputStream(&GetOutputStream());
        shown_->SetErrorStream(&GetErrorStream());
        return shown_->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) ++errors_;
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }
    int Errors() const { return errors_; }

private:
    benchmark::BenchmarkReporter* shown_;
    int errors_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    KeepLargeBuffers();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ErrorCountingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RunBenchmarksEnd();
    benchmark::Shutdown();
    if (reporter.Errors() > 0) {
        std::fprintf(stderr, "%d benchmark run(s) reported an error\n", reporter.Errors());
        return 1;
    }
    return 0;
}
