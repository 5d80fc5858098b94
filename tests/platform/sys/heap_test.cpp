// The heap's start-up setting: large buffers stay mapped for the next one instead of faulting in anew,
// measured in a freshly started process.
#include "platform/sys/heap.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Pages first touched while making and filling a buffer of `bytes`.
long FaultsOfABuffer(size_t bytes) {
    const long before = MinorFaults();
    auto buffer = std::make_unique<char[]>(bytes);
    std::memset(buffer.get(), 1, bytes);
    return MinorFaults() - before;
}

// The measurement, in a process of its own: after earlier large buffers of the same process the allocator
// adjusts its own limits, so there the first buffer may already come from touched pages, setting or not.
// Exits with 0 when every buffer after the first reused mapped pages.
[[noreturn]] void MeasureAndExit() {
    prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0); // each page faults on its own, so the count shows them
    KeepLargeBuffers();
    constexpr size_t kMB = 1024 * 1024;
    FaultsOfABuffer(8 * kMB); // a report's pages: mapped once
    const long again = FaultsOfABuffer(8 * kMB);
    { // a statistics pass's rows, 96 MB in 64 KB blocks, let go
        std::vector<std::unique_ptr<char[]>> rows;
        for (size_t i = 0; i < 96 * 16; ++i) {
            rows.push_back(std::make_unique<char[]>(64 * 1024));
            std::memset(rows.back().get(), 1, 64 * 1024);
        }
    }
    const long afterRows = FaultsOfABuffer(8 * kMB); // 2,048 pages when they fault in anew
    std::fprintf(stderr, "faults: %ld again, %ld after the rows\n", again, afterRows);
    std::_Exit(again < 64 && afterRows < 64 ? 0 : 1);
}

TEST(Heap, BuffersReuseMappedPagesAfterWorkLargerThanTheHeapKeeps) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child is the test program started anew
    EXPECT_EXIT(MeasureAndExit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
