// The bill's listing by name and its subtotal view, on small statements.
#include <gtest/gtest.h>

#include "billing/statement_views.h"
#include "settlement/pass_fixture.h"

namespace {

// All statement dates in these tests fall in 2024.
TDateTime D(int month, int day) {
    return EncodeDate(2024, month, day);
}

// The end date handed to the listings that are built by hand below.
const TDateTime kEnd = D(4, 30);

// Builds a code row whose unit is 米. A nonzero fee marks it as a fee row through mz = 1 and stores
// the fee in m13; a zero fee leaves m13 unset.
StatementRow Row(const char* name, const char* label, double quantity, TDateTime date, double dailyRent,
                 double fee = 0) {
    StatementRow row;
    row.m2 = name, row.m18 = label, row.m5 = quantity, row.m8 = date, row.m6 = dailyRent, row.m4 = "米";
    row.mz = fee ? 1 : 0;
    if (fee) row.m13 = fee;
    return row;
}

// One expected row by name: name, span end (m14), days (m16), quantity in rent (m11) and rent
// (m7).
struct Expected {
    const char* name;
    TDateTime spanEnd;
    double days, inRent, rent;
};

// The listing has the expected rows plus a final 合计 row. An unset optional reads as -1, so it
// fails any expected value of 0 or more. Rent is compared within 1e-5 because it is a product
// involving a fractional daily rent.
void ExpectRows(const ByNameListing& listing, const std::vector<Expected>& expected) {
    ASSERT_EQ(listing.rows.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const StatementRow& row = listing.rows[i];
        EXPECT_EQ(row.m2, expected[i].name);
        EXPECT_EQ(row.m14.value_or(-1), expected[i].spanEnd);
        EXPECT_EQ(row.m16.value_or(-1), expected[i].days);
        EXPECT_NEAR(row.m11.value_or(-1), expected[i].inRent, 1e-9);
        EXPECT_NEAR(row.m7.value_or(-1), expected[i].rent, 1e-5);
    }
    EXPECT_EQ(listing.rows.back().m2, "合计");
}

// Line with the unit replaced, so that one name can hold codes of different units.
MovementLine Item(const char* code, const char* kind, int day, double quantity, double dailyRent,
                  const char* unit = "米") {
    MovementLine line = Line(code, kind, day, quantity, dailyRent);
    line.m4 = unit;
    return line;
}

// The listing by name of the code listing the cumulative algorithm made in this pass.
ByNameListing ByName(const PassInput& input, const PassResult& pass) {
    // The false is the rent-in flag, the fourth value that LabelsRemarksAndFeeRows varies.
    return ListCumulativeByName(pass.statement, {input.passEnd, input.dateRule, input.dayAdjustment, false});
}

TEST(ByNameListingTest, RowsOfOneCodeByDateRule) {
    struct Case {
        const char* what;
        PassInput input;
        std::vector<MovementLine> lines;
        std::vector<Expected> expected;
    };
    // The numbers imply a daily rent of 0.01. Under 只算头, 100 out from the 1st to the 11th is 10
    // days, or 10; the 60 left run 21 days, or 12.6. Under 两头都不算 the second span loses two days,
    // 150 × 19 × 0.01 = 28.5. Two rent-outs on the 5th merge into one row of 150 for 25 days. From
    // a carry-over on the 10th, 只算尾 counts 6 days to the 15th and 只算头 counts 5.
    const Case cases[] = {
        {"只算头: out then partial return",
         Pass(0),
         {Out(1, 100), Back(11, 40)},
         {{"钢管", March(11), 10, 100, 10}, {"　", March(31), 21, 60, 12.6}}},
        {"算两头: two rent-outs",
         Pass(2),
         {Out(1, 100), Out(11, 50)},
         {{"钢管", March(10), 10, 100, 10}, {"　", March(31), 21, 150, 31.5}}},
        {"两头都不算: second rent-out before the end",
         Pass(3),
         {Out(1, 100), Out(11, 50)},
         {{"钢管", March(11), 10, 100, 10}, {"　", March(31), 19, 150, 28.5}}},
        {"两头都不算: second rent-out on the end date",
         Pass(3),
         {Out(20, 100), Out(31, 50)},
         {{"钢管", March(31), 10, 100, 10}, {"　", March(31), 0, 150, 0}}},
        {"两头都不算: two rent-outs on one day make one row",
         Pass(3),
         {Out(5, 100), Out(5, 50)},
         {{"钢管", March(31), 25, 150, 37.5}}},
        {"只算尾: carry-over gets a day more",
         Pass(1, -1, March(10)),
         {Out(1, 100), Out(15, 50)},
         {{"钢管", March(15), 6, 100, 6}, {"　", March(31), 16, 150, 24}}},
        {"只算头: carry-over without the extra day",
         Pass(0, -1, March(10)),
         {Out(1, 100), Out(15, 50)},
         {{"钢管", March(15), 5, 100, 5}, {"　", March(31), 17, 150, 25.5}}},
        {"只算尾: all back, the days charged shown",
         Pass(1),
         {Out(1, 100), Back(31, 100)},
         {{"钢管", March(31), 30, 100, 30}, {"　", March(31), 0, 0, 0}}},
        {"two names keep their own rows",
         Pass(0),
         {Out(1, 10), Item("B1", "1", 21, 3, 2)},
         {{"钢管", March(31), 31, 10, 3.1}, {"钢管B", March(31), 11, 3, 66}}},
    };
    // The rows by name must charge what the code statement charges, so both the rent total and the
    // 合计 row's rent match the pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PassResult pass = RunStatementPass(c.input, c.lines);
        const ByNameListing listing = ByName(c.input, pass);
        ExpectRows(listing, c.expected);
        EXPECT_NEAR(listing.rentTotal, pass.totals.rentTotal, 1e-9);
        EXPECT_EQ(listing.rows.back().m7, pass.statement.back().m7);
    }
}

// One name, two codes: the rows by name charge what the rows by code charge, under every rule, and no row
// shows days below 0.
TEST(ByNameListingTest, ANameOfSeveralCodesChargesWhatItsCodesCharge) {
    struct Case {
        const char* what;
        std::vector<MovementLine> lines;
    };
    const Case cases[] = {
        {"two daily rents",
         {Item("K1", "1", 1, 1000, 0.01), Item("K2", "1", 1, 500, 0.008), Item("K1", "1", 5, 200, 0.01),
          Item("K1", "-1", 10, 400, 0.01), Item("K2", "-1", 10, 200, 0.008)}},
        {"two daily rents, one more rent-out",
         {Item("K1", "1", 1, 1000, 0.01), Item("K2", "1", 1, 500, 0.008), Item("K1", "1", 5, 200, 0.01),
          Item("K1", "-1", 10, 400, 0.01), Item("K2", "-1", 10, 200, 0.008), Item("K2", "1", 31, 100, 0.008)}},
        {"one daily rent, interleaved on one day",
         {Item("K1", "1", 3, 100, 0.01), Item("K2", "1", 8, 50, 0.01), Item("K1", "-1", 8, 30, 0.01),
          Item("K2", "-2", 12, 5, 0.01), Item("K1", "1", 12, 20, 0.01)}},
        {"one daily rent, two units",
         {Item("K1", "1", 1, 100, 0.01, "米"), Item("K2", "1", 1, 60, 0.01, "根"),
          Item("K1", "-1", 20, 100, 0.01, "米")}},
    };
    // Runs every case under all four rules, once from March 1 and once from March 8 with a day
    // adjustment of -1, as for a carry-over.
    for (const Case& c : cases)
        for (int rule : {0, 1, 2, 3})
            for (TDateTime start : {March(1), March(8)}) {
                SCOPED_TRACE(std::string(c.what) + ", rule " + std::to_string(rule) +
                             (start > March(1) ? ", carried over" : ""));
                const PassInput input = Pass(rule, start > March(1) ? -1 : 0, start);
                const PassResult pass = RunStatementPass(input, c.lines);
                const ByNameListing listing = ByName(input, pass);
                EXPECT_NEAR(listing.rentTotal, pass.totals.rentTotal, 1e-9);
                EXPECT_EQ(listing.rows.back().m7, pass.statement.back().m7);
                for (const StatementRow& row : listing.rows)
                    EXPECT_GE(row.m16.value_or(0), 0) << row.m8.value_or(0);
            }

    // Two daily rents of one name settled under 算两头 to the 15th: 204.00 by code and by name, each daily
    // rent with its own quantity in rent, the higher first; 204.20 after a rent-out on the last day.
    PassInput input = Pass(2);
    // K1 at 0.01 a day gives 1000 for days 1–4 = 40, 1200 for days 5–10 = 72 and 800 for days
    // 11–15 = 40. K2 at 0.008 gives 500 × 10 = 40 and 300 × 5 = 12. Together that is 40 + 72 + 40
    // + 40 + 12 = 204.
    input.passEnd = March(15);
    std::vector<MovementLine> lines = cases[0].lines;
    PassResult pass = RunStatementPass(input, lines);
    ByNameListing listing = ByName(input, pass);
    EXPECT_NEAR(pass.totals.rentTotal, 204, 1e-9);
    EXPECT_EQ(*listing.rows.back().m7, 204);
    ExpectRows(listing, {{"钢管", March(4), 4, 1000, 40},
                         {"　", March(10), 6, 1200, 72},
                         {"　", March(15), 5, 800, 40},
                         {"　", March(10), 10, 500, 40},
                         {"　", March(15), 5, 300, 12}});
    // Under 算两头, a rent-out of 20 on the last day is charged its one day, 20 × 0.01 = 0.2.
    lines.push_back(Item("K1", "1", 15, 20, 0.01));
    pass = RunStatementPass(input, lines);
    listing = ByName(input, pass);
    EXPECT_NEAR(pass.totals.rentTotal, 204.2, 1e-9);
    EXPECT_NEAR(*listing.rows.back().m7, 204.2, 1e-9);

    // Under 两头都不算 a row whose next rent-out is on its own day is charged no day: a carry-over of one size
    // and a rent-out of another on the first day of the period walk as one quantity in rent.
    const PassInput neither = Pass(3, -1, March(10));
    // K2's rent-out falls on the period start, the carry-over's own day, so the first row gets 0
    // days. The 150 then run the 20 days between the 10th and the 31st, 150 × 20 × 0.01 = 30.
    pass = RunStatementPass(neither, {Item("K1", "1", 1, 100, 0.01), Item("K2", "1", 10, 50, 0.01)});
    listing = ByName(neither, pass);
    ExpectRows(listing, {{"钢管", March(10), 0, 100, 0}, {"　", March(31), 20, 150, 30}});
    EXPECT_NEAR(pass.totals.rentTotal, 30, 1e-9);

    // Two sizes of one name and daily rent out and back on the same days make one row each day, summed.
    pass = RunStatementPass(Pass(0), {Item("K1", "1", 1, 100, 0.01), Item("K2", "1", 1, 60, 0.01),
                                      Item("K1", "-1", 11, 40, 0.01), Item("K2", "-1", 11, 20, 0.01)});
    // 100 + 60 out on the 1st make one row of 160, and 10 days to the 11th gives 16. 40 + 20 back
    // that day leave 100 for 21 days, which gives 21. Each row's m5 holds that day's summed
    // quantity, 160 and then 60.
    listing = ByName(Pass(0), pass);
    ExpectRows(listing, {{"钢管", March(11), 10, 160, 16}, {"　", March(31), 21, 100, 21}});
    EXPECT_NEAR(*listing.rows[0].m5, 160, 1e-9);
    EXPECT_NEAR(*listing.rows[1].m5, 60, 1e-9);
}

// A 其它 row with a fee becomes 丢失 with remark 丢失赔偿; 折算 gets 折算退款 and 退回 gets 退回处理. A fee row with a
// remark gets an empty label and shows the remark. Under rent-in, 退租 reads 返还.
TEST(ByNameListingTest, LabelsRemarksAndFeeRows) {
    StatementRow lost = Row("A", "其它", 2, D(4, 1), 1);
    lost.m9 = 50, lost.m13 = 100;
    StatementRow converted = Row("A", "折算", 1, D(4, 2), 1);
    converted.m9 = 20;
    StatementRow returned = Row("A", "退租", 1, D(4, 3), 1);
    returned.m9 = 7; // a unit price on a return is not shown
    StatementRow outFee = Row("A", "出租", 0, D(4, 5), 0, 30);
    outFee.m19 = "运费";
    StatementRow inFee = Row("A", "退租", 0, D(4, 6), 0, 15);
    // As the code listing holds them: the last equipment row ends at the end date with 5 still out, and a
    // fee row's span end is its own date.
    returned.m14 = kEnd, returned.m16 = 27, returned.m11 = 5, returned.m7 = 135;
    outFee.m14 = outFee.m8, inFee.m14 = inFee.m8;
    const std::vector<StatementRow> codeRows = {Row("A", "出租", 10, D(3, 1), 1), lost, converted,
                                               Row("A", "退回", 1, D(4, 2), 1), returned, outFee, inFee};
    for (bool rentIn : {false, true}) {
        SCOPED_TRACE(rentIn);
        const ByNameListing listing = ListCumulativeByName(codeRows, {kEnd, 0, 0, rentIn});
        const std::vector<std::pair<std::string, std::string>> labels = {
            {"出租", ""},         {"丢失", "丢失赔偿"},  {"折算", "折算退款"}, {"退回", "退回处理"},
            {rentIn ? "返还" : "退租", ""}, {"", "运费"}, {"退租", ""}};
        ASSERT_EQ(listing.rows.size(), labels.size() + 1);
        for (size_t i = 0; i < labels.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(listing.rows[i].m18, i == 6 && rentIn ? "返还" : labels[i].first);
            EXPECT_EQ(listing.rows[i].m19, labels[i].second);
        }
        EXPECT_EQ(listing.rows[1].m9, 50);
        EXPECT_EQ(listing.rows[2].m9, 20);
        EXPECT_FALSE(listing.rows[4].m9);
        EXPECT_EQ(listing.rows[4].m14, kEnd);
        EXPECT_EQ(listing.rows[4].m16, 27);
        EXPECT_DOUBLE_EQ(*listing.rows[4].m11, 5);
        EXPECT_DOUBLE_EQ(*listing.rows[4].m7, 135);
        // In the listing, fee rows lose their span end, days and rent.
        for (size_t fee : {5, 6}) {
            EXPECT_FALSE(listing.rows[fee].m14);
            EXPECT_FALSE(listing.rows[fee].m16);
            EXPECT_FALSE(listing.rows[fee].m7);
        }
        // 145 is the lost row's 100 plus the fees of 30 and 15; the converted row has a unit price
        // but no fee.
        EXPECT_DOUBLE_EQ(listing.otherTotal, 145);
        EXPECT_DOUBLE_EQ(*listing.rows.back().m13, 145);
    }
}

// The rent of 915.0006 is listed as 915.001, and the rent total is the same, while the 合计 row
// shows 915.0. The fee row loses its span end and rent, and its 30 goes into the total's m13.
TEST(ByNameListingTest, DeductionSumsAsGrouped) {
    StatementRow rent = Row("A", "出租", 15, D(3, 1), 1);
    rent.m14 = kEnd, rent.m16 = 61, rent.m7 = 915.0006;
    StatementRow fee = Row("A", "出租", 0, D(4, 5), 0, 30);
    fee.m14 = kEnd, fee.m16 = 3, fee.m7 = 9;
    const ByNameListing listing = ListDeductionByName({rent, fee});
    ASSERT_EQ(listing.rows.size(), 3u);
    EXPECT_EQ(listing.rows[0].m2, "A");
    EXPECT_EQ(listing.rows[1].m2, "A"); // names are not blanked
    EXPECT_NEAR(*listing.rows[0].m7, 915.001, 1e-9);
    EXPECT_FALSE(listing.rows[1].m7);
    EXPECT_FALSE(listing.rows[1].m14);
    EXPECT_NEAR(listing.rentTotal, 915.001, 1e-9);
    EXPECT_NEAR(*listing.rows[2].m7, 915.0, 1e-9);
    EXPECT_DOUBLE_EQ(*listing.rows[2].m13, 30);
}

// The m2 names of the rows, in order.
std::vector<std::string> Names(const std::vector<StatementRow>& rows) {
    std::vector<std::string> names;
    for (const StatementRow& row : rows)
        names.push_back(row.m2);
    return names;
}

// With the box ticked, a 小计 row follows each run of one name, before the next name and before 合计.
// A's subtotal is 10 out less 4 back = 6, m17 5 - 2 = 3, and rent 100 + 20 = 120 with a 30 fee.
// B's is 3 out less 1 lost = 2.
TEST(SubtotalViewTest, ASubtotalBeforeEachNewNameAndTheTotal) {
    StatementRow fee = Row("A", "出租", 0, D(4, 5), 0, 30);
    StatementRow rentOut = Row("A", "出租", 10, D(3, 1), 1);
    rentOut.m17 = 5, rentOut.m7 = 100, rentOut.m1 = "G1";
    StatementRow back = Row("A", "退租", 4, D(3, 11), 1);
    back.m17 = 2, back.m7 = 20;
    back.m4 = "根";
    StatementRow b1 = Row("B", "出租", 3, D(3, 1), 1), b2 = Row("B", "丢失", 1, D(3, 2), 1);
    b2.m4 = "个";
    StatementRow total;
    total.m2 = "合计";
    const std::vector<StatementRow> statement = {rentOut, back, fee, b1, b2, total};

    const std::vector<StatementRow> view = SubtotalView(statement, kEnd, true);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"A", "A", "A", "小计", "B", "B", "小计", "合计"}));
    const StatementRow& a = view[3];
    EXPECT_EQ(a.m18, "在租");
    EXPECT_EQ(a.mz, 0);
    EXPECT_NEAR(*a.m5, 6, 1e-9);
    EXPECT_NEAR(*a.m17, 3, 1e-9);
    EXPECT_EQ(a.m4, "根"); // the fee row's unit is not taken
    EXPECT_EQ(a.m14, kEnd);
    EXPECT_NEAR(*a.m7, 120, 1e-9);
    EXPECT_NEAR(*a.m13, 30, 1e-9);
    EXPECT_NEAR(*view[6].m5, 2, 1e-9);
    EXPECT_EQ(view[6].m4, "个");
    EXPECT_EQ(view[0].m1, ""); // codes are not copied

    // Unticked: a plain copy.
    EXPECT_EQ(Names(SubtotalView(statement, kEnd, false)), Names(statement));
    // An empty statement gives an empty view, with no 小计 or 合计 added.
    EXPECT_TRUE(SubtotalView({}, kEnd, true).empty());
}

// A full-width-space name continues the name above it, so A sums to 10 - 4 = 6 and B to 3 + 2 = 5.
TEST(SubtotalViewTest, RepeatedNamesContinueTheirName) {
    StatementRow total;
    total.m2 = "合计";
    const std::vector<StatementRow> byName = {Row("A", "出租", 10, D(3, 1), 1), Row("　", "退租", 4, D(3, 5), 1),
                                              Row("B", "出租", 3, D(3, 1), 1), Row("　", "出租", 2, D(3, 6), 1),
                                              total};
    const std::vector<StatementRow> view = SubtotalView(byName, kEnd, true);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"A", "　", "小计", "B", "　", "小计", "合计"}));
    EXPECT_NEAR(*view[2].m5, 6, 1e-9);
    EXPECT_NEAR(*view[5].m5, 5, 1e-9);
}

} // namespace
