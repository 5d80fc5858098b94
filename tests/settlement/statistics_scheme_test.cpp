// The statistics workbench's scheme of the statement engine: days under the four rules, carry-over by
// unit price, the kinds it prices, and the holiday step shared with the settlement.
#include <gtest/gtest.h>

#include "settlement/pass_fixture.h"
#include "settlement/statement_engine.h"

namespace {

PassInput Statistics(int rule, int startMode = 0, TDateTime start = EncodeDate(1900, 1, 1)) {
    PassInput input = Pass(rule, startMode, start);
    input.algorithm = SettlementAlgorithm::Statistics;
    input.passStart = start;
    return input;
}

std::vector<double> ScratchDays(const PassResult& result) {
    std::vector<double> days;
    for (const StatementRow& row : result.statement)
        days.push_back(row.m16.value_or(-99));
    return days;
}

TEST(StatisticsScheme, DaysChargedUnderTheFourRules) {
    // A out on the 1st and back on the 11th; B out on the 1st and still out; C out on the end date.
    const std::vector<MovementLine> lines = {Out(1, 100), Back(11, 100), Out(1, 10, "B"), Out(31, 10, "C")};
    const struct {
        int rule;
        double returned, stillOut, outOnEnd;
    } cases[] = {{0, 10, 31, 1}, {1, 10, 30, 0}, {2, 11, 31, 1}, {3, 9, 29, 0}};
    for (const auto& c : cases) {
        const std::vector<double> days = ScratchDays(RunStatementPass(Statistics(c.rule), lines));
        ASSERT_EQ(days.size(), 4u);
        EXPECT_EQ(days[0] + days[1], c.returned) << "rule " << c.rule;
        EXPECT_EQ(days[2], c.stillOut) << "rule " << c.rule;
        EXPECT_EQ(days[3], c.outOnEnd) << "rule " << c.rule;
    }
    // Out 100 for 31 days and 100 back for -21 at 0.01: 31.000 - 21.000 = 10.
    const PassResult head = RunStatementPass(Statistics(0), {Out(1, 100), Back(11, 100)});
    EXPECT_DOUBLE_EQ(head.totals.rentTotal, 10);
    EXPECT_EQ(head.statement[1].m14, March(31));
    EXPECT_DOUBLE_EQ(*head.statement[1].m5, 100);
}

TEST(StatisticsScheme, CarryOverGroupsByUnitPriceWithFeeLinesAndNoTailDay) {
    MovementLine priced = Out(2, 30);
    priced.m9 = 5;
    MovementLine fee = Fee("1", 3, 50, "运费");
    const std::vector<MovementLine> lines = {Out(1, 100), Back(5, 40), priced, fee, Back(20, 10)};
    for (int rule : {0, 1}) {
        const PassResult result = RunStatementPass(Statistics(rule, 1, March(10)), lines);
        std::vector<std::string> kinds;
        for (const MovementLine& row : result.workingSet)
            kinds.push_back(row.m18 + ":" + std::to_string(static_cast<int>(row.m17.value_or(0))));
        // Unit price blank, 5 and the fee line's 50 make three groups; then the period's return.
        EXPECT_EQ(kinds, (std::vector<std::string>{"2:60", "2:30", "2:0", "-1:0"})) << "rule " << rule;
        EXPECT_FALSE(result.workingSet[0].m16) << "no pieces on a carry-over row";
        // 只算尾 charges a carry-over row E - S days, no extra day; 只算头 one more.
        EXPECT_EQ(result.statement[0].m16, rule == 0 ? 22 : 21);
        EXPECT_EQ(result.statement[0].m8, March(10));
    }
    // The fee line carried over before the start adds no other receivable: only its quantity goes on.
    const PassResult result = RunStatementPass(Statistics(1, 1, March(10)), lines);
    EXPECT_DOUBLE_EQ(result.totals.otherReceivables, 0);
}

TEST(StatisticsScheme, KindsPricedAndReceivables) {
    MovementLine loss = Line("A", "-2", 21, 2);
    loss.m13 = 60;
    MovementLine freeLoss = Line("A", "-2", 22, 1);
    MovementLine conversion = Line("A", "-3", 20, -3);
    conversion.m9 = 5, conversion.m13 = -15;
    MovementLine returnFee = Fee("-1", 11, 20, "装卸费");
    const PassResult result = RunStatementPass(
        Statistics(1), {Out(1, 100), Fee("1", 1, 50, "运费"), returnFee, loss, freeLoss, conversion});
    const std::vector<StatementRow>& rows = result.statement;
    ASSERT_EQ(rows.size(), 6u);
    // The fee lines are priced at their daily rent of 0.01 over quantity 0: nothing; their M13 counts.
    EXPECT_DOUBLE_EQ(*rows[1].m7, 0);
    EXPECT_DOUBLE_EQ(*rows[1].m13, 50);
    EXPECT_DOUBLE_EQ(*rows[2].m13, 20);
    // A loss credits like a return and always carries its M13, also 0.
    EXPECT_EQ(rows[3].m16, -10);
    EXPECT_DOUBLE_EQ(*rows[3].m7, -0.2);
    EXPECT_DOUBLE_EQ(*rows[4].m13, 0);
    // A conversion gives an empty row.
    EXPECT_FALSE(rows[5].m7);
    EXPECT_FALSE(rows[5].m8);
    EXPECT_FALSE(rows[5].m13);
    EXPECT_DOUBLE_EQ(result.totals.otherReceivables, 130);
    EXPECT_DOUBLE_EQ(result.totals.lossCompensationTotal, 60);
    EXPECT_DOUBLE_EQ(result.totals.rentTotal, 30 - 0.2 - 0.09);
}

TEST(StatisticsScheme, HolidayRefundIsTheSettlementsStep) {
    // Periods: wholly inside (stored refund), across the start, across the end, across both, after.
    const std::vector<HolidayPeriod> periods = {{March(12), March(14), 7.5},
                                                {March(3), March(11), 99},
                                                {March(25), EncodeDate(2024, 4, 5), 99},
                                                {March(2), EncodeDate(2024, 4, 9), 99},
                                                {EncodeDate(2024, 4, 2), EncodeDate(2024, 4, 3), 99}};
    const std::vector<MovementLine> lines = {Out(1, 100), Back(20, 40)};
    for (auto algorithm : {SettlementAlgorithm::Statistics, SettlementAlgorithm::Deduction}) {
        PassInput input = Statistics(1, 1, March(10));
        input.algorithm = algorithm;
        input.holidays = periods;
        // 7.5 + 100 * 0.01 * 2 (10th to 11th) + 60 * 0.01 * 7 (25th to 31st) + 60 * 0.01 * 22 (10th to 31st)
        EXPECT_NEAR(RunStatementPass(input, lines).totals.holidayRefundTotal, 7.5 + 2 + 4.2 + 13.2, 1e-9);
    }
}

} // namespace
