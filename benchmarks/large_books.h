// The books of a large depot for the benchmarks that start the program: 100,000 contracts (every
// twentieth settled, every fourth a 租入合同) and the given number of movement lines spread over them.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>

#include "platform/db/database.h"
#include "platform/sys/datetime.h"

inline constexpr int kContracts = 100000;

inline void FillLarge(const std::string& folder, long long lineCount) {
    TDatabase& db = TDatabase::ForDirectory(folder);
    const std::string contracts = db.Attach(db.FindFile("tavo3.DB"));
    const std::string lines = db.Attach(db.FindFile("tavo21.DB"));
    TWriteBatch batch(db);
    TStatement contract(db,
                        "INSERT INTO " + contracts +
                            ".tavo3 (M1, M2, M6, M11, M15, M19, M20) VALUES (?, ?, ?, '否', ?, 0, ?)",
                        {});
    TStatement line(db,
                    "INSERT INTO " + lines +
                        ".tavo21 (M1, M2, M3, M4, M6, M8, M10, M16, M17, M18, M20) "
                        "VALUES (?, '钢管', ?, '米', 0.01, ?, ?, ?, ?, ?, ?)",
                    {});
    for (int i = 0; i < kContracts; ++i) {
        const std::string number = "HT" + std::to_string(100000 + i);
        contract.Bind(1, number);
        contract.Bind(2, "客户" + std::to_string(i % 5000));
        contract.Bind(3, DateToIso(EncodeDate(2015, 1, 1) + i % 3000));
        contract.Bind(4, i % 20 == 0 ? 1 : 0); // every twentieth settled
        contract.Bind(5, i % 4 == 0 ? "租入合同" : "租出合同");
        contract.Step();
        contract.Reset();
    }
    for (long long i = 0; i < lineCount; ++i) {
        const std::string number = "HT" + std::to_string(100000 + i % kContracts);
        line.Bind(1, "G" + std::to_string(i % 40));
        line.Bind(2, "规格" + std::to_string(i % 40));
        line.Bind(3, DateToIso(EncodeDate(2015, 1, 1) + i % 3000));
        line.Bind(4, number);
        line.Bind(5, static_cast<double>(10 + i % 30));
        line.Bind(6, static_cast<double>(60 + i % 30));
        line.Bind(7, i % 3 == 0 ? -1 : 1);
        line.Bind(8, number + "-1");
        line.Step();
        line.Reset();
    }
}


// Runs `make` in a child process, so that this one's heap stays as fresh as a starting program's; a
// failure there is printed and ends the benchmark.
inline void MakeInChild(const std::function<void()>& make) {
    const pid_t child = fork();
    if (child == 0) {
        int status = 0;
        try {
            make();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            status = 1;
        }
        _exit(status);
    }
    int status = 1;
    waitpid(child, &status, 0);
    if (status != 0) std::abort();
}
