// Holiday suspension refunds: the rent of what the customer holds during a period, computed for the
// holiday window's note and for a settlement pass.
#pragma once

#include <vector>

#include "settlement/statement_engine.h"

// The window's computation over its own copy of the contract's equipment lines.
struct HolidayWindowRefund {
    std::vector<StatementRow> rows;    // period by period: main, rent-out and return rows; the total row last
    std::vector<double> periodRefunds; // each period's refund (M4), in the periods' order
    double total = 0;
};
// withMovements: "报停期允许出退库", the rent-outs and returns inside a period get rows of their own.
HolidayWindowRefund ComputeHolidayWindowRefund(const std::vector<HolidayPeriod>& periods,
                                               const std::vector<MovementLine>& lines, bool withMovements,
                                               int dateRule);

// The engine's step: each period clipped to the pass (input.passStart to input.passEnd); a period wholly
// inside it counts its stored refund.
double SettlementHolidayRefund(const PassInput& input, const std::vector<MovementLine>& lines);
