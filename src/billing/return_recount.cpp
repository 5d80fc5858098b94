// The recount's arithmetic, apart from the tables it reads and writes.
#include "billing/return_recount.h"

#include <map>
#include <tuple>

#include "platform/sys/numbers.h"

// The value goes through RoundHalfEven with nothing added first. Every piece count in the recount
// passes through here once its sum is complete.
double WholePieces(double value) {
    return RoundHalfEven(value);
}

// The 0.000001 is added before the value is fixed at three decimals and read back as a number. A
// sum a hair below a boundary, such as 0.9999999 from adding float parts, therefore comes out as
// 1.000.
double Thousandths(double value) {
    return StrToFloat(FormatFixed(value + 0.000001, 3));
}

std::vector<ReturnCounts> CountReturnItems(const std::vector<CountedLine>& lines, TDateTime start,
                                           TDateTime end) {
    // The raw sums are kept unrounded per item, so rounding happens once at the end instead of
    // building up line by line.
    struct Sums {
        double carryPieces = 0, carryQuantity = 0, m16 = 0, m17 = 0, m11 = 0, m5 = 0;
    };
    std::vector<ReturnItem> items;
    std::vector<Sums> sums;
    // This maps the four item strings to a position in items and sums, which grow together and
    // stay parallel.
    std::map<std::tuple<std::string, std::string, std::string, std::string>, size_t> indexOf;
    for (const CountedLine& line : lines) {
        const ReturnItem& item = line.item;
        // The map takes items.size() only for a new key, so the stored index is the position of
        // the push_back just below. A repeated item reuses its first slot.
        const auto [at, added] = indexOf.try_emplace({item.m1, item.m2, item.m3, item.m4}, items.size());
        if (added) {
            items.push_back(item);
            sums.emplace_back();
        }
        Sums& s = sums[at->second];
        const double m16 = line.m16.value_or(0), m17 = line.m17.value_or(0);
        const double m11 = line.m11.value_or(0), m5 = line.m5.value_or(0);
        // A line dated before start adds its net out (out minus back) to the carry-over. A line
        // from start through end, both days included, adds to the period sums. A later line
        // touches no sum, yet its item was already added above.
        if (line.m8 < start) {
            s.carryPieces += m16 - m11;
            s.carryQuantity += m17 - m5;
        } else if (line.m8 <= end) {
            s.m16 += m16, s.m17 += m17, s.m11 += m11, s.m5 += m5;
        }
    }
    std::vector<ReturnCounts> counts;
    counts.reserve(items.size());
    // Each figure is rounded once from its raw sum. Still-out here is only the period's out minus
    // back, without the carry-over: out 10 and back 4 give 6.
    for (size_t i = 0; i < items.size(); ++i) {
        const Sums& s = sums[i];
        counts.push_back({items[i], WholePieces(s.carryPieces), Thousandths(s.carryQuantity),
                          WholePieces(s.m16), Thousandths(s.m17), WholePieces(s.m11), Thousandths(s.m5),
                          WholePieces(s.m16 - s.m11), Thousandths(s.m17 - s.m5)});
    }
    return counts;
}

std::vector<ReturnCounts> ReturnRowsWithSubtotals(const std::vector<ReturnCounts>& ordered) {
    std::vector<ReturnCounts> rows;
    ReturnCounts subtotal;
    // The subtotal's quantities are fixed again because adding three-decimal values can drift. Its
    // piece sums are left alone. It is then cleared for the next group.
    auto closeGroup = [&] {
        subtotal.item = {"", kSubtotalName, "", ""};
        for (double* quantity : {&subtotal.jzsl, &subtotal.m17, &subtotal.m5, &subtotal.wtsl})
            *quantity = Thousandths(*quantity);
        rows.push_back(subtotal);
        subtotal = {};
    };
    // Seeding the name from the first row keeps a subtotal from appearing before the first group.
    // Empty input still yields one all-zero subtotal row.
    std::string name = ordered.empty() ? "" : ordered.front().item.m2;
    for (const ReturnCounts& stored : ordered) {
        if (stored.item.m2 != name) {
            closeGroup();
            name = stored.item.m2;
        }
        ReturnCounts row = stored;
        row.jzjs = WholePieces(stored.jzjs), row.m16 = WholePieces(stored.m16),
        row.m11 = WholePieces(stored.m11);
        // Still-out is recomputed from the unrounded stored values as carry plus out minus back,
        // replacing the stored figure. Carry 3, out 10 and back 4 give 9.
        row.wtgs = WholePieces(stored.jzjs + stored.m16 - stored.m11);
        row.jzsl = Thousandths(stored.jzsl), row.m17 = Thousandths(stored.m17),
        row.m5 = Thousandths(stored.m5);
        row.wtsl = Thousandths(stored.jzsl + stored.m17 - stored.m5);
        rows.push_back(row);
        // The subtotal adds the already rounded row values, so it matches the column as shown.
        subtotal.jzjs += row.jzjs, subtotal.m16 += row.m16, subtotal.m11 += row.m11,
            subtotal.wtgs += row.wtgs;
        subtotal.jzsl += row.jzsl, subtotal.m17 += row.m17, subtotal.m5 += row.m5, subtotal.wtsl += row.wtsl;
    }
    // The last group is closed after the loop, since no change of name follows it.
    closeGroup();
    return rows;
}
