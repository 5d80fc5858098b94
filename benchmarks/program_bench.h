// What the window-level benchmarks share: a program folder with the shipped tables, filled and made the
// current folder, with every window created on the headless backend; and a side-by-side measurement of
// our code against plain SQL, the sides alternating, each after an untimed reset.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/ship_tables.h"
#include "platform/db/query.h"
#include "platform/sys/files.h"
#include "platform/vcl/application.h"
#include "platform/vcl/headless_backend.h"
#include "shell/creation_order.h"

#include "measure.h"

inline void Execute(const std::string& sql) {
    TQuery q;
    q.SetSQL(sql);
    q.ExecSQL();
}

class BenchProgram {
public:
    // The windows are made on the given backend, the headless one without.
    BenchProgram(const std::string& name, const std::function<void(const std::string&)>& fill,
                 Backend* backend = nullptr)
        : folder_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))),
          previous_(std::filesystem::current_path()) {
        std::filesystem::create_directories(folder_);
        MakeShippedTables(folder_.string());
        fill(folder_.string());
        SetCurrentDir(folder_.string());
        SetBackend(backend ? backend : &backend_);
        new TApplication;
        CreateSplash();
        CreateWindows();
    }
    ~BenchProgram() {
        delete Application;
        SetBackend(nullptr);
        SetCurrentDir(previous_.string());
        std::filesystem::remove_all(folder_);
    }
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

private:
    std::filesystem::path folder_, previous_;
    HeadlessBackend backend_;
};

// Times ours and sql alternately, each after its reset; the iteration time is ours. Counters: the SQL
// side's mean under sqlCounter, and the median of the pairs' ratios with its range. With same, every
// side's result is checked after it ran (not timed): the run fails at the first that differs.
inline void Alternate(benchmark::State& state, const std::function<void()>& resetOurs,
                      const std::function<void()>& ours, const std::function<void()>& resetSql,
                      const std::function<void()>& sql, const char* sqlCounter,
                      const std::function<bool()>& same = nullptr) {
    bool differs = false;
    auto timed = [&](const std::function<void()>& reset, const std::function<void()>& work) {
        reset();
        const auto start = std::chrono::steady_clock::now();
        work();
        const double seconds = SecondsSince(start);
        differs = differs || (same && !same());
        return seconds;
    };
    double sqlTotal = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        double a = 0, b = 0;
        if (ratios.size() % 2 == 0) {
            b = timed(resetSql, sql);
            a = timed(resetOurs, ours);
        } else {
            a = timed(resetOurs, ours);
            b = timed(resetSql, sql);
        }
        if (differs) {
            state.SkipWithError("the two sides' results differ");
            return;
        }
        sqlTotal += b;
        ratios.push_back(a / b);
        state.SetIterationTime(a);
    }
    state.counters[sqlCounter] = sqlTotal * 1000 / static_cast<double>(ratios.size());
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
}

inline void Alternate(benchmark::State& state, const std::function<void()>& reset,
                      const std::function<void()>& ours, const std::function<void()>& sql,
                      const char* sqlCounter, const std::function<bool()>& same = nullptr) {
    Alternate(state, reset, ours, reset, sql, sqlCounter, same);
}
