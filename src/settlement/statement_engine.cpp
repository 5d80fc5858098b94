// The pass: reset, carry-over, the chosen algorithm. Numbers written into statement rows go through the
// same text form the tables keep, so totals add up the values the user sees.
#include "settlement/statement_engine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>
#include <unordered_map>

#include "contracts/movement_lines.h"
#include "platform/sys/numbers.h"
#include "platform/sys/text.h"
#include "settlement/cumulative_algorithm.h"
#include "settlement/deduction_algorithm.h"
#include "settlement/holiday_refund.h"
#include "settlement/straight_listing.h"

namespace {

// In SourceOrder the kind sorts descending as text, which gives "2", "1", "-3", "-2", "-1". A
// carry-over row therefore comes before that day's lines of the same item.
const std::string kCarryOverKind = "2";

bool Contains(const std::string& text, const char* character) {
    return text.find(character) != std::string::npos;
}

bool ContainsAny(const std::string& text, std::initializer_list<const char*> characters) {
    return std::any_of(characters.begin(), characters.end(),
                       [&](const char* c) { return Contains(text, c); });
}

// Blank numbers come before any number, as in the tables.
using CarryKey = std::tuple<TextKey, TextKey, TextKey, TextKey, std::optional<double>, std::optional<double>>;
// std::optional orders a blank number before any value, so blank daily rents group apart from and
// ahead of zero ones. The last element is the unit price m9 under the statistics scheme and the
// fee mark mz otherwise.
CarryKey CarryKeyOf(const MovementLine& line, TextKeys& texts, bool byUnitPrice) {
    return {texts.Of(line.m1), texts.Of(line.m2), texts.Of(line.m3), texts.Of(line.m4), line.m6,
            byUnitPrice ? line.m9 : line.mz};
}

// The row that brings a group's quantity to the start; pieces and quantity are set once summed.
MovementLine CarryOverRow(const MovementLine& line, TDateTime periodStart, bool byUnitPrice) {
    MovementLine row;
    row.m1 = line.m1, row.m2 = line.m2, row.m3 = line.m3, row.m4 = line.m4;
    row.m6 = line.m6;
    row.m8 = periodStart;
    row.m18 = kCarryOverKind;
    (byUnitPrice ? row.m9 : row.mz) = byUnitPrice ? line.m9 : line.mz;
    return row;
}

struct CarryGroup {
    MovementLine row;
    double pieces = 0, quantity = 0;
};

// value + offset written with the decimals and read back. Away from a half the nearest multiple is
// plain arithmetic (k / 10^d is the double the text reads as); near a half the text decides.
double AsWritten(double value, int decimals, double scale, double offset = 0.000001) {
    // Example with decimals 3 and scale 1000: 1.2345 becomes 1234.501, which is 0.001 away from a
    // half, so it rounds to 1235 and gives 1.235.
    const double shifted = (value + offset) * scale;
    const double fraction = shifted - std::floor(shifted);
    // A value within 1e-6 of a half, or of magnitude 1e12 or more, goes through FormatFixed and
    // StrToFloat instead.
    if (std::abs(shifted) < 1e12 && std::abs(fraction - 0.5) > 1e-6) return std::round(shifted) / scale;
    return StrToFloat(FormatFixed(value + offset, decimals));
}

} // namespace

double LineValue(double value) {
    return AsWritten(value, 3, 1000);
}

double TotalValue(double value) {
    return AsWritten(value, 2, 100);
}

// The negative offset tips halves downward: 2.0005 gives 2.000 here, while LineValue gives 2.001.
double DeductedLineValue(double value) {
    return AsWritten(value, 3, 1000, -0.000001);
}

// With no offset an exact half such as 0.125 is always decided by the text form.
double FixedTwo(double value) {
    return AsWritten(value, 2, 100, 0);
}

// Each distinct text is converted to GBK once per TextKeys. The references returned stay valid,
// because unordered_map elements do not move on rehash, and SourceOrder keeps pointers to them.
const TextKey& TextKeys::Of(const std::string& text) {
    auto [entry, fresh] = keys_.try_emplace(text);
    if (fresh) entry->second = {Utf8ToGbk(text), text};
    return entry->second;
}

// "2" gives 2, while a blank or non-numeric kind gives 0.
double KindOf(const MovementLine& line) {
    double kind = 0;
    return TryStrToFloat(line.m18, kind) ? kind : 0;
}

bool IsFeeLine(const MovementLine& line) {
    // A blank fee mark is passed on as an empty Variant.
    return IsFeeLine(line.mz ? Variant(*line.mz) : Variant());
}

// One remark can add the same amount to several totals; for example "运装" adds to both freight and
// loading. Damage and cleaning exclude each other: "清理" counts only as cleaning, and "废" together
// with "清" counts only as damage.
void feeKeywordClass(const std::string& remark, double amount, PassTotals& totals) {
    if (Contains(remark, "运")) totals.freightTotal += amount;
    if (ContainsAny(remark, {"装", "卸"})) totals.loadingTotal += amount;
    if (ContainsAny(remark, {"废", "缺", "调", "打", "开"}) ||
        (Contains(remark, "理") && !Contains(remark, "清")))
        totals.damageTotal += amount;
    else if (Contains(remark, "清"))
        totals.cleaningTotal += amount;
    if (ContainsAny(remark, {"包", "袋"})) totals.packingTotal += amount;
}

void LabelLossOrConversion(const MovementLine& line, bool loss, double amount, StatementRow& row,
                           PassTotals& totals) {
    if (loss) {
        row.m18 = "丢失";
        row.m19 = LossOrConversionClass(true, false);
        totals.lossCompensationTotal += amount;
        return;
    }
    // A blank unit price counts as 0, which makes the line a plain return; both a conversion and a
    // return go to conversionRefundTotal.
    const bool priced = line.m9.value_or(0) != 0;
    row.m18 = priced ? "折算" : "退回";
    row.m19 = LossOrConversionClass(false, priced);
    totals.conversionRefundTotal += amount;
}

const char* LossOrConversionClass(bool loss, bool priced) {
    return loss ? "丢失赔偿" : priced ? "折算退款" : "退回处理";
}

// Sorts indexes over keys built once per line, so each line's GBK conversion happens once instead
// of once per comparison. A line with no date sorts as date 0.
std::vector<const MovementLine*> SourceOrder(std::vector<const MovementLine*> lines, bool byDate) {
    struct Key {
        const TextKey *name, *second;
        TDateTime date;
        const std::string* kind;
    };
    TextKeys texts;
    std::vector<Key> keys;
    keys.reserve(lines.size());
    for (const MovementLine* line : lines)
        keys.push_back(
            {&texts.Of(line->m2), &texts.Of(byDate ? line->m1 : line->m3), line->m8.value_or(0), &line->m18});
    std::vector<size_t> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    // The kinds are swapped between the two ties, which makes the kind order descending while
    // every other key stays ascending.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Key &x = keys[a], &y = keys[b];
        if (byDate)
            return std::tie(x.date, *x.name, *x.second, *y.kind) <
                   std::tie(y.date, *y.name, *y.second, *x.kind);
        return std::tie(*x.name, *x.second, x.date, *y.kind) < std::tie(*y.name, *y.second, y.date, *x.kind);
    });
    std::vector<const MovementLine*> sorted;
    sorted.reserve(lines.size());
    for (size_t index : order)
        sorted.push_back(lines[index]);
    return sorted;
}

std::vector<MovementLine> BuildWorkingSet(const std::vector<MovementLine>& lines, TDateTime periodStart,
                                          TDateTime passEnd, bool byUnitPrice) {
    // Groups by code, name, size, unit, daily rent and fee mark (or unit price), in that order;
    // a blank sum counts as 0, so an item whose lines leave a column blank still carries its quantity.
    std::map<CarryKey, CarryGroup> groups;
    TextKeys texts;
    for (const MovementLine& line : lines) {
        // Skips undated lines and lines on or after the start, which belong to the period. Under
        // fee-mark grouping it also skips fee lines, whose non-zero mz keeps them out of the
        // carry-over.
        if (!line.m8 || *line.m8 >= periodStart || (!byUnitPrice && line.mz && *line.mz != 0)) continue;
        auto [entry, fresh] = groups.try_emplace(CarryKeyOf(line, texts, byUnitPrice));
        CarryGroup& group = entry->second;
        if (fresh) group.row = CarryOverRow(line, periodStart, byUnitPrice);
        // For example, an issue with m17 = 10 followed by a return with m5 = 4 leaves a quantity
        // of 6; blank columns add 0.
        group.pieces += line.m16.value_or(0) - line.m11.value_or(0);
        group.quantity += line.m17.value_or(0) - line.m5.value_or(0);
    }
    std::vector<MovementLine> workingSet;
    workingSet.reserve(groups.size() + lines.size());
    // Groups come out in key order; under unit-price grouping m16 stays blank on the carry-over
    // row.
    for (auto& [key, group] : groups) {
        if (!byUnitPrice) group.row.m16 = group.pieces;
        group.row.m17 = group.quantity;
        workingSet.push_back(std::move(group.row));
    }
    for (const MovementLine& line : lines)
        if (line.m8 && *line.m8 >= periodStart && *line.m8 <= passEnd) workingSet.push_back(line);
    return workingSet;
}

// Returns pointers into lines, so lines must outlive the result; undated lines are left out.
std::vector<const MovementLine*> LinesUpTo(const std::vector<MovementLine>& lines, TDateTime passEnd) {
    std::vector<const MovementLine*> source;
    for (const MovementLine& line : lines)
        if (line.m8 && *line.m8 <= passEnd) source.push_back(&line);
    return source;
}

PassResult RunStatementPass(const PassInput& input, const std::vector<MovementLine>& lines) {
    PassResult result;
    std::vector<const MovementLine*> source;
    const DeductionScheme scheme = input.algorithm == SettlementAlgorithm::Statistics
                                       ? DeductionScheme::Statistics()
                                       : DeductionScheme::Settlement();
    if (input.startMode != 0) {
        result.workingSet =
            BuildWorkingSet(lines, input.periodStart, input.passEnd, scheme.carryOverByUnitPrice);
        result.carriedOver = true;
        // source points into result.workingSet, so the working set must not change until the
        // algorithm below has run.
        for (const MovementLine& row : result.workingSet)
            source.push_back(&row);
    } else {
        source = LinesUpTo(lines, input.passEnd);
    }
    // The manual sheet computes nothing.
    switch (input.algorithm) {
    case SettlementAlgorithm::Cumulative:
        // Only Cumulative and Deduction re-sort the source; Deduction sorts by date when the bill
        // asks for it.
        result.statement = CumulativeStatement(input, SourceOrder(std::move(source)), result.totals);
        result.statementWritten = true;
        break;
    case SettlementAlgorithm::Deduction:
        DeductionStatement(input, SourceOrder(std::move(source), input.options.dateOrder), lines, result);
        result.statementWritten = true;
        break;
    case SettlementAlgorithm::StraightListing:
        StraightListingStatement(input, source, result);
        result.statementWritten = true;
        break;
    case SettlementAlgorithm::Statistics:
        StatisticsStatement(input, source, result); // in the source's own order
        result.statementWritten = true;
        break;
    case SettlementAlgorithm::Manual:
        break;
    }
    // Runs for every algorithm, Manual included, and reads the full line list rather than the
    // pass's source.
    result.totals.holidayRefundTotal += SettlementHolidayRefund(input, lines);
    return result;
}
