// Work a benchmark program keeps from one benchmark to the next (a program with its windows), let go once
// every benchmark has run, while everything it was made with still stands.
#pragma once

#include <functional>
#include <vector>

inline std::vector<std::function<void()>>& AtBenchmarksEnd() {
    static std::vector<std::function<void()>> steps;
    return steps;
}

inline void RunBenchmarksEnd() {
    for (auto step = AtBenchmarksEnd().rbegin(); step != AtBenchmarksEnd().rend(); ++step)
        (*step)();
    AtBenchmarksEnd().clear();
}
