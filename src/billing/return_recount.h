// The return situation's recount as plain functions: per item the carry-over before a period, what went
// out and came back within it and what is still out, then the rows shown with a "小计" after each name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sys/datetime.h"

// An item is the combination of code, name, size and unit.
struct ReturnItem {
    std::string m1, m2, m3, m4;
    bool operator==(const ReturnItem&) const = default;
};

// A counted movement line; empty values count as 0.
struct CountedLine {
    ReturnItem item;
    TDateTime m8 = 0;
    std::optional<double> m16, m17, m11, m5;
};

// What the work tables hold per item, in the number forms they are written in (pieces whole,
// quantities to the thousandth).
struct ReturnCounts {
    ReturnItem item;
    double jzjs = 0, jzsl = 0; // carry-over
    double m16 = 0, m17 = 0;   // out in the period
    double m11 = 0, m5 = 0;    // back in the period
    double wtgs = 0, wtsl = 0; // still out
};

inline constexpr const char* kSubtotalName = "小计";

// A count of pieces as the tables keep it: the value read as a whole number.
double WholePieces(double value);
// A quantity as the tables keep it: value + 0.000001 at three decimals.
double Thousandths(double value);

// One entry per item of the lines, in order of first appearance: the carry-over (lines before start)
// and the period's sums (start and end days included); lines after the end count nowhere but still
// give their item a row.
std::vector<ReturnCounts> CountReturnItems(const std::vector<CountedLine>& lines, TDateTime start,
                                           TDateTime end);

// The rows shown: the items (already in their order) with a subtotal row at each change of name and
// after the last item, also when there is none. Still-out values are recomputed from the stored ones.
std::vector<ReturnCounts> ReturnRowsWithSubtotals(const std::vector<ReturnCounts>& ordered);
