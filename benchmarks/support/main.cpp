// Every benchmark program starts as the program does: the heap's setting first, then the benchmarks.
#include <benchmark/benchmark.h>

#include "platform/sys/heap.h"

#include "run_end.h"

int main(int argc, char** argv) {
    KeepLargeBuffers();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    RunBenchmarksEnd();
    benchmark::Shutdown();
    return 0;
}
