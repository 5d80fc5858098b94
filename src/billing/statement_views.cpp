#include "billing/statement_views.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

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

// Rows of one day in the order the code listing charges them: carry-over, rent-out, conversion, loss,
// return.
int DayOrder(const std::string& label) {
    if (label == "结转") return 0;
    if (label == "出租" || label == "租入") return 1;
    if (label == "折算" || label == "退回") return 2;
    if (label == "丢失") return 3;
    return 4;
}

// The days a row of the code listing charged: a return that brings its item all back is shown one day
// shorter there, which the listing by name does not do.
std::optional<double> ChargedDays(const StatementRow& row) {
    const bool allBack = (row.m18 == "退租" || row.m18 == "返还") && row.m11.value_or(0) == 0;
    return row.m16 && allBack ? *row.m16 + 1 : row.m16;
}

// Where a row by name stands: by name, equipment before fees, higher daily rents first, then by date; the
// rows of one name and daily rent are its pool.
struct Place {
    std::string name;
    double fee, negatedRent;
    std::optional<TDateTime> date;
    int dayOrder;

    static Place Of(const StatementRow& row) {
        return {row.m2, row.mz.value_or(0), -row.m6.value_or(0), row.m8, DayOrder(row.m18)};
    }
    auto Tie() const { return std::tie(name, fee, negatedRent, date, dayOrder); }
    bool SamePool(const Place& other) const {
        return std::tie(name, fee, negatedRent) == std::tie(other.name, other.fee, other.negatedRent);
    }
};

// The code listing's rows that make one row by name, ordered by their place. `spans` adds span end and
// days to what they agree in, for a pool listed as its rows by code stand.
struct MergeKey {
    Place place;
    std::string label, unit;
    std::optional<double> unitPrice;
    std::string remark;
    std::optional<TDateTime> spanEnd;
    std::optional<double> days;

    static MergeKey Of(const StatementRow& row, bool spans) {
        MergeKey key{Place::Of(row), row.m18, row.m4, row.m9, row.m19, std::nullopt, std::nullopt};
        if (spans && !IsFee(row)) key.spanEnd = row.m14, key.days = ChargedDays(row);
        return key;
    }
    bool operator<(const MergeKey& other) const {
        return std::tuple_cat(place.Tie(), std::tie(label, unit, unitPrice, remark, spanEnd, days)) <
               std::tuple_cat(other.place.Tie(),
                              std::tie(other.label, other.unit, other.unitPrice, other.remark, other.spanEnd,
                                       other.days));
    }
};

struct Merged {
    StatementRow first; // the values the rows share
    double quantity = 0, inRent = 0, rent = 0, other = 0;
};
using MergedRows = std::map<MergeKey, Merged>;

MergedRows Merge(const std::vector<const StatementRow*>& rows, bool spans) {
    MergedRows merged;
    for (const StatementRow* row : rows) {
        auto [at, added] = merged.try_emplace(MergeKey::Of(*row, spans));
        Merged& sum = at->second;
        if (added) sum.first = *row;
        sum.quantity += row->m5.value_or(0);
        sum.inRent += row->m11.value_or(0);
        sum.rent += row->m7.value_or(0);
        sum.other += row->m13.value_or(0);
    }
    return merged;
}

// Label, remark, quantity and the columns every row by name copies.
StatementRow Labelled(const Merged& sum, bool rentIn) {
    const StatementRow& group = sum.first;
    const bool fee = IsFee(group);
    StatementRow row;
    row.m2 = group.m2;
    if (IsOutLabel(group.m18)) {
        if (!fee) row.m18 = group.m18;
        row.m19 = group.m19;
    } else {
        InLabel(group, rentIn, row);
    }
    row.m5 = LineValue(sum.quantity);
    row.m8 = group.m8, row.m4 = group.m4, row.m6 = group.m6, row.mz = group.mz;
    if (row.m18 == "丢失" || row.m18 == "折算") row.m9 = group.m9;
    if (sum.other != 0) row.m13 = sum.other;
    return row;
}

// One pool walked with its own quantity in rent: each merged row charged from its date to the next row's,
// or to the end date after the last, by the date rule.
std::vector<StatementRow> WalkPool(const MergedRows& pool, const ByNameRules& rules) {
    std::vector<StatementRow> rows;
    double inRent = 0;
    for (auto at = pool.begin(); at != pool.end(); ++at) {
        StatementRow row = Labelled(at->second, rules.rentIn);
        const double quantity = at->second.quantity;
        inRent += IsOutLabel(at->second.first.m18) ? quantity : -quantity;
        const auto nextAt = std::next(at);
        const StatementRow* next = nextAt == pool.end() ? nullptr : &nextAt->second.first;
        int extraDay = 0;
        if (!next) {
            if (rules.dateRule == 0) extraDay = 1;
            row.m14 = rules.end;
        } else if (IsRentOutLabel(next->m18) && rules.dateRule == 2) {
            row.m14 = next->m8.value_or(0) - 1;
        } else {
            // The next rent-out's day is charged here only when it lies after this row's day.
            if (IsRentOutLabel(next->m18) && rules.dateRule == 3 && next->m8.value_or(0) < rules.end &&
                next->m8.value_or(0) > row.m8.value_or(0))
                extraDay = 1;
            row.m14 = next->m8;
        }
        double days = row.m14.value_or(0) - row.m8.value_or(0);
        if (IsOutLabel(row.m18)) {
            days += rules.dayAdjustment;
            if (row.m18 == "结转" && rules.dateRule == 1) days += 1;
            if (days < 0) days = 0;
        }
        row.m16 = days + extraDay;
        row.m11 = LineValue(inRent);
        row.m7 = LineValue(*row.m16 * *row.m11 * row.m6.value_or(0));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The pool's rows as its rows by code stand: spans, days and rents unchanged.
std::vector<StatementRow> CodeRowsOfPool(const std::vector<const StatementRow*>& pool, bool rentIn) {
    std::vector<StatementRow> rows;
    for (const auto& [key, sum] : Merge(pool, true)) {
        StatementRow row = Labelled(sum, rentIn);
        row.m14 = key.spanEnd, row.m16 = key.days;
        row.m11 = LineValue(sum.inRent);
        row.m7 = LineValue(sum.rent);
        rows.push_back(std::move(row));
    }
    return rows;
}

// A pool's rows by name: walked with one quantity in rent where that charges what its rows by code
// charge and shows no day below 0; otherwise its rows by code, merged where they agree.
std::vector<StatementRow> PoolRows(const std::vector<const StatementRow*>& pool, const ByNameRules& rules) {
    if (IsFee(*pool.front())) {
        std::vector<StatementRow> rows;
        for (const auto& [key, sum] : Merge(pool, false))
            rows.push_back(Labelled(sum, rules.rentIn));
        return rows;
    }
    std::vector<StatementRow> walked = WalkPool(Merge(pool, false), rules);
    double byCode = 0, byName = 0;
    bool daysBelowZero = false;
    for (const StatementRow* row : pool)
        byCode += row->m7.value_or(0);
    for (const StatementRow& row : walked) {
        byName += *row.m7;
        daysBelowZero = daysBelowZero || *row.m16 < 0;
    }
    if (!daysBelowZero && std::abs(byName - byCode) < 0.0005) return walked;
    return CodeRowsOfPool(pool, rules.rentIn);
}

} // namespace

ByNameListing ListCumulativeByName(const std::vector<StatementRow>& statement, const ByNameRules& rules) {
    std::vector<const StatementRow*> ordered;
    for (const StatementRow& row : statement)
        if (row.m2 != "合计") ordered.push_back(&row);
    std::stable_sort(ordered.begin(), ordered.end(), [](const StatementRow* a, const StatementRow* b) {
        return Place::Of(*a).Tie() < Place::Of(*b).Tie();
    });
    ByNameListing listing;
    std::string previousName = "^&*";
    for (size_t first = 0; first < ordered.size();) {
        size_t last = first + 1;
        while (last < ordered.size() && Place::Of(*ordered[last]).SamePool(Place::Of(*ordered[first])))
            ++last;
        const std::vector<const StatementRow*> pool(ordered.begin() + first, ordered.begin() + last);
        for (StatementRow& row : PoolRows(pool, rules)) {
            const std::string name = row.m2;
            if (name == previousName) row.m2 = kRepeatedName;
            previousName = name;
            listing.rentTotal += row.m7.value_or(0);
            listing.otherTotal += row.m13.value_or(0);
            listing.rows.push_back(std::move(row));
        }
        first = last;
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
