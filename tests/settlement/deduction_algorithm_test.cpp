// The deduction algorithm: every line charged or deducted to the end of the pass, the still-in-rent rows
// and the sorted statement with its grand total.
#include <gtest/gtest.h>

#include "settlement/pass_fixture.h"
#include "settlement/statement_engine.h"

namespace {

PassInput Deduction(int rule, int startMode = 0, TDateTime start = March(1)) {
    PassInput input = Pass(rule, startMode, start);
    input.algorithm = SettlementAlgorithm::Deduction;
    return input;
}

std::vector<std::string> Labels(const std::vector<StatementRow>& rows) {
    std::vector<std::string> labels;
    for (const StatementRow& row : rows)
        labels.push_back(row.m2 + "|" + row.m18);
    return labels;
}

TEST(DeductionAlgorithm, DaysAndRentsUnderTheFourRules) {
    // Out on the 1st, back on the 11th; an out and a return on the end of the pass.
    const std::vector<MovementLine> lines = {Out(1, 100), Back(11, 40), Out(31, 10, "B"), Back(31, 5, "B")};
    const struct {
        int rule;
        std::vector<double> days;
        double carried; // a carry-over row at the 10th
    } cases[] = {
        {0, {31, -21, 1, -1}, 22},
        {1, {30, -20, 0, 0}, 22},
        {2, {31, -20, 1, 0}, 22},
        {3, {29, -20, 0, 0}, 20},
    };
    for (const auto& c : cases) {
        PassResult result = RunStatementPass(Deduction(c.rule), lines);
        std::vector<double> days;
        for (const StatementRow& row : result.statement)
            days.push_back(row.m16.value_or(-99));
        EXPECT_EQ(days, c.days) << "rule " << c.rule;
        PassResult carried = RunStatementPass(Deduction(c.rule, -1, March(10)), {Out(1, 100), Back(20, 40)});
        ASSERT_EQ(carried.statement[0].m18, "结转");
        EXPECT_EQ(carried.statement[0].m16, c.carried) << "rule " << c.rule;
    }

    // The worked example under 只算头: 31.000 and -8.400 make 22.60.
    PassResult head = RunStatementPass(Deduction(0), {Out(1, 100), Back(11, 40)});
    EXPECT_EQ(Labels(head.statement), (std::vector<std::string>{"钢管|出租", "钢管|退租"}));
    EXPECT_DOUBLE_EQ(*head.statement[0].m7, 31);
    EXPECT_DOUBLE_EQ(*head.statement[1].m7, -8.4);
    EXPECT_EQ(head.statement[1].m14, March(31));
    EXPECT_DOUBLE_EQ(head.totals.rentTotal, 22.6);
    const StatementRow& total = head.sorted.back();
    EXPECT_EQ(total.m1, "总总");
    EXPECT_EQ(total.m2, "合计");
    EXPECT_DOUBLE_EQ(*total.m7, 22.6);
    EXPECT_DOUBLE_EQ(*total.m13, 0);

    // A deducted rent is written after taking 0.000001 off: -0.0005 stays -0.001, not -0.000.
    MovementLine half = Back(30, 0.5);
    half.m6 = 0.001;
    PassResult deducted = RunStatementPass(Deduction(1), {Out(1, 1), half});
    EXPECT_DOUBLE_EQ(*deducted.statement[1].m7, -0.001);
}

TEST(DeductionAlgorithm, FeeLossAndConversionRows) {
    MovementLine loss = Line("A", "-2", 15, 2);
    loss.m9 = 30, loss.m13 = 60, loss.m19 = "丢了";
    MovementLine priced = Line("A", "-3", 20, -3);
    priced.m9 = 5, priced.m13 = -15;
    MovementLine unpriced = Line("A", "-3", 21, -1);
    unpriced.m9 = 0, unpriced.m13 = -4;
    PassResult result = RunStatementPass(Deduction(1), {Out(1, 100), Fee("1", 1, 50, "运费"),
                                                        Fee("-1", 11, 20, "装卸费"), loss, priced, unpriced});
    const std::vector<StatementRow>& rows = result.statement;
    EXPECT_EQ(Labels(rows), (std::vector<std::string>{"钢管|出租", "钢管|杂费", "钢管|杂费", "钢管|丢失",
                                                      "钢管|折算", "钢管|退回"}));
    // Fee lines: no settlement date, days or rent; the out side's unit price only with an amount.
    for (int fee : {1, 2}) {
        EXPECT_FALSE(rows[fee].m14) << fee;
        EXPECT_FALSE(rows[fee].m16) << fee;
        EXPECT_FALSE(rows[fee].m7) << fee;
        EXPECT_EQ(rows[fee].m9, rows[fee].m13) << fee;
    }
    EXPECT_EQ(rows[3].m19, "丢失赔偿");
    EXPECT_EQ(rows[3].m16, -16);
    EXPECT_DOUBLE_EQ(*rows[3].m7, -0.32);
    EXPECT_EQ(rows[4].m19, "折算退款");
    EXPECT_EQ(rows[5].m19, "退回处理");
    EXPECT_DOUBLE_EQ(*rows[5].m7, 0.1); // a negative quantity deducted gives rent back

    const PassTotals& totals = result.totals;
    EXPECT_DOUBLE_EQ(totals.rentTotal, 30 - 0.32 + 0.33 + 0.1);
    EXPECT_DOUBLE_EQ(totals.otherReceivables, 50 + 20 + 60 - 15 - 4);
    EXPECT_DOUBLE_EQ(totals.lossCompensationTotal, 60);
    EXPECT_DOUBLE_EQ(totals.conversionRefundTotal, -19);
    EXPECT_DOUBLE_EQ(totals.freightTotal, 50);
    EXPECT_DOUBLE_EQ(totals.loadingTotal, 20);
    EXPECT_DOUBLE_EQ(totals.damageTotal, -4); // 退回处理: 理 without 清
    EXPECT_DOUBLE_EQ(*result.sorted.back().m7, TotalValue(totals.rentTotal));
    EXPECT_DOUBLE_EQ(*result.sorted.back().m13, 111);

    // A rent-in contract: other labels, the same amounts.
    PassInput rentIn = Deduction(1);
    rentIn.rentIn = true;
    PassResult in = RunStatementPass(rentIn, {Out(1, 100), Back(11, 40)});
    EXPECT_EQ(Labels(in.statement), (std::vector<std::string>{"钢管|租入", "钢管|返还"}));
    EXPECT_DOUBLE_EQ(in.totals.rentTotal, 30 - 8);
}

TEST(DeductionAlgorithm, StillInRentRowsAndTheTwoOrders) {
    MovementLine later = Out(1, 7, "C");
    later.m8 = EncodeDate(2024, 4, 2); // after the pass: no row
    MovementLine fee = Fee("1", 2, 9, "运费", "D");
    const std::vector<MovementLine> lines = {Out(1, 100),      Back(11, 40), Out(5, 10, "B"),
                                             Back(6, 10, "B"), later,        fee};
    PassInput input = Deduction(0);
    input.options.showInRent = true;
    PassResult byName = RunStatementPass(input, lines);
    EXPECT_EQ(Labels(byName.sorted),
              (std::vector<std::string>{"钢管|出租", "钢管|杂费", "钢管|退租", "钢管|在租", "钢管B|出租",
                                        "钢管B|退租", "钢管B|在租", "合计|"}));
    const StatementRow& inRent = byName.sorted[3];
    EXPECT_EQ(inRent.m8, March(31));
    EXPECT_EQ(inRent.m14, March(31));
    EXPECT_DOUBLE_EQ(*inRent.m5, 60);
    EXPECT_DOUBLE_EQ(*inRent.m11, 10);
    EXPECT_DOUBLE_EQ(*inRent.m7, 0);
    EXPECT_DOUBLE_EQ(*byName.sorted[6].m5, 0); // all back, still listed
    EXPECT_FALSE(byName.sorted[1].mz);         // the sorted copy leaves the fee mark out
    EXPECT_DOUBLE_EQ(byName.totals.rentTotal, 31 - 8.4 + 2.7 - 2.6);

    // By date: the statement is processed and sorted by date; days and amounts stay.
    input.options.dateOrder = true;
    PassResult byDate = RunStatementPass(input, lines);
    EXPECT_EQ(Labels(byDate.statement),
              (std::vector<std::string>{"钢管|出租", "钢管|杂费", "钢管B|出租", "钢管B|退租", "钢管|退租",
                                        "钢管|在租", "钢管B|在租"}));
    EXPECT_EQ(Labels(byDate.sorted),
              (std::vector<std::string>{"钢管|出租", "钢管|杂费", "钢管B|出租", "钢管B|退租", "钢管|退租",
                                        "钢管|在租", "钢管B|在租", "合计|"}));
    EXPECT_DOUBLE_EQ(byDate.totals.rentTotal, byName.totals.rentTotal);

    // Unticked: no still-in-rent rows; an empty pass gives the grand total alone.
    input.options.showInRent = false;
    EXPECT_EQ(RunStatementPass(input, lines).sorted.size(), 6u);
    PassResult empty = RunStatementPass(Deduction(0), {});
    ASSERT_EQ(empty.sorted.size(), 1u);
    EXPECT_DOUBLE_EQ(*empty.sorted[0].m7, 0);
}

} // namespace
