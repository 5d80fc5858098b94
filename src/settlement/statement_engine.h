// The statement engine: one settlement pass of one contract, computed from a copy of its movement lines.
// Plain values in, plain rows out; the settlement window gathers the inputs and writes the rows.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sys/datetime.h"

// A movement line as the work copy holds it, and a row of the carry-over working set (same columns).
// Blank numbers stay blank when copied; computations read them as 0.
struct MovementLine {
    std::string m1, m2, m3, m4;
    std::optional<double> m5, m6;
    std::optional<TDateTime> m8;
    std::optional<double> m9, m11, m13, m16, m17;
    std::string m18; // the line kind as text: "1", "-1", "-2", "-3"; "2" on a carry-over row
    std::string m19;
    std::optional<double> mz; // 1 = fee line
    long long id = 0;         // row id in tavo21.DB when read from there; 0 when read from its copy
};

// A row of the statement table.
struct StatementRow {
    std::string m1, m2, m3, m4;
    std::optional<double> m5, m6, m7;
    std::optional<TDateTime> m8;
    std::optional<double> m9, m11, m13;
    std::optional<TDateTime> m14, m15;
    std::optional<double> m16, m17;
    std::string m18, m19;
    std::optional<double> mz;
};

struct PassTotals {
    double rentTotal = 0;
    double otherReceivables = 0;
    double holidayRefundTotal = 0;
    double lossCompensationTotal = 0;
    double damageTotal = 0;
    double cleaningTotal = 0;
    double freightTotal = 0;
    double loadingTotal = 0;
    double packingTotal = 0;
    double conversionRefundTotal = 0;
    double listedLossTotal = 0; // losses named in the breakdown, not in 应收赔偿 (the straight listing's)
    double otherFeesTotal = 0;

    // What the pass makes receivable: rent and other receivables, less the holiday refund.
    double Receivable() const { return rentTotal + otherReceivables - holidayRefundTotal; }
};

// Statistics: the statistics workbench's deduction scheme (DeductionScheme::Statistics).
enum class SettlementAlgorithm { StraightListing, Cumulative, Deduction, Manual, Statistics };

// Where the deduction scheme of the statistics workbench differs from the settlement's.
struct DeductionScheme {
    bool carryOverByUnitPrice; // carry-over groups by unit price and takes fee lines, else by fee mark
    bool tailOnlyCarryOverDay; // 只算尾 charges a carry-over row one day more
    bool feeLinesPriced;       // fee lines are priced like their kind
    bool conversionsPriced;    // conversions are deducted and count as other receivables

    static constexpr DeductionScheme Settlement() { return {false, true, false, true}; }
    static constexpr DeductionScheme Statistics() { return {true, false, true, false}; }
};

// The bill's options that shape a statement.
struct BillOptions {
    bool showInRent = false;        // 显示在租 (deduction)
    bool dateOrder = false;         // 日期排序 (deduction)
    bool negativeToZero = false;    // 负数清零 (straight listing)
    bool showSubtotals = false;     // 显示小计, ticked and shown (straight listing)
    std::optional<int> minimumDays; // 启用最少天数 with its days (straight listing)
};

// A holiday suspension period of the contract: both days count; refund as the holiday window stored it.
struct HolidayPeriod {
    TDateTime start = 0, end = 0;
    std::optional<double> refund;
};

struct PassInput {
    int startMode = 0; // not 0: the lines before periodStart enter as carry-over rows
    TDateTime periodStart = 0;
    TDateTime passEnd = 0;
    int dateRule = 0;      // 0 只算头, 1 只算尾, 2 算两头, 3 两头都不算
    int dayAdjustment = 0; // 0, 0, +1, -1 by the rule
    SettlementAlgorithm algorithm = SettlementAlgorithm::Cumulative;
    bool rentIn = false; // the contract is a 租入合同
    BillOptions options;
    TDateTime passStart = 0;             // first day of the pass, for the holiday step
    std::vector<HolidayPeriod> holidays; // the contract's periods in table order
};

struct PassResult {
    bool carriedOver = false;             // the working set was built
    std::vector<MovementLine> workingSet; // carry-over rows, then the period's lines
    bool statementWritten = false;        // false: the statement table keeps what it held
    std::vector<StatementRow> statement;  // in display order, the total row last
    std::vector<StatementRow> sorted;     // deduction: the statement sorted, with its grand total row
    std::vector<MovementLine> returnPool; // straight listing: the pool as the pass left it
    PassTotals totals;
};

// Without a carry-over the pass reads the lines dated up to its end, in their order; under the statistics
// scheme statement row i is the priced row of the i-th of them (or of the working set's i-th row).
PassResult RunStatementPass(const PassInput& input, const std::vector<MovementLine>& lines);
std::vector<const MovementLine*> LinesUpTo(const std::vector<MovementLine>& lines, TDateTime passEnd);

// The carry-over working set: one row per group of the equipment lines before the start, then a copy of
// every line from the start to the pass end.
// byUnitPrice: the statistics grouping (code, name, size, unit, daily rent and unit price, fee
// lines included, no pieces).
std::vector<MovementLine> BuildWorkingSet(const std::vector<MovementLine>& lines, TDateTime periodStart,
                                          TDateTime passEnd, bool byUnitPrice = false);

// Adds an amount to the fee totals by the characters of a remark.
void feeKeywordClass(const std::string& remark, double amount, PassTotals& totals);

// Label and remark of a loss line (loss) or a conversion line, its amount added to the matching total.
void LabelLossOrConversion(const MovementLine& line, bool loss, double amount, StatementRow& row,
                           PassTotals& totals);

// The name a loss line (loss) or a conversion line is classed and listed by, whatever its own remark: a
// conversion without a unit price is a plain return.
const char* LossOrConversionClass(bool loss, bool priced);

// The kind of a line read as a number (0 when it is no number).
double KindOf(const MovementLine& line);
bool IsFeeLine(const MovementLine& line);

// A line's value as the table keeps it once written as text: value + 0.000001 with three decimals
// (lines) or two (total rows).
double LineValue(double value);
double TotalValue(double value);
// The same for a deducted line's rent: value - 0.000001 with three decimals.
double DeductedLineValue(double value);
// value written with two decimals and read back, without the offset.
double FixedTwo(double value);

// Texts compare as the tables order them: by their GBK bytes, then the text itself so that two texts GBK
// cannot tell apart stay apart. Keys are kept for the texts of one run; names repeat on many lines.
using TextKey = std::pair<std::string, std::string>;
class TextKeys {
public:
    const TextKey& Of(const std::string& text);

private:
    std::unordered_map<std::string, TextKey> keys_;
};

// The algorithms' source order: name, size and date (by date: date, name and code), then the
// kind descending as text; lines equal in all of that keep their order.
std::vector<const MovementLine*> SourceOrder(std::vector<const MovementLine*> lines, bool byDate = false);
