// The heap's start-up setting: large buffers come from the heap and stay with it for the next one instead
// of being mapped and faulted in anew, measured by the allocator's own figures in a freshly started process.
#include "platform/sys/heap.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<char[]> FilledBuffer(size_t bytes) {
    auto buffer = std::make_unique<char[]>(bytes);
    std::memset(buffer.get(), 1, bytes);
    return buffer;
}

// The measurement, in a process of its own: after earlier large buffers of the same process the allocator
// raises its own limits, so there a buffer may come from the heap, setting or not. Exits with 0 when every
// buffer came from the heap, stayed with it once freed and was reused without growing it.
[[noreturn]] void MeasureAndExit() {
    KeepLargeBuffers();
    constexpr size_t kMB = 1024 * 1024;
    auto pages = FilledBuffer(8 * kMB); // a report's pages
    const size_t mapped = mallinfo2().hblkhd;
    pages.reset();
    const size_t kept = mallinfo2().arena;
    { // a statistics pass's rows, 96 MB in 64 KB blocks, let go
        std::vector<std::unique_ptr<char[]>> rows;
        for (size_t i = 0; i < 96 * 16; ++i)
            rows.push_back(FilledBuffer(64 * 1024));
    }
    const size_t before = mallinfo2().arena;
    pages = FilledBuffer(8 * kMB);
    const size_t grown = mallinfo2().arena - before, mappedAgain = mallinfo2().hblkhd;
    std::fprintf(stderr, "mapped %zu, kept %zu, grown %zu, mapped again %zu\n", mapped, kept, grown, mappedAgain);
    std::_Exit(mapped == 0 && kept >= 8 * kMB && grown == 0 && mappedAgain == 0 ? 0 : 1);
}

// Whether AddressSanitizer replaces the allocator whose figures the measurement reads.
constexpr bool kAllocatorReplaced =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

TEST(Heap, BuffersReuseTheHeapAfterWorkLargerThanItKeeps) {
    if (kAllocatorReplaced)
        GTEST_SKIP() << "AddressSanitizer replaces the C library's allocator, whose figures this test measures";
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child is the test program started anew
    EXPECT_EXIT(MeasureAndExit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
