#include "billing/statement_views.h"

namespace {

bool IsFee(const StatementRow& row) {
    return row.mz.value_or(0) == 1;
}

bool IsOutLabel(const std::string& label) {
    return label == "出租" || label == "结转" || label == "租入";
}

bool IsRentOutLabel(const std::string& label) {
    return label == "出租" || label == "租入";
}

// The label and remark of a row that takes equipment back.
void InLabel(const StatementRow& group, bool rentIn, StatementRow& row) {
    const std::string& label = group.m18;
    row.m19 = group.m19;
    if (label == "退租" || label == "返还") {
        row.m18 = rentIn ? "返还" : "退租";
    } else if (label == "折算") {
        row.m18 = label, row.m19 = "折算退款";
    } else if (label == "退回") {
        row.m18 = label, row.m19 = "退回处理";
    } else if (!IsFee(group)) {
        row.m18 = "丢失", row.m19 = "丢失赔偿";
    } else {
        row.m18 = "杂费";
    }
}

StatementRow TotalRow(double rent, double other) {
    StatementRow total;
    total.m2 = "合计";
    total.m7 = TotalValue(rent);
    total.m13 = TotalValue(other);
    return total;
}

} // namespace

ByNameListing ListCumulativeByName(const std::vector<StatementRow>& grouped, const ByNameRules& rules) {
    ByNameListing listing;
    std::string previousName = "^&*";
    double balance = 0;
    for (size_t i = 0; i < grouped.size(); ++i) {
        const StatementRow& group = grouped[i];
        const bool fee = IsFee(group);
        const double quantity = group.m5.value_or(0);
        const bool sameName = group.m2 == previousName;
        StatementRow row;
        row.m2 = sameName ? kRepeatedName : group.m2;
        if (IsOutLabel(group.m18)) {
            if (!fee) row.m18 = group.m18;
            row.m19 = group.m19;
            // A fee row of an out-type label neither starts nor moves the balance.
            if (!sameName) balance = fee ? 0 : quantity;
            else if (!fee) balance += quantity;
        } else {
            InLabel(group, rules.rentIn, row);
            balance = sameName ? balance - quantity : -quantity;
        }
        row.m5 = LineValue(quantity);
        row.m8 = group.m8, row.m4 = group.m4, row.m6 = group.m6, row.mz = group.mz;
        if (row.m18 == "丢失" || row.m18 == "折算") row.m9 = group.m9;
        if (group.m13.value_or(0) != 0) row.m13 = group.m13;
        previousName = group.m2;

        // The span ends where the next row of the name begins, or at the end date.
        const StatementRow* next = i + 1 < grouped.size() ? &grouped[i + 1] : nullptr;
        int extraDay = 0;
        if (!next || next->m2 != group.m2 || IsFee(*next)) {
            if (rules.dateRule == 0) extraDay = 1;
            if (!fee) row.m14 = rules.end;
        } else if (IsRentOutLabel(next->m18) && rules.dateRule == 2) {
            row.m14 = next->m8.value_or(0) - 1;
        } else {
            if (IsRentOutLabel(next->m18) && rules.dateRule == 3 && next->m8.value_or(0) < rules.end) extraDay = 1;
            if (!fee) row.m14 = next->m8;
        }
        if (!fee) {
            double days = row.m14.value_or(0) - row.m8.value_or(0);
            if (IsOutLabel(row.m18)) {
                days += rules.dayAdjustment;
                if (row.m18 == "结转" && rules.dateRule == 1) days += 1;
                if (days < 0) days = 0;
            }
            row.m16 = days + extraDay;
            row.m11 = LineValue(balance);
            row.m7 = LineValue(*row.m16 * *row.m11 * row.m6.value_or(0));
            listing.rentTotal += *row.m7;
        }
        listing.otherTotal += row.m13.value_or(0);
        listing.rows.push_back(std::move(row));
    }
    listing.rows.push_back(TotalRow(listing.rentTotal, listing.otherTotal));
    return listing;
}

ByNameListing ListDeductionByName(const std::vector<StatementRow>& grouped) {
    ByNameListing listing;
    for (const StatementRow& group : grouped) {
        StatementRow row;
        row.m2 = group.m2, row.m8 = group.m8, row.m4 = group.m4, row.m5 = group.m5, row.m18 = group.m18;
        row.m6 = group.m6, row.mz = group.mz, row.m9 = group.m9;
        if (!IsFee(group)) {
            row.m14 = group.m14, row.m16 = group.m16;
            row.m7 = LineValue(group.m7.value_or(0));
            listing.rentTotal += *row.m7;
        }
        row.m13 = group.m13, row.m19 = group.m19;
        listing.otherTotal += row.m13.value_or(0);
        listing.rows.push_back(std::move(row));
    }
    listing.rows.push_back(TotalRow(listing.rentTotal, listing.otherTotal));
    return listing;
}

namespace {

bool Subtracts(const std::string& label) {
    return label == "退租" || label == "丢失" || label == "折算" || label == "退回" || label == "返还";
}

struct GroupSums {
    double quantity = 0, pieces = 0, rent = 0, other = 0;
    std::string unit;

    void Add(const StatementRow& row) {
        if (row.mz.value_or(0) < 1) {
            const double sign = Subtracts(row.m18) ? -1 : 1;
            quantity += sign * row.m5.value_or(0);
            pieces += sign * row.m17.value_or(0);
            unit = row.m4;
            rent += row.m7.value_or(0);
        }
        other += row.m13.value_or(0);
    }
    StatementRow Row(TDateTime end) const {
        StatementRow row;
        row.m2 = "小计", row.m18 = "在租", row.mz = 0;
        row.m5 = TotalValue(quantity), row.m17 = TotalValue(pieces);
        row.m4 = unit, row.m14 = end;
        row.m7 = TotalValue(rent), row.m13 = TotalValue(other);
        return row;
    }
};

} // namespace

std::vector<StatementRow> SubtotalView(const std::vector<StatementRow>& statement, TDateTime end, bool subtotals) {
    std::vector<StatementRow> view;
    if (statement.empty()) return view;
    std::string previousName = statement.front().m2;
    GroupSums sums;
    for (const StatementRow& row : statement) {
        if (subtotals) {
            if (row.m2 != kRepeatedName && row.m2 != previousName) {
                view.push_back(sums.Row(end));
                sums = {};
            }
            sums.Add(row);
        }
        StatementRow copy = row;
        copy.m1.clear();
        copy.m15.reset();
        view.push_back(std::move(copy));
        previousName = row.m2;
    }
    return view;
}
