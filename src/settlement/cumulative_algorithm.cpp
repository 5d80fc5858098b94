// Every row is worked out from the values as the statement keeps them (quantity in rent and rent with
// three decimals), so the total row is the sum of the rents the user reads.
#include "settlement/cumulative_algorithm.h"

#include "contracts/contract_rules.h"
#include "contracts/movement_lines.h"

namespace {

const char* const kLastItemKey = "^&*"; // equals no item code

bool Is(double kind, LineKind expected) {
    return kind == static_cast<int>(expected);
}

bool ChargesFromDate(const std::string& label) {
    return label == "出租" || label == "租入" || label == "结转";
}

// For every line, the equipment line after it (none after the last): fee lines are listed in their place
// but end no span.
std::vector<const MovementLine*> NextEquipmentLines(const std::vector<const MovementLine*>& source) {
    std::vector<const MovementLine*> next(source.size(), nullptr);
    for (size_t i = source.size(); i-- > 1;)
        next[i - 1] = IsFeeLine(*source[i]) ? next[i] : source[i];
    return next;
}

// Label, pieces and quantity of the row, and the item's quantity in rent after it; a fee line leaves the
// quantity in rent as it is.
void LabelRow(const PassInput& input, const MovementLine& line, bool newItem, StatementRow& row,
              double& inRent, PassTotals& totals) {
    const double kind = KindOf(line);
    const bool fee = IsFeeLine(line);
    if (kind > 0) {
        row.m17 = line.m16;
        if (Is(kind, lkRentOut))
            row.m18 = fee ? "杂费" : input.rentIn ? "租入" : "出租";
        else
            row.m18 = "结转";
        const double out = line.m17.value_or(0);
        row.m5 = LineValue(out);
        if (!fee) inRent = newItem ? out : inRent + out;
        return;
    }
    row.m17 = line.m11;
    const double amount = line.m13.value_or(0);
    if (Is(kind, lkReturn)) {
        if (row.m19.find("打") != std::string::npos) totals.packingTotal += amount;
        row.m18 = fee ? "杂费" : input.rentIn ? "返还" : "退租";
    } else {
        LabelLossOrConversion(line, Is(kind, lkLoss), amount, row, totals);
    }
    const double back = line.m5.value_or(0);
    row.m5 = LineValue(back);
    if (!fee) inRent = newItem ? -back : inRent - back;
}

} // namespace

std::vector<StatementRow> CumulativeStatement(const PassInput& input,
                                              const std::vector<const MovementLine*>& source,
                                              PassTotals& totals) {
    std::vector<StatementRow> rows;
    rows.reserve(source.size() + 1);
    const std::vector<const MovementLine*> nextEquipment = NextEquipmentLines(source);
    std::string previousItem = kLastItemKey;
    double inRent = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        const MovementLine& line = *source[i];
        const bool fee = IsFeeLine(line);
        // A line without an item rents nothing: like a fee line it shows its amount, no span, days or rent.
        const bool spanless = fee || line.m1.empty();
        StatementRow& row = rows.emplace_back();
        row.m1 = line.m1, row.m2 = line.m2, row.m3 = line.m3, row.m19 = line.m19;
        LabelRow(input, line, line.m1 != previousItem, row, inRent, totals);

        row.m8 = line.m8, row.m4 = line.m4, row.m6 = line.m6, row.mz = line.mz;
        if (line.m13.value_or(0) != 0) {
            row.m13 = LineValue(*line.m13);
            row.m9 = line.m9;
        }
        if (row.m18 == "丢失" || row.m18 == "折算") row.m9 = line.m9;

        // The item's next equipment line ends the span; another item leaves it open to the end of the pass.
        if (!fee) previousItem = line.m1;
        const MovementLine* next = nextEquipment[i];
        int endDays = 0;
        std::optional<TDateTime> spanEnd;
        if (!next || next->m1 != line.m1) {
            if (input.dateRule == drHeadOnly) endDays = 1;
            spanEnd = input.passEnd;
        } else if (Is(KindOf(*next), lkRentOut) && input.dateRule == drBothEnds) {
            spanEnd = *next->m8 - 1;
        } else {
            // The next rent-out's day is charged to this row only when it lies after the row's own day:
            // rent-outs on one day charge that day alike however many notes they are on.
            if (Is(KindOf(*next), lkRentOut) && input.dateRule == drNeitherEnd && *next->m8 < input.passEnd &&
                *next->m8 > *line.m8)
                endDays = 1;
            spanEnd = next->m8;
        }

        if (!spanless) {
            row.m14 = spanEnd;
            double days = *row.m14 - *row.m8;
            if (ChargesFromDate(row.m18)) {
                days += input.dayAdjustment;
                if (input.dateRule == drTailOnly && row.m18 == "结转") days += 1;
                if (static_cast<long long>(days) < 0) days = 0;
            }
            days += endDays;
            row.m16 = days;
            row.m11 = LineValue(inRent);
            row.m7 = LineValue(days * *row.m11 * row.m6.value_or(0));
            totals.rentTotal += *row.m7;
        }
        totals.otherReceivables += row.m13.value_or(0);
        feeKeywordClass(row.m19, row.m13.value_or(0), totals);

        // Shown one day shorter once the item is all back; the rent is already taken.
        if ((row.m18 == "退租" || row.m18 == "返还") && row.m11 == 0.0 && !spanless) *row.m16 -= 1;
        if (!row.m14 || *row.m14 < *row.m8) row.m14 = row.m8;
    }
    StatementRow& total = rows.emplace_back();
    total.m2 = "合计";
    total.m7 = TotalValue(totals.rentTotal);
    total.m13 = TotalValue(totals.otherReceivables);
    return rows;
}
