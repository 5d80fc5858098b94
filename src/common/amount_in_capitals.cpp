// Digits are read left to right with their place counted from the fen digit (place 1). The places of
// 元, 万, 亿 and the second 万 head four-digit groups: no 零 is written there, and a 万 whose group is all
// zeros is left out, so 壹亿元整 never reads 壹亿万元整.
#include "common/amount_in_capitals.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<const char*, 10> kDigits = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
constexpr std::array<const char*, 18> kUnits = {"分", "角", "元", "拾", "佰", "仟", "万", "拾", "佰",
                                                "仟", "亿", "拾", "佰", "仟", "万", "拾", "佰", "仟"};
constexpr int kMaxIntegerDigits = 16;

bool IsGroupPlace(int place) {
    return place == 3 || place == 7 || place == 11 || place == 15;
}

// The amount in fen as digits without leading zeros (at least three), or "" when the text is no amount.
std::string FenDigits(const std::string& text) {
    const size_t point = text.find('.');
    if (point == std::string::npos || point == 0 || text.size() - point != 3) return "";
    std::string digits = text.substr(0, point) + text.substr(point + 1);
    for (char c : digits)
        if (c < '0' || c > '9') return "";
    const size_t first = digits.find_first_not_of('0');
    digits.erase(0, std::min(first == std::string::npos ? digits.size() : first, digits.size() - 3));
    if (digits.size() > kMaxIntegerDigits + 2) return "";
    return digits;
}

// Whether the four-digit group whose lowest place is `place` holds a digit other than 0.
bool GroupHasDigit(const std::string& s, int place) {
    const int length = static_cast<int>(s.size());
    for (int k = place; k < place + 4 && k <= length; ++k)
        if (s[length - k] != '0') return true;
    return false;
}

} // namespace

std::string amountInCapitals(const std::string& moneyText) {
    if (moneyText.empty()) return "";
    std::string text;
    for (char c : moneyText)
        if (c != ',') text += c;
    const std::string currency = "￥";
    if (text.rfind(currency, 0) == 0) text.erase(0, currency.size());
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    const std::string s = FenDigits(text);
    if (s.empty()) return kBadAmountText;

    const int length = static_cast<int>(s.size());
    std::string result;
    for (int i = 0; i < length - 1; ++i) {
        const int d = s[i] - '0', e = s[i + 1] - '0', place = length - i;
        if (d > 0 || (e > 0 && !IsGroupPlace(place))) result += kDigits[d];
        const bool unit =
            d > 0 || place == 3 || place == 11 || ((place == 7 || place == 15) && GroupHasDigit(s, place));
        if (unit) result += kUnits[place - 1];
    }
    if (const int fen = s.back() - '0'; fen > 0)
        result += std::string(kDigits[fen]) + kUnits[0];
    else
        result += "整";
    if (result.rfind("元", 0) == 0) result = "零" + result;
    if (negative) result = "负" + result;
    return result;
}
