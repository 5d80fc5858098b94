// The quantity in rent at a date counts every line dated on or before it; a line dated on a period's
// first day is in that quantity and so is no in-period movement of the window's note.
#include "settlement/holiday_refund.h"

#include <cmath>
#include <map>
#include <tuple>

#include "contracts/contract_rules.h"

namespace {

struct InRentGroup {
    const MovementLine* line; // code, name, size, unit and daily rent of the group
    double pieces = 0, quantity = 0;
};

// Groups of code, name, size, unit and daily rent in key order, with a quantity in rent above
// zero and a daily rent.
std::vector<InRentGroup> InRentAt(const std::vector<MovementLine>& lines, TDateTime date) {
    TextKeys texts;
    std::map<std::tuple<TextKey, TextKey, TextKey, TextKey, std::optional<double>>, InRentGroup> groups;
    for (const MovementLine& line : lines) {
        if (!line.m8 || *line.m8 > date) continue;
        auto [entry, fresh] = groups.try_emplace(
            {texts.Of(line.m1), texts.Of(line.m2), texts.Of(line.m3), texts.Of(line.m4), line.m6},
            InRentGroup{&line});
        entry->second.pieces += line.m16.value_or(0) - line.m11.value_or(0);
        entry->second.quantity += line.m17.value_or(0) - line.m5.value_or(0);
    }
    std::vector<InRentGroup> inRent;
    for (const auto& [key, group] : groups)
        if (std::round(group.quantity * 1000) > 0 && group.line->m6) inRent.push_back(group);
    return inRent;
}

int Days(TDateTime from, TDateTime to) {
    return static_cast<int>(std::lround(to - from));
}

StatementRow RefundRow(const MovementLine& item, const HolidayPeriod& period) {
    StatementRow row;
    row.m2 = item.m2, row.m3 = item.m3, row.m4 = item.m4, row.m6 = item.m6;
    row.m14 = period.end;
    return row;
}

// Rent-outs and returns after the period's first day up to its last.
void AddMovementRows(const HolidayPeriod& period, const std::vector<MovementLine>& lines, int dateRule,
                     HolidayWindowRefund& refund, double& periodRefund) {
    auto inside = [&](const MovementLine& line) {
        return line.m8 && *line.m8 > period.start && *line.m8 <= period.end;
    };
    const int extraDay = dateRule == drHeadOnly || dateRule == drBothEnds ? 1 : 0;
    for (int pass = 0; pass < 2; ++pass) {
        const bool out = pass == 0;
        for (const MovementLine& line : lines) {
            const bool kind =
                out ? line.m18 == "1" : std::trunc(KindOf(line)) < 0; // returns, losses, conversions
            if (!inside(line) || !kind) continue;
            StatementRow row = RefundRow(line, period);
            row.m8 = line.m8;
            row.m11 = out ? line.m16 : line.m11;
            row.m5 = out ? line.m17 : line.m5;
            const int days = out ? Days(*line.m8, period.end) + extraDay : Days(period.end, *line.m8);
            row.m16 = days;
            row.m7 = TotalValue(row.m5.value_or(0) * (line.m6.value_or(0) * days));
            periodRefund += *row.m7;
            refund.rows.push_back(std::move(row));
        }
    }
}

// The rent of the clipped span: the quantity in rent at the date, summed exactly over the groups.
double ClippedSpanRefund(const std::vector<MovementLine>& lines, TDateTime quantityDate, int days) {
    double refund = 0;
    for (const InRentGroup& group : InRentAt(lines, quantityDate))
        refund += group.quantity * *group.line->m6 * days;
    return refund;
}

} // namespace

HolidayWindowRefund ComputeHolidayWindowRefund(const std::vector<HolidayPeriod>& periods,
                                               const std::vector<MovementLine>& lines, bool withMovements,
                                               int dateRule) {
    HolidayWindowRefund refund;
    for (const HolidayPeriod& period : periods) {
        const int days = Days(period.start, period.end) + 1;
        double periodRefund = 0;
        for (const InRentGroup& group : InRentAt(lines, period.start)) {
            StatementRow row = RefundRow(*group.line, period);
            row.m11 = group.pieces;
            row.m5 = LineValue(group.quantity);
            row.m8 = period.start;
            row.m16 = days;
            row.m7 = TotalValue(group.quantity * *group.line->m6 * days);
            periodRefund += *row.m7;
            refund.rows.push_back(std::move(row));
        }
        if (withMovements) AddMovementRows(period, lines, dateRule, refund, periodRefund);
        refund.periodRefunds.push_back(periodRefund);
        refund.total += periodRefund;
    }
    StatementRow& total = refund.rows.emplace_back();
    total.m2 = "合计";
    total.m7 = refund.total;
    return refund;
}

double SettlementHolidayRefund(const PassInput& input, const std::vector<MovementLine>& lines) {
    const TDateTime s = input.passStart, e = input.passEnd;
    double refund = 0;
    for (const HolidayPeriod& period : input.holidays) {
        const TDateTime p = period.start, q = period.end;
        if (q > e && p <= e)
            refund += ClippedSpanRefund(lines, e, Days(p >= s ? p : s, e) + 1); // runs past the pass's end
        else if (q <= e && p >= s)
            refund += period.refund.value_or(0); // wholly inside the pass
        else if (q <= e && p < s && q >= s)
            refund += ClippedSpanRefund(lines, q, Days(s, q) + 1); // began before the pass
    }
    return refund;
}
