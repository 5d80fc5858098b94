// Money texts written in capitals: the amounts of the printed totals, amounts of 亿 and more, and
// texts that are no amount at all.
#include <gtest/gtest.h>

#include "common/amount_in_capitals.h"

namespace {

struct Case {
    const char* money;
    const char* capitals;
};

void ExpectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(amountInCapitals(c.money), c.capitals) << c.money;
}

TEST(AmountInCapitals, AmountsBelowOneHundredMillion) {
    ExpectAll({
        {"￥0.00", "零元整"},
        {"￥0.05", "零元零伍分"},
        {"￥0.50", "零元伍角整"},
        {"￥1.00", "壹元整"},
        {"￥10.05", "壹拾元零伍分"},
        {"￥100.10", "壹佰元壹角整"},
        {"￥1,005.00", "壹仟零伍元整"},
        {"￥1,005.05", "壹仟零伍元零伍分"},
        {"￥20,000.00", "贰万元整"},
        {"￥100,000.50", "壹拾万元伍角整"},
        {"￥1,000,050.00", "壹佰万零伍拾元整"},
        {"￥1,234,567.89", "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分"},
        {"￥10,000,001.00", "壹仟万零壹元整"},
        {"￥99,999,999.99", "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {"￥-1,005.00", "负壹仟零伍元整"},
        {"￥-0.50", "负零元伍角整"},
        {"1005.00", "壹仟零伍元整"},
        {"", ""},
    });
}

TEST(AmountInCapitals, AmountsOfYiAndMore) {
    ExpectAll({
        {"￥100,000,000.00", "壹亿元整"},
        {"￥100,000,001.00", "壹亿零壹元整"},
        {"￥100,050,000.00", "壹亿零伍万元整"},
        {"￥100,005,000.00", "壹亿伍仟元整"}, // as 壹仟万伍仟元整 below: no 零 at a group place
        {"￥101,000,000.00", "壹亿零壹佰万元整"},
        {"￥1,010,000,000.00", "壹拾亿壹仟万元整"},
        {"￥1,234,567,890.12", "壹拾贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾元壹角贰分"},
        {"￥-300,000,000.50", "负叁亿元伍角整"},
        {"￥1,000,000,000,000.00", "壹万亿元整"},
        {"￥1,000,100,000,000.00", "壹万零壹亿元整"},
        {"￥9,999,999,999,999,999.99",
         "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
    });
}

TEST(AmountInCapitals, TextsThatAreNoAmount) {
    for (const char* text : {"abc", "￥12.5", "12", "12.345", "￥1,2a4.00", ".50", "￥", "-", "--1.00",
                             "1.0x", "￥10,000,000,000,000,000.00"})
        EXPECT_EQ(amountInCapitals(text), kBadAmountText) << text;
    // Leading zeros are no digits of the amount.
    EXPECT_EQ(amountInCapitals("0001.00"), "壹元整");
}

} // namespace
