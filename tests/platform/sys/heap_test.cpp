// The heap's start-up setting: large buffers stay mapped for the next one instead of faulting in anew.
#include "platform/sys/heap.h"

#include <sys/prctl.h>
#include <sys/resource.h>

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

TEST(Heap, BuffersReuseMappedPagesAfterWorkLargerThanTheHeapKeeps) {
    prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0); // each page faults on its own, so the count shows them
    KeepLargeBuffers();
    constexpr size_t kMB = 1024 * 1024;
    FaultsOfABuffer(8 * kMB); // a report's pages: mapped once
    EXPECT_LT(FaultsOfABuffer(8 * kMB), 64);
    { // a statistics pass's rows, 96 MB in 64 KB blocks, let go
        std::vector<std::unique_ptr<char[]>> rows;
        for (size_t i = 0; i < 96 * 16; ++i) {
            rows.push_back(std::make_unique<char[]>(64 * 1024));
            std::memset(rows.back().get(), 1, 64 * 1024);
        }
    }
    EXPECT_LT(FaultsOfABuffer(8 * kMB), 64); // 2,048 pages when they fault in anew
}

} // namespace
