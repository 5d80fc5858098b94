// Holiday refunds without a window: the holiday note's lines and each period's refund, and the engine's
// step that clips every period to the pass.
#include <gtest/gtest.h>

#include "platform/sys/numbers.h"
#include "settlement/holiday_refund.h"
#include "settlement/pass_fixture.h"

namespace {

// A line of item A of the given kind and quantity, at a daily rent of 0.5 unless another is given.
MovementLine Held(int day, const char* kind, double quantity, double rent = 0.5) {
    return Line("A", kind, day, quantity, rent);
}

// A period with no refund has none stored; inside the pass such a period counts 0.
HolidayPeriod Period(TDateTime start, TDateTime end, std::optional<double> refund = std::nullopt) {
    return {start, end, refund};
}

// A row of the note: name, start, end, days, quantity, amount.
std::vector<std::string> Note(const HolidayWindowRefund& refund) {
    // Dates print as day numbers and absent values as empty cells.
    auto day = [](const std::optional<TDateTime>& date) { return date ? FormatDateTime("d", *date) : ""; };
    auto number = [](const std::optional<double>& value) { return value ? FloatToStr(*value) : ""; };
    std::vector<std::string> rows;
    for (const StatementRow& row : refund.rows)
        rows.push_back(row.m2 + "|" + day(row.m8) + "|" + day(row.m14) + "|" + number(row.m16) + "|" +
                       number(row.m5) + "|" + number(row.m7));
    return rows;
}

TEST(HolidayWindowRefund, RowsOfTheNote) {
    const std::vector<HolidayPeriod> period = {Period(March(1), March(3))};
    const struct {
        const char* name;
        std::vector<MovementLine> lines;
        bool withMovements;
        int rule;
        std::vector<std::string> note;
        double refund;
    } cases[] = {
        {"in rent at the start", {Held(1, "1", 100)}, false, 2, {"钢管|1|3|3|100|150", "合计|||||150"}, 150},
        {"rent-out inside, 算两头",
         {Held(1, "1", 100), Held(2, "1", 20)},
         true,
         2,
         {"钢管|1|3|3|100|150", "钢管|2|3|2|20|20", "合计|||||170"},
         170},
        {"rent-out inside, 只算尾",
         {Held(1, "1", 100), Held(2, "1", 20)},
         true,
         1,
         {"钢管|1|3|3|100|150", "钢管|2|3|1|20|10", "合计|||||160"},
         160},
        {"return inside",
         {Held(1, "1", 100), Held(2, "-1", 30)},
         true,
         1,
         {"钢管|1|3|3|100|150", "钢管|2|3|-1|30|-15", "合计|||||135"},
         135},
        {"movements inside left out",
         {Held(1, "1", 100), Held(2, "1", 20)},
         false,
         2,
         {"钢管|1|3|3|100|150", "合计|||||150"},
         150},
        // A movement on the first day is in the quantity in rent, never a row of its own too.
        {"rent-out on the first day",
         {Held(1, "1", 100), Held(1, "1", 20)},
         true,
         2,
         {"钢管|1|3|3|120|180", "合计|||||180"},
         180},
        {"return on the first day",
         {Held(1, "1", 100), Held(1, "-1", 30)},
         true,
         2,
         {"钢管|1|3|3|70|105", "合计|||||105"},
         105},
        {"nothing in rent", {Held(1, "1", 100), Held(1, "-1", 100)}, true, 2, {"合计|||||0"}, 0},
        {"out after the period", {Held(4, "1", 100)}, true, 2, {"合计|||||0"}, 0},
    };
    // Each case has one period, so its single period refund is also the total.
    for (const auto& c : cases) {
        HolidayWindowRefund refund = ComputeHolidayWindowRefund(period, c.lines, c.withMovements, c.rule);
        EXPECT_EQ(Note(refund), c.note) << c.name;
        ASSERT_EQ(refund.periodRefunds.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(refund.periodRefunds[0], c.refund) << c.name;
        EXPECT_DOUBLE_EQ(refund.total, c.refund) << c.name;
    }
}

TEST(HolidayWindowRefund, PeriodsInTheirOrderAndRoundedRows) {
    // Each row's amount is rounded to cents before it is summed.
    const std::vector<MovementLine> lines = {Line("A", "1", 1, 1, 0.333), Line("B", "1", 1, 1, 0.333)};
    const std::vector<HolidayPeriod> periods = {Period(March(10), March(10)), Period(March(5), March(4)),
                                                Period(March(20), March(21))};
    // Each row is 0.333 a day, and each amount is rounded to cents. The one-day period gives 0.33
    // twice, 0.66. The reversed period gives 0. The two-day period gives 0.666 rounded to 0.67
    // twice, 1.34.
    HolidayWindowRefund refund = ComputeHolidayWindowRefund(periods, lines, false, 0);
    EXPECT_EQ(refund.periodRefunds, (std::vector<double>{0.66, 0, 1.34}));
    EXPECT_DOUBLE_EQ(refund.total, 2.0);
    // A period that ends before it starts counts 0 days.
    EXPECT_EQ(refund.rows[2].m16, 0);
    // Two rows for each of the three periods plus the total row make 7.
    EXPECT_EQ(refund.rows.size(), 7u);
    EXPECT_EQ(refund.rows.back().m2, "合计");

    // No period: the total row alone.
    HolidayWindowRefund none = ComputeHolidayWindowRefund({}, lines, true, 0);
    ASSERT_EQ(none.rows.size(), 1u);
    EXPECT_EQ(none.total, 0);
}

TEST(SettlementHolidayRefund, PeriodsClippedToThePass) {
    MovementLine before = Held(1, "1", 100);
    before.m8 = EncodeDate(2024, 2, 20);
    MovementLine fee = Fee("1", 2, 80, "运费");
    // The fee line adds nothing to the refund. Every computed case charges 60, the 100 out less
    // the 40 back.
    const std::vector<MovementLine> lines = {before, Held(8, "-1", 40), fee};
    const TDateTime april5 = EncodeDate(2024, 4, 5);
    const struct {
        const char* name;
        TDateTime passStart, passEnd;
        HolidayPeriod period;
        double refund;
    } cases[] = {
        {"D: from the pass start to the period end", March(5), March(31), Period(March(1), March(10)),
         6 * 60 * 0.5},
        {"A: from the period start to the pass end", March(1), March(31), Period(March(25), april5),
         7 * 60 * 0.5},
        {"B: the whole pass", March(10), March(31), Period(March(1), april5), 22 * 60 * 0.5},
        {"D the next month, quantity at the period end", EncodeDate(2024, 4, 1), EncodeDate(2024, 4, 30),
         Period(March(25), april5), 5 * 60 * 0.5},
        {"C: inside, the stored refund unchanged", March(1), March(31), Period(March(2), March(3), 123.45),
         123.45},
        {"C: inside, never computed", March(1), March(31), Period(March(2), March(3)), 0},
        {"after the pass", March(1), March(31), Period(EncodeDate(2024, 4, 2), april5, 50), 0},
        {"before the pass", March(10), March(31), Period(March(1), March(5), 50), 0},
    };
    for (const auto& c : cases) {
        PassInput input = Pass(1);
        input.passStart = c.passStart;
        input.passEnd = c.passEnd;
        input.holidays = {c.period};
        EXPECT_DOUBLE_EQ(SettlementHolidayRefund(input, lines), c.refund) << c.name;
        // The Manual algorithm's pass reports the same holiday refund as the engine's clipping
        // step.
        input.algorithm = SettlementAlgorithm::Manual;
        EXPECT_DOUBLE_EQ(RunStatementPass(input, lines).totals.holidayRefundTotal, c.refund) << c.name;
    }

    // Clipped spans are summed exactly, not per group in cents; the periods add up.
    PassInput input = Pass(1);
    input.passStart = March(1);
    // Both periods clip at the pass end: 2 days and 1 day, over two groups at 0.3333 each, summed
    // without rounding.
    input.holidays = {Period(March(30), april5), Period(March(31), april5)};
    const std::vector<MovementLine> thirds = {Line("A", "1", 1, 1, 0.3333), Line("B", "1", 1, 1, 0.3333)};
    EXPECT_DOUBLE_EQ(SettlementHolidayRefund(input, thirds), 2 * 0.6666 + 0.6666);
}

} // namespace
