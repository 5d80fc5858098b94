// Movement lines and pass inputs of the engine tests: one item in March 2024, daily rent 0.01 unless given.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settlement/statement_engine.h"

// Every date in the engine tests falls in March 2024, and day is the day of that month.
inline TDateTime March(int day) {
    return EncodeDate(2024, 3, day);
}

// Kind "1" puts the quantity in m17 and a sixth of it in m16; any other kind puts it in m5 and
// m11, so 60 gives 10. A code starting with 'B' gets the name 钢管B.
inline MovementLine Line(const char* code, const char* kind, int day, double quantity, double rent = 0.01) {
    MovementLine line;
    line.m1 = code;
    line.m2 = std::string("钢管") + (code[0] == 'B' ? "B" : "");
    line.m3 = "φ48";
    line.m4 = "米";
    line.m6 = rent;
    line.m8 = March(day);
    line.m18 = kind;
    if (std::string(kind) == "1") {
        line.m17 = quantity;
        line.m16 = quantity / 6;
    } else {
        line.m5 = quantity;
        line.m11 = quantity / 6;
    }
    return line;
}
inline MovementLine Out(int day, double quantity, const char* code = "A") {
    return Line(code, "1", day, quantity);
}
inline MovementLine Back(int day, double quantity, const char* code = "A") {
    return Line(code, "-1", day, quantity);
}
// A fee is a zero-quantity line of the given kind, with the amount in both m13 and m9 and mz set
// to 1.
inline MovementLine Fee(const char* kind, int day, double amount, const char* remark,
                        const char* code = "A") {
    MovementLine line = Line(code, kind, day, 0);
    line.m13 = amount;
    line.m9 = amount;
    line.m19 = remark;
    line.mz = 1;
    return line;
}

inline PassInput Pass(int rule, int startMode = 0, TDateTime start = March(1)) {
    // Indexed by rule, so rule must be 0 to 3: rules 0 and 1 adjust by 0 days, 2 by +1 and 3 by
    // -1.
    static const int kAdjustment[] = {0, 0, 1, -1};
    PassInput input;
    input.startMode = startMode;
    input.periodStart = start;
    input.passEnd = March(31);
    input.dateRule = rule;
    input.dayAdjustment = kAdjustment[rule];
    return input;
}

inline std::vector<StatementRow> Rows(const PassResult& result) {
    std::vector<StatementRow> rows = result.statement;
    EXPECT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().m2, "合计");
    rows.pop_back();
    return rows;
}

// A row with no day count shows as -99.
inline std::vector<double> Days(const PassResult& result) {
    std::vector<double> days;
    for (const StatementRow& row : Rows(result))
        days.push_back(row.m16.value_or(-99));
    return days;
}
