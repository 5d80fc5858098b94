// The automatic straight listing: returns matched first in, first out to the rent-out lines of their name
// and size, with the minimum, 负数清零, subtotals and carry-over headers.
#include <gtest/gtest.h>

#include "platform/sys/numbers.h"
#include "settlement/pass_fixture.h"
#include "settlement/settlement_formula.h"
#include "settlement/statement_engine.h"

namespace {

MovementLine O(int day, double quantity, const char* code = "A") {
    return Line(code, "1", day, quantity, 0.05);
}
MovementLine R(int day, double quantity, const char* code = "A") {
    return Line(code, "-1", day, quantity, 0.05);
}

PassInput Listing(int rule = 0, int startMode = 0, TDateTime start = March(1)) {
    PassInput input = Pass(rule, startMode, start);
    input.algorithm = SettlementAlgorithm::StraightListing;
    return input;
}

// A row as the bill shows it: name, out date, out, return date, returned, cut-off, in use, days, rent.
std::string Shown(const StatementRow& row) {
    auto day = [](const std::optional<TDateTime>& date) {
        return date ? FormatDateTime("d", *date) : std::string();
    };
    auto number = [](const std::optional<double>& value) {
        return value ? FloatToStr(*value) : std::string();
    };
    return row.m2 + "|" + day(row.m8) + "|" + number(row.m17) + "|" + day(row.m14) + "|" + number(row.m5) +
           "|" + day(row.m15) + "|" + number(row.m11) + "|" + number(row.m16) + "|" + number(row.m7);
}

std::vector<std::string> Listed(const PassResult& result) {
    std::vector<std::string> shown;
    for (const StatementRow& row : result.statement)
        shown.push_back(Shown(row));
    return shown;
}

using Shows = std::vector<std::string>;

TEST(StraightListing, ReturnsMatchedFirstInFirstOut) {
    // Two whole returns spend the out line; nothing remains in use.
    EXPECT_EQ(Listed(RunStatementPass(Listing(), {O(1, 10), R(11, 6), R(21, 4)})),
              (Shows{"钢管|1|10||||||", "|||11|6|||10|3", "|||21|4|||20|4", "合计||||||||7"}));

    // A return beyond what went out: a split line, then the excess to the end of the pass.
    PassResult excess = RunStatementPass(Listing(), {O(1, 10), R(11, 13)});
    EXPECT_EQ(Listed(excess),
              (Shows{"钢管|1|10||||||", "|||11|10|||10|5", "|||11|3|31||-21|-3.15", "合计||||||||1.85"}));
    ASSERT_EQ(excess.returnPool.size(), 1u);
    EXPECT_EQ(excess.returnPool[0].m5, 3);
    EXPECT_EQ(excess.returnPool[0].m18, "-100");

    // 负数清零 zeroes the excess line's rent and keeps its days.
    PassInput zeroed = Listing();
    zeroed.options.negativeToZero = true;
    EXPECT_EQ(Listed(RunStatementPass(zeroed, {O(1, 10), R(11, 13)}))[2], "|||11|3|31||-21|0");

    // A return larger than the first out line goes on to the next one of the group.
    EXPECT_EQ(Listed(RunStatementPass(Listing(), {O(1, 10), O(5, 5), R(20, 12)})),
              (Shows{"钢管|1|10||||||", "|||20|10|||19|9.5", "|5|5||||||", "|||20|2|||15|1.5",
                     "|||||31|3|27|4.05", "合计||||||||15.05"}));

    // A whole return dated before its out line keeps its negative rent under 负数清零.
    EXPECT_EQ(Listed(RunStatementPass(zeroed, {O(1, 10), O(20, 5), R(10, 12)}))[3], "|||10|2|||-10|-1");
}

TEST(StraightListing, DaysUnderTheFourRules) {
    // A whole return, an in-use line, a split and its excess.
    const std::vector<MovementLine> lines = {O(1, 10), R(11, 4), O(1, 10, "B"), R(11, 13, "B")};
    const struct {
        int rule;
        std::vector<double> days;
    } cases[] = {
        {0, {10, 31, 10, -21}},
        {1, {10, 30, 10, -20}},
        {2, {11, 31, 11, -21}},
        {3, {9, 30, 9, -19}},
    };
    for (const auto& c : cases) {
        std::vector<double> days;
        for (const StatementRow& row : RunStatementPass(Listing(c.rule), lines).statement)
            if (row.m16) days.push_back(*row.m16);
        EXPECT_EQ(days, c.days) << "rule " << c.rule;
    }

    // A carry-over header on the period start under 只算尾: one day more on its return and in-use lines.
    MovementLine before = O(1, 10);
    before.m8 = EncodeDate(2024, 2, 20);
    PassResult carried = RunStatementPass(Listing(1, -1, March(1)), {before, R(11, 4), O(5, 2)});
    EXPECT_EQ(Listed(carried), (Shows{"钢管(转)|1|10||||||", "钢管|||11|4|||11|2.2", "|||||31|6|31|9.3",
                                      "|5|2||||||", "|||||31|2|26|2.6", "合计||||||||14.1"}));
    EXPECT_EQ(carried.statement[0].m18, "50");
    EXPECT_EQ(carried.statement[0].m3, "φ48");
    EXPECT_EQ(carried.statement[1].m3, "φ48");
}

TEST(StraightListing, MinimumDays) {
    PassInput input = Listing();
    input.options.minimumDays = 30;
    PassResult result = RunStatementPass(input, {O(1, 10), R(11, 6), O(1, 10, "B"), R(11, 13, "B")});
    std::vector<double> days;
    for (const StatementRow& row : result.statement)
        if (row.m16) days.push_back(*row.m16);
    EXPECT_EQ(days, (std::vector<double>{30, 31, 30, 30}));
    EXPECT_DOUBLE_EQ(*result.statement.back().m7, TotalValue(9 + 6.2 + 15 + 4.5));

    input.options.minimumDays = 0; // what a text that is no whole number becomes
    EXPECT_EQ(Listed(RunStatementPass(input, {O(1, 10), R(11, 13)}))[2], "|||11|3|31||0|0");
}

TEST(StraightListing, SubtotalsFeesAndLosses) {
    PassInput input = Listing();
    input.options.showSubtotals = true;
    MovementLine returnFee = Line("A", "-1", 12, 0, 0.05);
    returnFee.mz = 1, returnFee.m13 = 8, returnFee.m9 = 8, returnFee.m19 = "运费";
    MovementLine outFee = Line("F", "1", 2, 0, 0.05);
    outFee.m2 = "吊装", outFee.m3 = "次", outFee.mz = 1, outFee.m13 = 30, outFee.m19 = "装车";
    MovementLine loss = Line("A", "-2", 15, 1, 0.05);
    loss.m9 = 30, loss.m13 = 30;
    PassResult result = RunStatementPass(input, {O(1, 10), O(5, 5), R(11, 3), returnFee, loss, outFee});
    // The return side's fee is listed under the first out line whose scan reaches it.
    EXPECT_EQ(Listed(result),
              (Shows{"吊装-杂费|2|0||||||", "钢管-杂费||||0||||", "钢管|1|10||||||", "|||11|3|||10|1.5",
                     "|||15|1|||14|0.7", "|||||31|6|31|9.3", "小计||10||4||6||11.5", "|5|5||||||",
                     "|||||31|5|27|6.75", "小计||15||4||11||18.25", "合计||||||||18.25"}));
    const StatementRow& lossLine = result.statement[4];
    EXPECT_DOUBLE_EQ(*lossLine.m13, 30);
    EXPECT_DOUBLE_EQ(*result.statement[1].m13, 8);
    EXPECT_DOUBLE_EQ(*result.statement[6].m13, 30 + 8 + 30); // every amount since the last subtotal
    EXPECT_DOUBLE_EQ(*result.statement[9].m13, 0);
    EXPECT_DOUBLE_EQ(result.totals.otherReceivables, 30 + 30 + 8);
    EXPECT_DOUBLE_EQ(result.totals.lossCompensationTotal, 0);
    EXPECT_DOUBLE_EQ(result.totals.freightTotal, 8);
    EXPECT_DOUBLE_EQ(result.totals.loadingTotal, 30);
    EXPECT_EQ(result.returnPool[1].mz, 0);
    EXPECT_EQ(result.returnPool[1].m18, "-100");

    // Not shown without the option; a return no out line matches is never listed.
    input.options.showSubtotals = false;
    PassResult plain = RunStatementPass(input, {O(1, 10), R(11, 3), R(12, 2, "B")});
    EXPECT_EQ(Listed(plain),
              (Shows{"钢管|1|10||||||", "|||11|3|||10|1.5", "|||||31|7|31|10.85", "合计||||||||12.35"}));

    // A scan stopped by a split leaves the fee lines after it to the next scan.
    EXPECT_EQ(Listed(RunStatementPass(input, {O(1, 10), O(5, 5), R(11, 12), returnFee})),
              (Shows{"钢管|1|10||||||", "|||11|10|||10|5", "|5|5||||||", "|||11|2|||6|0.6",
                     "钢管-杂费||||0||||", "|||||31|3|27|4.05", "合计||||||||9.65"}));

    // No out line: the total row alone.
    EXPECT_EQ(Listed(RunStatementPass(input, {R(11, 3)})), (Shows{"合计||||||||0"}));
}

TEST(StraightListing, GroupsFollowTheSizeOnly) {
    // Two names of one size: the second continues the first's group, so the first's return is
    // not entered as an excess line while the next out line shares the size.
    PassResult result = RunStatementPass(Listing(), {O(1, 10), O(3, 4, "B"), R(11, 13)});
    EXPECT_EQ(Listed(result), (Shows{"钢管|1|10||||||", "|||11|10|||10|5", "|3|4||||||", "|||||31|4|29|5.8",
                                     "合计||||||||10.8"}));
    EXPECT_EQ(result.returnPool[0].m5, 3);
    EXPECT_EQ(result.returnPool[0].m18, "-1");
}

TEST(StraightListing, QuantitiesAreHeldExactly) {
    // Returns with decimals spend the out line to the last unit: no 0.000 in-use line.
    PassResult decimals = RunStatementPass(Listing(), {O(1, 10.3), R(5, 0.1), R(6, 0.2), R(7, 10)});
    EXPECT_EQ(decimals.statement.size(), 5u);
    EXPECT_EQ(Listed(decimals).back(), "合计||||||||3.07");

    // A large quantity keeps its thousandths in the in-use line and the rent.
    PassResult large = RunStatementPass(Listing(), {O(1, 1234567.891), R(11, 0.001)});
    const StatementRow& inUse = large.statement[2];
    EXPECT_DOUBLE_EQ(*inUse.m11, 1234567.89);
    EXPECT_DOUBLE_EQ(*inUse.m7, LineValue(31 * 1234567.89 * 0.05));
    EXPECT_DOUBLE_EQ(*large.statement.back().m7, TotalValue(*inUse.m7 + *large.statement[1].m7));
}

// A return charges the amount stored on it (a fee of 5 根 × 10 on 180 米 is 50, not 10 × 180), shared by
// quantity where it is split; a loss charges its unit price by its quantity.
TEST(StraightListing, OtherReceivableOfReturnSideLines) {
    auto withFee = [](MovementLine line, double price, double amount) {
        line.m9 = price, line.m13 = amount, line.m19 = "修理费-弯曲|5根";
        return line;
    };
    MovementLine loss = Line("A", "-2", 15, 2, 0.05);
    loss.m9 = 30, loss.m13 = 60;
    struct Case {
        const char* what;
        std::vector<MovementLine> lines;
        std::vector<double> amounts; // 其它应收 of the return-side lines, in order
    };
    const Case cases[] = {
        {"whole return", {O(1, 200), withFee(R(11, 180), 10, 50)}, {50}},
        {"loss", {O(1, 10), loss}, {60}},
        {"split over two out lines", {O(1, 10), O(5, 5), withFee(R(11, 12), 10, 60)}, {50, 10}},
        {"split with its excess", {O(1, 10), withFee(R(11, 16), 10, 80)}, {50, 30}},
        {"no quantity", {O(1, 10), withFee(R(11, 0), 8, 40)}, {40}},
    };
    for (const Case& c : cases) {
        const PassResult result = RunStatementPass(Listing(), c.lines);
        std::vector<double> amounts;
        for (const StatementRow& row : Rows(result))
            if (row.m14) amounts.push_back(row.m13.value_or(0));
        EXPECT_EQ(amounts, c.amounts) << c.what;
        double sum = 0;
        for (double amount : c.amounts)
            sum += amount;
        EXPECT_DOUBLE_EQ(result.totals.otherReceivables, sum) << c.what;
        EXPECT_DOUBLE_EQ(*result.statement.back().m13, TotalValue(sum)) << c.what;
    }

    // Where that fee is the only charge beside rent, the listing asks what the cumulative algorithm asks.
    const std::vector<MovementLine> lines = {O(1, 10), O(5, 5), withFee(R(11, 12), 10, 60),
                                             withFee(R(20, 3, "B"), 4, 7), O(1, 20, "B")};
    PassInput cumulative = Pass(0);
    cumulative.algorithm = SettlementAlgorithm::Cumulative;
    EXPECT_DOUBLE_EQ(RunStatementPass(Listing(), lines).totals.otherReceivables,
                     RunStatementPass(cumulative, lines).totals.otherReceivables);
    EXPECT_DOUBLE_EQ(RunStatementPass(Listing(), lines).totals.damageTotal,
                     RunStatementPass(cumulative, lines).totals.damageTotal);
}

// A freight fee of 300, a loss of 2 at 30 and a conversion of 10 at -75: the breakdown names the loss and
// the conversion as the cumulative algorithm does, whatever their remarks, and its terms add up to the
// other receivables, 300 + 60 - 750 = -390; the loss stays out of 应收赔偿.
TEST(StraightListing, TheBreakdownNamesLossAndConversion) {
    MovementLine freight = Line("A", "-1", 12, 0, 0.05);
    freight.mz = 1, freight.m13 = 300, freight.m9 = 300, freight.m19 = "运费";
    MovementLine loss = Line("A", "-2", 15, 2, 0.05);
    loss.m9 = 30, loss.m13 = 60, loss.m19 = "丢失处理";
    MovementLine conversion = Line("A", "-3", 20, 10, 0.05);
    conversion.m9 = -75, conversion.m13 = -750, conversion.m19 = "折算处理";
    const std::vector<MovementLine> lines = {O(1, 20), freight, loss, conversion};
    PassInput cumulative = Pass(0);
    cumulative.algorithm = SettlementAlgorithm::Cumulative;

    PassTotals listed = RunStatementPass(Listing(), lines).totals;
    PassTotals summed = RunStatementPass(cumulative, lines).totals;
    EXPECT_DOUBLE_EQ(listed.otherReceivables, -390);
    EXPECT_EQ(FeeTerms(listed), "其它应收=丢失赔偿60.00+运费300.00+折算退款-750.00");
    EXPECT_EQ(FeeTerms(listed), FeeTerms(summed));
    EXPECT_DOUBLE_EQ(listed.damageTotal, 0);
    EXPECT_DOUBLE_EQ(listed.lossCompensationTotal, 0);
    EXPECT_DOUBLE_EQ(listed.otherFeesTotal, 0);
}

} // namespace
