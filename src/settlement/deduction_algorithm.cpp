// Each line's values are the ones the statement keeps once written (three decimals), and the totals add
// those, so the grand total is the sum of the rents the user reads.
#include "settlement/deduction_algorithm.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>

#include "contracts/contract_rules.h"
#include "contracts/movement_lines.h"

namespace {

bool Is(double kind, LineKind expected) {
    return kind == static_cast<int>(expected);
}

// Label, remark and the columns that depend on the kind; true for an out-type line.
bool LabelRow(const PassInput& input, const MovementLine& line, StatementRow& row, PassTotals& totals) {
    const double kind = KindOf(line);
    const bool fee = IsFeeLine(line);
    if (kind > 0) {
        row.m18 = !Is(kind, lkRentOut) ? "结转" : fee ? "杂费" : input.rentIn ? "租入" : "出租";
        row.m11 = line.m16;
        row.m5 = LineValue(line.m17.value_or(0));
        if (line.m13.value_or(0) != 0) row.m9 = line.m9;
        if (line.m13.value_or(0) != 0) row.m13 = LineValue(*line.m13);
        return true;
    }
    row.m5 = LineValue(line.m5.value_or(0));
    row.m9 = line.m9;
    if (Is(kind, lkLoss) || Is(kind, lkConversion)) {
        const double amount = LineValue(line.m13.value_or(0));
        row.m11 = LineValue(line.m11.value_or(0));
        row.m13 = amount;
        LabelLossOrConversion(line, Is(kind, lkLoss), amount, row, totals);
        return false;
    }
    row.m18 = fee ? "杂费" : input.rentIn ? "返还" : "退租";
    row.m11 = line.m11;
    if (line.m13.value_or(0) != 0) row.m13 = LineValue(*line.m13);
    return false;
}

// Days and rent of a line: an out line charged from its date to the end of the pass, a returned or lost
// one credited from its date.
struct DeductedRent {
    double days, amount;
};
DeductedRent RentOf(const PassInput& input, const DeductionScheme& scheme, const MovementLine& line, bool out,
                    bool carryOver) {
    const TDateTime end = input.passEnd, date = line.m8.value_or(0);
    if (out) {
        double days = std::max(end - date + input.dayAdjustment, 0.0);
        if (input.dateRule == drHeadOnly ||
            (scheme.tailOnlyCarryOverDay && input.dateRule == drTailOnly && carryOver))
            days += 1;
        return {days, LineValue(days * line.m17.value_or(0) * line.m6.value_or(0))};
    }
    const double days = date - end - (input.dateRule == drHeadOnly ? 1 : 0);
    return {days, DeductedLineValue(days * line.m5.value_or(0) * line.m6.value_or(0))};
}

StatementRow DeductedRow(const PassInput& input, const MovementLine& line, PassTotals& totals) {
    StatementRow row;
    row.m1 = line.m1, row.m2 = line.m2, row.m3 = line.m3, row.m4 = line.m4;
    row.m8 = line.m8, row.m6 = line.m6, row.m19 = line.m19, row.mz = line.mz;
    const bool out = LabelRow(input, line, row, totals);
    const bool lossOrConversion = row.m18 == "丢失" || row.m18 == "折算" || row.m18 == "退回";
    if (lossOrConversion || !IsFeeLine(line)) {
        const DeductedRent rent =
            RentOf(input, DeductionScheme::Settlement(), line, out, row.m18 == "结转");
        row.m14 = input.passEnd;
        row.m16 = rent.days;
        row.m7 = rent.amount;
        totals.rentTotal += *row.m7;
    }
    totals.otherReceivables += row.m13.value_or(0);
    feeKeywordClass(row.m19, row.m13.value_or(0), totals);
    return row;
}

// A statistics scratch row: date, end, pieces and quantity (two decimals), daily rent, days, rent and the
// other receivable (a loss's always).
StatementRow StatisticsRow(const PassInput& input, const MovementLine& line, PassTotals& totals) {
    constexpr DeductionScheme scheme = DeductionScheme::Statistics();
    StatementRow row;
    const double kind = KindOf(line);
    const bool out = kind > 0, loss = Is(kind, lkLoss);
    if (!out && !Is(kind, lkReturn) && !loss && !(scheme.conversionsPriced && Is(kind, lkConversion)))
        return row;
    if (!scheme.feeLinesPriced && IsFeeLine(line)) return row;
    const DeductedRent rent = RentOf(input, scheme, line, out, !Is(kind, lkRentOut));
    row.m8 = line.m8, row.m14 = input.passEnd, row.m6 = line.m6;
    row.m11 = out ? line.m16 : line.m11;
    row.m5 = FixedTwo((out ? line.m17 : line.m5).value_or(0));
    row.m16 = rent.days;
    row.m7 = rent.amount;
    totals.rentTotal += rent.amount;
    if (line.m13.value_or(0) != 0 || loss) {
        row.m13 = LineValue(line.m13.value_or(0));
        totals.otherReceivables += *row.m13;
        if (loss) totals.lossCompensationTotal += *row.m13;
    }
    return row;
}

// One row per item of the contract's equipment lines up to the end of the pass, with what is still out;
// also for an item all back.
void AppendInRentRows(const PassInput& input, const std::vector<MovementLine>& lines,
                      std::vector<StatementRow>& rows) {
    struct Group {
        const MovementLine* line;
        double pieces = 0, quantity = 0;
    };
    TextKeys texts;
    std::map<std::tuple<TextKey, TextKey, TextKey, TextKey>, Group> groups;
    for (const MovementLine& line : lines) {
        if (!line.m8 || *line.m8 > input.passEnd || (line.mz && *line.mz != 0)) continue;
        auto [entry, fresh] = groups.try_emplace(
            {texts.Of(line.m1), texts.Of(line.m2), texts.Of(line.m3), texts.Of(line.m4)}, Group{&line});
        entry->second.pieces += line.m16.value_or(0) - line.m11.value_or(0);
        entry->second.quantity += line.m17.value_or(0) - line.m5.value_or(0);
    }
    for (const auto& [key, group] : groups) {
        StatementRow& row = rows.emplace_back();
        row.m1 = group.line->m1, row.m2 = group.line->m2, row.m3 = group.line->m3, row.m4 = group.line->m4;
        row.m18 = "在租";
        row.m8 = row.m14 = input.passEnd;
        row.m11 = LineValue(group.pieces);
        row.m5 = LineValue(group.quantity);
        row.m6 = row.m7 = 0.0;
        row.mz = 0.0;
    }
}

// The statement sorted for the bill: by date, label, name and code, or by name, size and date.
std::vector<StatementRow> Sorted(const std::vector<StatementRow>& rows, bool byDate) {
    TextKeys texts;
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const StatementRow &x = rows[a], &y = rows[b];
        if (byDate)
            return std::tie(x.m8, texts.Of(x.m18), texts.Of(x.m2), texts.Of(x.m1)) <
                   std::tie(y.m8, texts.Of(y.m18), texts.Of(y.m2), texts.Of(y.m1));
        return std::tie(texts.Of(x.m2), texts.Of(x.m3), x.m8) <
               std::tie(texts.Of(y.m2), texts.Of(y.m3), y.m8);
    });
    std::vector<StatementRow> sorted;
    sorted.reserve(rows.size() + 1);
    for (size_t index : order) {
        sorted.push_back(rows[index]);
        sorted.back().mz.reset(); // the sorted copy leaves the fee mark out
    }
    return sorted;
}

} // namespace

void DeductionStatement(const PassInput& input, const std::vector<const MovementLine*>& source,
                        const std::vector<MovementLine>& lines, PassResult& result) {
    std::vector<StatementRow>& rows = result.statement;
    rows.reserve(source.size());
    for (const MovementLine* line : source)
        rows.push_back(DeductedRow(input, *line, result.totals));
    if (input.options.showInRent) AppendInRentRows(input, lines, rows);

    result.sorted = Sorted(rows, input.options.dateOrder);
    StatementRow& total = result.sorted.emplace_back();
    total.m1 = "总总";
    total.m2 = "合计";
    total.m7 = TotalValue(result.totals.rentTotal);
    total.m13 = TotalValue(result.totals.otherReceivables);
}

void StatisticsStatement(const PassInput& input, const std::vector<const MovementLine*>& source,
                         PassResult& result) {
    result.statement.reserve(source.size());
    for (const MovementLine* line : source)
        result.statement.push_back(StatisticsRow(input, *line, result.totals));
}
