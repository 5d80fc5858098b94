// A money amount in Chinese capital numerals, as printed beside "大写：" under a total.
#pragma once

#include <string>

// The text the result holds for input that is no money text.
inline constexpr const char* kBadAmountText = "金额格式错误";

// Input: a money text ("￥1,234.50", "￥-0.50", "1234.50"); empty in, empty out. Amounts up to
// 16 integer digits are written; anything else gives kBadAmountText.
std::string amountInCapitals(const std::string& moneyText);
