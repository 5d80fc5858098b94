// The statement engine without any window: movement lines in, statement rows and pass totals out.
#include <gtest/gtest.h>

#include <array>

#include "platform/sys/numbers.h"
#include "settlement/pass_fixture.h"
#include "settlement/statement_engine.h"

namespace {

TEST(CumulativeAlgorithm, WorkedExamples) {
    // 只算头: the return is the item's last row and gets the extra day.
    PassResult head = RunStatementPass(Pass(0), {Out(1, 100), Back(11, 40)});
    std::vector<StatementRow> rows = Rows(head);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].m18, "出租");
    EXPECT_EQ(rows[0].m14, March(11));
    EXPECT_EQ(rows[0].m16, 10);
    EXPECT_EQ(rows[0].m11, 100);
    EXPECT_EQ(rows[0].m7, 10);
    EXPECT_EQ(rows[1].m18, "退租");
    EXPECT_EQ(rows[1].m14, March(31));
    EXPECT_EQ(rows[1].m16, 21);
    EXPECT_EQ(rows[1].m11, 60);
    EXPECT_DOUBLE_EQ(*rows[1].m7, 12.6);
    EXPECT_DOUBLE_EQ(*head.statement.back().m7, 22.6);
    EXPECT_DOUBLE_EQ(head.totals.rentTotal, 22.6);

    // 算两头: the span ends the day before the next rent-out.
    rows = Rows(RunStatementPass(Pass(2), {Out(1, 100), Out(11, 50)}));
    EXPECT_EQ(rows[0].m14, March(10));
    EXPECT_EQ(rows[0].m16, 10);
    EXPECT_EQ(rows[1].m14, March(31));
    EXPECT_EQ(rows[1].m16, 21);
    EXPECT_EQ(rows[1].m11, 150);

    // 两头都不算.
    rows = Rows(RunStatementPass(Pass(3), {Out(1, 100), Out(11, 50)}));
    EXPECT_EQ(rows[0].m14, March(11));
    EXPECT_EQ(rows[0].m16, 10);
    EXPECT_EQ(rows[1].m16, 19);
}

TEST(CumulativeAlgorithm, DaysByDateRule) {
    // Out ending at a rent-out, out ending at a return, a return ending at a rent-out, the item's last row.
    const std::vector<MovementLine> lines = {Out(1, 100), Out(11, 50), Back(21, 30), Out(25, 10)};
    const struct {
        int rule;
        std::vector<double> days;
    } cases[] = {
        {0, {10, 10, 4, 7}},
        {1, {10, 10, 4, 6}},
        {2, {10, 11, 3, 7}},
        {3, {10, 9, 5, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Days(RunStatementPass(Pass(c.rule), lines)), c.days) << "rule " << c.rule;

    // Two rent-outs on one day: the first row is charged no day, and the rent is that of one rent-out.
    const std::vector<MovementLine> split = {Out(5, 10), Out(5, 20)};
    const struct {
        int rule;
        std::vector<double> days;
    } sameDay[] = {
        {0, {0, 27}},
        {1, {0, 26}},
        {2, {0, 27}},
        {3, {0, 25}},
    };
    for (const auto& c : sameDay) {
        const PassResult two = RunStatementPass(Pass(c.rule), split);
        EXPECT_EQ(Days(two), c.days) << "rule " << c.rule;
        const PassResult one = RunStatementPass(Pass(c.rule), {Out(5, 30)});
        EXPECT_EQ(Days(one), std::vector<double>{c.days[1]}) << "rule " << c.rule;
        EXPECT_DOUBLE_EQ(two.totals.rentTotal, one.totals.rentTotal) << "rule " << c.rule;
    }

    // 只算尾 adds a day to a carry-over row only.
    const std::vector<MovementLine> carried = {Out(1, 100), Back(20, 40)};
    for (int rule : {0, 1, 2, 3}) {
        std::vector<StatementRow> rows = Rows(RunStatementPass(Pass(rule, -1, March(10)), carried));
        ASSERT_EQ(rows[0].m18, "结转");
        const double expected[] = {10, 11, 11, 9};
        EXPECT_EQ(rows[0].m16, expected[rule]) << "rule " << rule;
    }
}

TEST(CumulativeAlgorithm, EdgeCases) {
    // Each item starts its own quantity in rent.
    std::vector<StatementRow> rows = Rows(RunStatementPass(Pass(1), {Out(1, 100), Out(5, 10, "B")}));
    EXPECT_EQ(rows[1].m11, 10);

    // Two codes of one name and size interleave; each change of code restarts the quantity.
    std::vector<MovementLine> twins = {Out(1, 100, "A1"), Out(5, 50, "A2"), Back(10, 40, "A1")};
    rows = Rows(RunStatementPass(Pass(1), twins));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].m14, March(31)); // the next row is another code
    EXPECT_EQ(rows[1].m11, 50);
    EXPECT_EQ(rows[2].m11, -40);

    // Two rent-outs on one date under 两头都不算: the first row ends on its own day and is charged no day,
    // before the pass end as on it; the second is charged as one rent-out of both would be.
    rows = Rows(RunStatementPass(Pass(3), {Out(5, 10), Out(5, 20)}));
    EXPECT_EQ(rows[0].m16, 0);
    EXPECT_EQ(rows[0].m7, 0);
    EXPECT_EQ(rows[1].m16, 25);
    EXPECT_EQ(rows[1].m11, 30);
    rows = Rows(RunStatementPass(Pass(3), {Out(31, 10), Out(31, 20)}));
    EXPECT_EQ(rows[0].m16, 0);

    // All back: one day less shown, no rent.
    rows = Rows(RunStatementPass(Pass(1), {Out(1, 100), Back(11, 100), Out(21, 5)}));
    EXPECT_EQ(rows[1].m11, 0);
    EXPECT_EQ(rows[1].m16, 9);
    EXPECT_EQ(rows[1].m7, 0);

    // A fee line after the item's last equipment line, of the item's code, leaves that line's span open to
    // the pass end; the fee row itself gets no span.
    rows = Rows(RunStatementPass(Pass(1), {Out(1, 100), Fee("1", 5, 30, "运费")}));
    EXPECT_EQ(rows[0].m14, March(31));
    EXPECT_EQ(rows[0].m16, 30);
    EXPECT_EQ(rows[1].m18, "杂费");
    EXPECT_EQ(rows[1].m14, March(5));
    EXPECT_FALSE(rows[1].m16 || rows[1].m11 || rows[1].m7);
    EXPECT_EQ(rows[1].m13, 30);

    // More back than out is charged as it stands.
    PassResult negative = RunStatementPass(Pass(1), {Back(21, 10)});
    EXPECT_DOUBLE_EQ(negative.totals.rentTotal, -1.0);

    // No line up to the end: the total row alone.
    PassResult empty = RunStatementPass(Pass(1), {});
    ASSERT_EQ(empty.statement.size(), 1u);
    EXPECT_EQ(empty.statement[0].m2, "合计");
    EXPECT_EQ(empty.statement[0].m7, 0);
    EXPECT_EQ(empty.statement[0].m13, 0);
}

TEST(CumulativeAlgorithm, LabelsLossesAndConversions) {
    MovementLine loss = Line("A", "-2", 15, 5);
    loss.m9 = 20;
    loss.m13 = 100;
    loss.m19 = "丢了";
    MovementLine conversion = Line("A", "-3", 16, -5);
    conversion.m9 = 4;
    conversion.m13 = -20;
    MovementLine returned = Line("A", "-3", 17, -2);
    const std::vector<MovementLine> lines = {Out(1, 100), loss, conversion, returned, Back(20, 50)};

    for (bool rentIn : {false, true}) {
        PassInput input = Pass(1);
        input.rentIn = rentIn;
        PassResult result = RunStatementPass(input, lines);
        std::vector<StatementRow> rows = Rows(result);
        std::vector<std::string> labels, remarks;
        for (const StatementRow& row : rows) {
            labels.push_back(row.m18);
            remarks.push_back(row.m19);
        }
        EXPECT_EQ(labels, (std::vector<std::string>{rentIn ? "租入" : "出租", "丢失", "折算", "退回",
                                                    rentIn ? "返还" : "退租"}));
        EXPECT_EQ(remarks[1], "丢失赔偿");
        EXPECT_EQ(remarks[2], "折算退款");
        EXPECT_EQ(remarks[3], "退回处理");
        EXPECT_EQ(rows[1].m9, 20);
        EXPECT_EQ(rows[2].m9, 4);
        // A conversion's negative quantity back raises the quantity in rent.
        EXPECT_EQ(rows[2].m11, 100);
        EXPECT_EQ(rows[3].m11, 102);
        EXPECT_DOUBLE_EQ(result.totals.lossCompensationTotal, 100);
        EXPECT_DOUBLE_EQ(result.totals.conversionRefundTotal, -20);
        EXPECT_DOUBLE_EQ(result.totals.otherReceivables, 80);
        EXPECT_DOUBLE_EQ(result.totals.damageTotal, 0); // 退回处理 has no amount here
    }
}

TEST(CumulativeAlgorithm, SourceOrder) {
    // By name and date; on one date the carry-over row, then rent-out, then conversion, loss, return.
    MovementLine conversion = Line("A", "-3", 10, -1);
    conversion.m9 = 2;
    MovementLine loss = Line("A", "-2", 10, 1);
    std::vector<MovementLine> lines = {Back(10, 1), loss,           conversion,
                                       Out(10, 5),  Out(1, 9, "B"), Out(1, 100)};
    lines.push_back(Out(10, 6)); // a tie: keeps its place after the other rent-out of that date
    PassResult result = RunStatementPass(Pass(1, -1, March(10)), lines);
    std::vector<std::string> order;
    for (const StatementRow& row : Rows(result))
        order.push_back(row.m1 + row.m18 + (row.m5 ? std::to_string(static_cast<int>(*row.m5)) : ""));
    EXPECT_EQ(order, (std::vector<std::string>{"A结转100", "A出租5", "A出租6", "A折算-1", "A丢失1", "A退租1",
                                               "B结转9"}));
}

TEST(CarryOver, WorkingSet) {
    MovementLine early = Out(1, 100);
    MovementLine otherRent = Out(2, 30);
    otherRent.m6 = 0.02;
    const std::vector<MovementLine> lines = {early,
                                             otherRent,
                                             Back(4, 100),
                                             Out(3, 10, "C"),
                                             Out(1, 5, "B"),
                                             Back(2, 5, "B"),
                                             Fee("1", 3, 40, "运费"),
                                             Out(10, 7),
                                             Fee("-1", 10, 15, "装车"),
                                             Out(31, 1),
                                             Out(31, 2, "D")};
    std::vector<MovementLine> set = BuildWorkingSet(lines, March(10), March(30));
    std::vector<std::string> rows;
    for (const MovementLine& row : set)
        rows.push_back(row.m1 + row.m18 + "|" + std::to_string(row.m17.value_or(-1)) + "|" +
                       std::to_string(row.m6.value_or(-1)));
    EXPECT_EQ(
        rows,
        (std::vector<std::string>{
            // One row per group, fee lines left out, empty groups kept, each daily rent apart; rent-out
            // lines leave their back columns blank.
            "A2|0.000000|0.010000", "A2|30.000000|0.020000", "B2|0.000000|0.010000", "C2|10.000000|0.010000",
            // The lines from the start to the end, fees included; the line on the start is one.
            "A1|7.000000|0.010000", "A-1|-1.000000|0.010000"}));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(set[i].m8, March(10));
        EXPECT_FALSE(set[i].m5 || set[i].m9 || set[i].m11 || set[i].m13);
    }
    EXPECT_DOUBLE_EQ(*set[1].m16, 5.0);
    EXPECT_EQ(set[5].m13, 15);

    // Without carry-over the lines are read up to the end of the pass, and no working set is built.
    PassInput direct30 = Pass(1);
    direct30.passEnd = March(30);
    PassResult direct = RunStatementPass(direct30, lines);
    EXPECT_FALSE(direct.carriedOver);
    EXPECT_EQ(direct.statement.size(), lines.size() - 1); // the line after the end is out, the total in
}

TEST(FeeKeywordClass, ClassesByRemark) {
    // freight, loading, damage, cleaning, packing
    using Classes = std::array<double, 5>;
    const std::pair<const char*, Classes> cases[] = {
        {"运费", {10, 0, 0, 0, 0}},     {"装车费", {0, 10, 0, 0, 0}},  {"卸货", {0, 10, 0, 0, 0}},
        {"清理上油", {0, 0, 0, 10, 0}}, {"袋子费", {0, 0, 0, 0, 10}},  {"打包带", {0, 0, 10, 0, 10}},
        {"其它", {0, 0, 0, 0, 0}},      {"丢失赔偿", {0, 0, 0, 0, 0}}, {"折算退款", {0, 0, 0, 0, 0}},
        {"退回处理", {0, 0, 10, 0, 0}}, {"报废", {0, 0, 10, 0, 0}},    {"运输装卸", {10, 10, 0, 0, 0}},
        {"清洗", {0, 0, 0, 10, 0}},
    };
    for (const auto& [remark, expected] : cases) {
        PassTotals totals;
        feeKeywordClass(remark, 10, totals);
        EXPECT_EQ((Classes{totals.freightTotal, totals.loadingTotal, totals.damageTotal, totals.cleaningTotal,
                           totals.packingTotal}),
                  expected)
            << remark;
    }

    // A return's "打" adds its amount to packing besides its classes.
    PassResult result = RunStatementPass(Pass(1), {Out(1, 10), Fee("-1", 5, 10, "打包带")});
    EXPECT_DOUBLE_EQ(result.totals.packingTotal, 20);
    EXPECT_DOUBLE_EQ(result.totals.damageTotal, 10);
    EXPECT_DOUBLE_EQ(result.totals.otherReceivables, 10);
}

TEST(StatementEngine, NumbersAsTheTablesKeepThem) {
    EXPECT_DOUBLE_EQ(LineValue(1.0005), 1.001);
    EXPECT_DOUBLE_EQ(LineValue(-5), -5);
    EXPECT_DOUBLE_EQ(TotalValue(2.345), 2.35);
    // The same values as the text the tables keep, halves included.
    for (int i = -30000; i <= 30000; i += 7) {
        for (double value : {i / 8000.0, i / 2000.0 - 0.000001, i * 0.0015, i * 123.4565}) {
            EXPECT_EQ(LineValue(value), StrToFloat(FormatFixed(value + 0.000001, 3))) << value;
            EXPECT_EQ(TotalValue(value), StrToFloat(FormatFixed(value + 0.000001, 2))) << value;
        }
    }
    // The rent is taken from the quantity in rent as written, three decimals.
    MovementLine out = Out(1, 1.0004);
    out.m6 = 1000;
    PassResult result = RunStatementPass(Pass(1), {out});
    EXPECT_DOUBLE_EQ(*result.statement[0].m11, 1.0);
    EXPECT_DOUBLE_EQ(*result.statement[0].m7, 30000);
    // The manual sheet computes nothing and leaves the statement table alone.
    PassInput input = Pass(1, -1, March(10));
    input.algorithm = SettlementAlgorithm::Manual;
    PassResult none = RunStatementPass(input, {out});
    EXPECT_FALSE(none.statementWritten);
    EXPECT_TRUE(none.carriedOver);
    EXPECT_EQ(none.totals.rentTotal, 0);
}

} // namespace
