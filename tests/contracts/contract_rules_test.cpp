// Contract and price-list rules as tables of cases.
#include <gtest/gtest.h>

#include "contracts/contract_rules.h"
#include "contracts/price_list_rules.h"

TEST(ContractRules, LiveContracts) {
    struct Case {
        std::optional<long long> m15;
        const char* m1;
        bool live;
    };
    const Case cases[] = {
        {0, "240501001", true},                                     // general price list
        {-3, "240501001", true},                                    // special price list
        {1, "240501001", false},                                    // deleted, can be restored
        {2, "240501001", false},                                    // deleted for good
        {0, "", false},                                             // no number: in no list
        {-1, "", false},         {std::nullopt, "240501001", true}, // blank, as the filter reads it
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLiveContract(c.m15, c.m1), c.live) << (c.m15 ? *c.m15 : 99) << " '" << c.m1 << "'";
}

TEST(ContractRules, DirectionAndTerminatedMark) {
    EXPECT_EQ(ContractDirectionOf("租入合同"), ContractDirection::RentIn);
    EXPECT_EQ(ContractDirectionOf("租出合同"), ContractDirection::RentOut);
    EXPECT_EQ(ContractDirectionOf(""), ContractDirection::RentOut);
    EXPECT_EQ(ContractDirectionOf("租入合同 "), ContractDirection::RentOut);
    EXPECT_EQ(ContractDirectionOf("租入"), ContractDirection::RentOut);

    EXPECT_TRUE(IsTerminated("是"));
    EXPECT_FALSE(IsTerminated("否"));
    EXPECT_FALSE(IsTerminated(""));
    EXPECT_FALSE(IsTerminated("是 "));
}

TEST(ContractRules, DateCountingRuleAndDayAdjustment) {
    struct Case {
        std::optional<long long> m19;
        int rule;
        int adjustment;
    };
    const Case cases[] = {
        {0, drHeadOnly, 0},
        {1, drTailOnly, 0},
        {2, drBothEnds, 1},
        {3, drNeitherEnd, -1},
        {std::nullopt, drTailOnly, 0}, // blank counts as 只算尾
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateCountingRuleOf(c.m19), c.rule);
        EXPECT_EQ(DayAdjustment(DateCountingRuleOf(c.m19)), c.adjustment) << c.rule;
    }
}

TEST(PriceListRules, NewListCountsEveryRowDeletedOnesIncluded) {
    // Rows before the add -> id and name.
    struct Case {
        int rows;
        int id;
        const char* name;
    };
    const Case cases[] = {
        {1, -1, "专项设置1"}, // only the general list
        {2, -2, "专项设置2"},
        {3, -3, "专项设置3"}, // general, a deleted list ("*", -1) and a live one (-2)
        {12, -12, "专项设置12"},
    };
    for (const Case& c : cases) {
        const NewPriceList list = NewPriceListFor(c.rows);
        EXPECT_EQ(list.id, c.id);
        EXPECT_EQ(list.name, c.name);
    }
}
