// Quantities are held to the thousandth, as the statement shows them, and compared exactly: a return
// that spends an out line to the last unit leaves nothing behind, whatever its decimals.
#include "settlement/straight_listing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

#include "contracts/contract_rules.h"

namespace {

const char* const kNoSize = "^&*"; // equals no size
const char* const kConsumed = "-100";
const char* const kExcess = "-101";

double Thousandths(double quantity) {
    return std::round(quantity * 1000) / 1000;
}

// Out list or pool: the lines that pass, by name, size, code and date.
std::vector<const MovementLine*> Listed(const std::vector<const MovementLine*>& source,
                                        bool (*passes)(const std::string& kind)) {
    std::vector<const MovementLine*> listed;
    for (const MovementLine* line : source)
        if (passes(line->m18)) listed.push_back(line);
    TextKeys texts;
    std::stable_sort(listed.begin(), listed.end(), [&](const MovementLine* x, const MovementLine* y) {
        return std::tie(texts.Of(x->m2), texts.Of(x->m3), texts.Of(x->m1), x->m8) <
               std::tie(texts.Of(y->m2), texts.Of(y->m3), texts.Of(y->m1), y->m8);
    });
    return listed;
}

// A pool line: the return-type line with its amount only when it has one.
MovementLine PoolLine(const MovementLine& line) {
    MovementLine pool = line;
    if (line.m13.value_or(0) == 0) pool.m9.reset(), pool.m13.reset();
    return pool;
}

enum class LineType { WholeReturn, Split, Excess, InUse };

class Listing {
public:
    Listing(const PassInput& input, PassResult& result) : input_(input), result_(result) {}

    void Run(const std::vector<const MovementLine*>& source) {
        const bool carryOver = input_.startMode != 0;
        outs_ = carryOver ? Listed(source, [](const std::string& k) { return k > "0"; })
                          : Listed(source, [](const std::string& k) { return k == "1"; });
        for (const MovementLine* line : Listed(source, [](const std::string& k) { return k < "1"; })) {
            poolByName_[{line->m2, line->m3}].push_back(pool().size());
            pool().push_back(PoolLine(*line));
            stored_.push_back(line);
        }
        for (size_t i = 0; i < outs_.size(); ++i)
            ListOutLine(i, carryOver);
        StatementRow& total = rows().emplace_back();
        total.m2 = "合计";
        total.m7 = TotalValue(totals().rentTotal);
        total.m13 = TotalValue(totals().otherReceivables);
    }

private:
    std::vector<StatementRow>& rows() { return result_.statement; }
    std::vector<MovementLine>& pool() { return result_.returnPool; }
    PassTotals& totals() { return result_.totals; }

    void ListOutLine(size_t index, bool carryOver) {
        const MovementLine& out = *outs_[index];
        const bool fee = IsFeeLine(out);
        const double quantity = fee ? 0 : out.m17.value_or(0);
        if (out.m3 != previousSize_) {
            nameWritten_ = false;
            groupReturned_ = groupRent_ = 0;
            groupOut_ = remaining_ = Thousandths(quantity);
        } else {
            groupOut_ += quantity;
            remaining_ = Thousandths(remaining_ + quantity);
        }
        previousSize_ = out.m3;

        StatementRow& header = rows().emplace_back();
        header.m1 = out.m1, header.m4 = out.m4, header.m6 = out.m6, header.m8 = out.m8;
        header.m17 = out.m17, header.m19 = out.m19, header.mz = out.mz;
        if (out.m13.value_or(0) != 0) header.m9 = out.m9, header.m13 = out.m13;
        carryHeader_ = false;
        if (!nameWritten_) {
            if (carryOver && KindOf(out) == 2) {
                header.m2 = out.m2 + "(转)";
                header.m18 = "50";
                carryHeader_ = true;
            } else {
                header.m2 = out.m2 + (fee ? "-杂费" : "");
                nameWritten_ = true;
            }
            header.m3 = out.m3;
        }
        AddOther(header);

        if (!ScanPool(index) && !fee) {
            if (remaining_ > 0) {
                StatementRow& inUse = AppendLine(out, fee);
                inUse.m11 = LineValue(remaining_);
                inUse.m15 = input_.passEnd;
                Charge(inUse, LineType::InUse, DaysBetween(input_.passEnd, out), remaining_, out.m6);
                totals().rentTotal += *inUse.m7;
                groupRent_ += *inUse.m7;
                remaining_ = Thousandths(remaining_ - *inUse.m11);
            }
            if (input_.options.showSubtotals) AppendSubtotal();
        }
    }

    // True when a later out line of the group takes up the rest of a pool line. A scan reads the whole
    // pool until one has listed every return-side fee line; later scans read only the lines of the out
    // line's name and size, in pool order, which are the only ones they can list.
    bool ScanPool(size_t index) {
        const MovementLine& out = *outs_[index];
        bool outListEnded = false; // the out list ran out during this scan
        if (!feesListed_) {
            for (MovementLine& line : pool()) {
                if (line.mz.value_or(0) == 1)
                    ListFee(line);
                else if (Fits(line, out) && Match(line, index, outListEnded))
                    return true;
            }
            feesListed_ = true;
            return false;
        }
        const auto same = poolByName_.find({out.m2, out.m3});
        if (same == poolByName_.end()) return false;
        for (size_t i : same->second)
            if (Fits(pool()[i], out) && Match(pool()[i], index, outListEnded)) return true;
        return false;
    }

    static bool Fits(const MovementLine& line, const MovementLine& out) {
        return KindOf(line) > -100 && line.m2 == out.m2 && line.m3 == out.m3;
    }

    // One fitting pool line against the out line; true when the scan stops there.
    bool Match(MovementLine& line, size_t index, bool& outListEnded) {
        const MovementLine& out = *outs_[index];
        const double quantity = line.m5.value_or(0);
        if (remaining_ >= quantity) {
            line.m18 = kConsumed;
            StatementRow& row = AppendLine(line, false);
            row.m5 = line.m5;
            Returned(row, line, LineType::WholeReturn, out, line.m6);
            remaining_ = Thousandths(remaining_ - quantity);
            return false;
        }
        if (remaining_ != 0) {
            StatementRow& split = AppendLine(out, IsFeeLine(out));
            line.m5 = LineValue(quantity - remaining_);
            split.m5 = LineValue(remaining_);
            Returned(split, line, LineType::Split, out, out.m6);
            remaining_ = Thousandths(remaining_ - *split.m5);
        } else if (outListEnded) {
            AppendExcess(line, out);
            line.m18 = kExcess;
        }
        const bool nextInGroup = index + 1 < outs_.size() && outs_[index + 1]->m3 == out.m3;
        if (nextInGroup) return true;
        if (index + 1 >= outs_.size()) outListEnded = true;
        if (line.m18 != kExcess) {
            AppendExcess(line, out);
            line.m18 = kConsumed;
        }
        return false;
    }

    void ListFee(MovementLine& line) {
        StatementRow& row = rows().emplace_back();
        row.m1 = line.m1, row.m2 = line.m2 + "-杂费", row.m3 = line.m3, row.m4 = line.m4;
        row.m5 = line.m5, row.m6 = line.m6, row.m9 = line.m9, row.m13 = line.m13, row.m19 = line.m19;
        row.mz = line.mz;
        line.mz = 0.0;
        line.m18 = kConsumed;
        AddOther(row);
    }

    void AppendExcess(const MovementLine& line, const MovementLine& out) {
        StatementRow& excess = AppendLine(out, IsFeeLine(out));
        excess.m5 = line.m5.value_or(0);
        excess.m15 = input_.passEnd;
        Returned(excess, line, LineType::Excess, out, out.m6);
    }

    // A whole return, split or excess line of a pool line: amount, dates, days, rent and the sums.
    void Returned(StatementRow& row, const MovementLine& line, LineType type, const MovementLine& out,
                  const std::optional<double>& dailyRent) {
        row.m9 = line.m9;
        row.m13 = OtherReceivable(line, row.m5.value_or(0));
        row.m14 = line.m8;
        row.m19 = line.m19;
        const int days = type == LineType::Excess ? DaysBetween(line.m8.value_or(0), input_.passEnd)
                                                  : DaysBetween(line.m8.value_or(0), out);
        Charge(row, type, days, row.m5.value_or(0), dailyRent);
        totals().rentTotal += *row.m7;
        groupReturned_ += row.m5.value_or(0);
        groupRent_ += *row.m7;
        AddOther(row, ClassOf(line, row));
    }

    // A loss or conversion line is classed by what it is, as the other algorithms class it, so that the
    // breakdown names its amount; any other line by its remark.
    std::string ClassOf(const MovementLine& line, const StatementRow& row) {
        const MovementLine& stored = StoredOf(line);
        const double kind = KindOf(stored);
        if (kind != -2 && kind != -3) return row.m19;
        const double amount = row.m13.value_or(0);
        (kind == -2 ? totals().listedLossTotal : totals().conversionRefundTotal) += amount;
        return LossOrConversionClass(kind == -2, stored.m9.value_or(0) != 0);
    }

    const MovementLine& StoredOf(const MovementLine& line) const {
        return *stored_[&line - result_.returnPool.data()];
    }

    // A return charges its own amount, shared by quantity among the lines it is split into (the fee
    // dialog stores a fee quantity of its own); a loss or conversion its unit price by the quantity.
    double OtherReceivable(const MovementLine& line, double quantity) const {
        const MovementLine& stored = StoredOf(line);
        const double kind = KindOf(stored);
        if (kind == -2 || kind == -3) return line.m9.value_or(0) * quantity;
        const double amount = line.m13.value_or(0), whole = stored.m5.value_or(0);
        return whole == 0 || quantity == whole ? amount : amount * quantity / whole;
    }

    // The row of a line with the group's name and size when it is the first to carry them.
    StatementRow& AppendLine(const MovementLine& line, bool fee) {
        StatementRow& row = rows().emplace_back();
        row.m1 = line.m1, row.m4 = line.m4, row.m6 = line.m6, row.mz = line.mz;
        if (!nameWritten_) {
            row.m2 = line.m2 + (fee ? "-杂费" : ""), row.m3 = line.m3;
            nameWritten_ = true;
        }
        return row;
    }

    static int DaysBetween(TDateTime later, const MovementLine& out) {
        return DaysBetween(later, out.m8.value_or(0));
    }
    static int DaysBetween(TDateTime later, TDateTime earlier) {
        return static_cast<int>(std::lround(later - earlier));
    }

    int DayAdjustment(LineType type) const {
        const int rule = input_.dateRule;
        const int carry = carryHeader_ ? 1 : 0;
        switch (type) {
        case LineType::WholeReturn:
        case LineType::Split:
            return rule == drTailOnly ? carry : rule == drBothEnds ? 1 : rule == drNeitherEnd ? -1 : 0;
        case LineType::Excess:
            return rule == drTailOnly ? 0 : rule == drNeitherEnd ? 1 : -1;
        case LineType::InUse:
            return rule == drTailOnly ? carry : rule == drNeitherEnd ? 0 : 1;
        }
        return 0;
    }

    // Days with the rule's adjustment and the minimum, and the rent of the quantity.
    void Charge(StatementRow& row, LineType type, int difference, double quantity,
                const std::optional<double>& dailyRent) {
        int days = difference + DayAdjustment(type);
        if (input_.options.minimumDays) days = std::max(days, *input_.options.minimumDays);
        row.m16 = days;
        const bool zeroed = input_.options.negativeToZero && days < 0 &&
                            (type == LineType::Split || type == LineType::Excess);
        row.m7 = zeroed ? 0.0 : LineValue(days * quantity * dailyRent.value_or(0));
    }

    void AddOther(const StatementRow& row) { AddOther(row, row.m19); }
    void AddOther(const StatementRow& row, const std::string& className) {
        const double amount = row.m13.value_or(0);
        totals().otherReceivables += amount;
        otherSinceSubtotal_ += amount;
        feeKeywordClass(className, amount, totals());
    }

    void AppendSubtotal() {
        StatementRow& row = rows().emplace_back();
        row.m2 = "小计";
        row.m5 = groupReturned_;
        row.m7 = groupRent_;
        row.m11 = LineValue(groupOut_ - groupReturned_);
        row.m13 = otherSinceSubtotal_;
        row.m17 = groupOut_;
        otherSinceSubtotal_ = 0;
    }

    const PassInput& input_;
    PassResult& result_;
    std::vector<const MovementLine*> outs_;
    std::vector<const MovementLine*> stored_; // the return-type line of each pool line
    std::string previousSize_ = kNoSize;
    double remaining_ = 0, groupOut_ = 0, groupReturned_ = 0, groupRent_ = 0, otherSinceSubtotal_ = 0;
    bool nameWritten_ = false, carryHeader_ = false;
    bool feesListed_ = false; // by a whole scan
    std::map<std::pair<std::string, std::string>, std::vector<size_t>>
        poolByName_; // pool lines by name, size.
};

} // namespace

void StraightListingStatement(const PassInput& input, const std::vector<const MovementLine*>& source,
                              PassResult& result) {
    Listing(input, result).Run(source);
}
