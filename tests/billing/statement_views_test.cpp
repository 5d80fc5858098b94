// The bill's listing by name and its subtotal view, on small statements.
#include <gtest/gtest.h>

#include "billing/statement_views.h"

namespace {

TDateTime D(int month, int day) {
    return EncodeDate(2024, month, day);
}

const TDateTime kEnd = D(4, 30);

StatementRow Row(const char* name, const char* label, double quantity, TDateTime date, double dailyRent,
                 double fee = 0) {
    StatementRow row;
    row.m2 = name, row.m18 = label, row.m5 = quantity, row.m8 = date, row.m6 = dailyRent, row.m4 = "米";
    row.mz = fee ? 1 : 0;
    if (fee) row.m13 = fee;
    return row;
}

ByNameRules Rule(int rule) {
    static const int adjustments[] = {0, 0, 1, -1};
    return {kEnd, rule, adjustments[rule], false};
}

struct Expected {
    const char* name;
    TDateTime spanEnd;
    double days, inRent, rent;
};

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

TEST(ByNameListingTest, SpansDaysAndBalanceByDateRule) {
    struct Case {
        const char* what;
        int rule;
        std::vector<StatementRow> grouped;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {"只算头: out then partial return",
         0,
         {Row("A", "出租", 100, D(3, 1), 0.1), Row("A", "退租", 40, D(4, 10), 0.1)},
         {{"A", D(4, 10), 40, 100, 400.0}, {"　", kEnd, 21, 60, 126.0}}},
        {"算两头: two rent-outs",
         2,
         {Row("A", "出租", 10, D(3, 1), 1), Row("A", "出租", 5, D(3, 11), 1)},
         {{"A", D(3, 10), 10, 10, 100}, {"　", kEnd, 51, 15, 765}}},
        {"两头都不算: second rent-out before the end",
         3,
         {Row("A", "出租", 10, D(3, 1), 1), Row("A", "出租", 5, D(3, 11), 1)},
         {{"A", D(3, 11), 10, 10, 100}, {"　", kEnd, 49, 15, 735}}},
        {"两头都不算: second rent-out on the end date",
         3,
         {Row("A", "出租", 10, D(4, 20), 1), Row("A", "出租", 5, kEnd, 1)},
         {{"A", kEnd, 9, 10, 90}, {"　", kEnd, 0, 15, 0}}},
        {"只算尾: carry-over gets a day more",
         1,
         {Row("A", "结转", 10, D(3, 1), 1), Row("A", "出租", 5, D(3, 11), 1)},
         {{"A", D(3, 11), 11, 10, 110}, {"　", kEnd, 50, 15, 750}}},
        {"只算头: carry-over without the extra day",
         0,
         {Row("A", "结转", 10, D(3, 1), 1), Row("A", "出租", 5, D(3, 11), 1)},
         {{"A", D(3, 11), 10, 10, 100}, {"　", kEnd, 51, 15, 765}}},
        {"只算头: two daily rents, the later dated first",
         0,
         {Row("A", "出租", 10, D(3, 11), 0.2), Row("A", "出租", 5, D(3, 1), 0.1)},
         {{"A", D(3, 1), 0, 10, 0}, {"　", kEnd, 61, 15, 91.5}}},
        {"two names keep their own balances",
         0,
         {Row("A", "出租", 10, D(4, 1), 1), Row("B", "出租", 3, D(4, 21), 2)},
         {{"A", kEnd, 30, 10, 300}, {"B", kEnd, 10, 3, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ByNameListing listing = ListCumulativeByName(c.grouped, Rule(c.rule));
        ExpectRows(listing, c.expected);
        double rent = 0;
        for (const Expected& e : c.expected)
            rent += e.rent;
        EXPECT_NEAR(listing.rentTotal, rent, 1e-5);
        EXPECT_NEAR(*listing.rows.back().m7, rent, 0.006);
    }
}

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
    const std::vector<StatementRow> grouped = {Row("A", "出租", 10, D(3, 1), 1), lost, converted,
                                               Row("A", "退回", 1, D(4, 2), 1), returned, outFee, inFee};
    for (bool rentIn : {false, true}) {
        SCOPED_TRACE(rentIn);
        ByNameRules rules = Rule(0);
        rules.rentIn = rentIn;
        const ByNameListing listing = ListCumulativeByName(grouped, rules);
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
        // Balance: 10 - 2 - 1 - 1 - 1 = 5 on the last equipment row, which ends at the end date (a fee follows).
        EXPECT_EQ(listing.rows[4].m14, kEnd);
        EXPECT_DOUBLE_EQ(*listing.rows[4].m11, 5);
        for (size_t fee : {5, 6}) {
            EXPECT_FALSE(listing.rows[fee].m14);
            EXPECT_FALSE(listing.rows[fee].m16);
            EXPECT_FALSE(listing.rows[fee].m7);
        }
        EXPECT_DOUBLE_EQ(listing.otherTotal, 145);
        EXPECT_DOUBLE_EQ(*listing.rows.back().m13, 145);
    }
}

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

std::vector<std::string> Names(const std::vector<StatementRow>& rows) {
    std::vector<std::string> names;
    for (const StatementRow& row : rows)
        names.push_back(row.m2);
    return names;
}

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
    EXPECT_TRUE(SubtotalView({}, kEnd, true).empty());
}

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
