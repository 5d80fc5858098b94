// Number texts: the formats the system writes and the texts it reads back, independent of the OS locale.
#include "platform/sys/exception.h"
#include "platform/sys/numbers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct FormatRow {
    double value;
    const char* general;
    const char* fixed2;
    const char* fixed3;
    const char* grouped;
    const char* currency;
    const char* money;
};

// FormatFixed rounds the stored double half away from zero. A result that rounds to zero loses its
// minus sign, so -0.001 gives "0.00". The currency sign comes before the minus sign. The money
// column differs only at 1.005 and -0.125, which fits a small amount being added before rounding:
// -0.125 becomes about -0.124999, and that rounds to -0.12.
TEST(Numbers, FormatsTable) {
    const FormatRow rows[] = {
        {0, "0", "0.00", "0.000", "0.00", "￥0.00", "￥0.00"},
        {0.005, "0.005", "0.01", "0.005", "0.01", "￥0.01", "￥0.01"},
        {-0.5, "-0.5", "-0.50", "-0.500", "-0.50", "￥-0.50", "￥-0.50"},
        {1234.5, "1234.5", "1234.50", "1234.500", "1,234.50", "￥1,234.50", "￥1,234.50"},
        {1e8, "100000000", "100000000.00", "100000000.000", "100,000,000.00", "￥100,000,000.00",
         "￥100,000,000.00"},
        {1500.5, "1500.5", "1500.50", "1500.500", "1,500.50", "￥1,500.50", "￥1,500.50"},
        // 1.005 is stored just below the half; the money rule's 0.000001 is what lifts it.
        {1.005, "1.005", "1.00", "1.005", "1.00", "￥1.00", "￥1.01"},
        // an exact half rounds away from zero
        {0.125, "0.125", "0.13", "0.125", "0.13", "￥0.13", "￥0.13"},
        {-0.125, "-0.125", "-0.13", "-0.125", "-0.13", "￥-0.13", "￥-0.12"},
        {-0.001, "-0.001", "0.00", "-0.001", "0.00", "￥0.00", "￥0.00"},
        {-1234567.891, "-1234567.891", "-1234567.89", "-1234567.891", "-1,234,567.89", "￥-1,234,567.89",
         "￥-1,234,567.89"},
        {0.1 + 0.2, "0.3", "0.30", "0.300", "0.30", "￥0.30", "￥0.30"},
        {999.995, "999.995", "1000.00", "999.995", "1,000.00", "￥1,000.00", "￥1,000.00"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.general);
        EXPECT_EQ(FloatToStr(r.value), r.general);
        EXPECT_EQ(FormatFixed(r.value, 2), r.fixed2);
        EXPECT_EQ(FormatFixed(r.value, 3), r.fixed3);
        EXPECT_EQ(FormatNumber(r.value, 2), r.grouped);
        EXPECT_EQ(FormatCurrency(r.value), r.currency);
        EXPECT_EQ(MoneyText(r.value), r.money);
    }
}

// FloatToStr keeps 15 significant digits and uses exponent form from 1e15 upward or below 1e-4 in
// magnitude, written with "E" and no plus sign or leading zeros. For example, 123456789012345678
// rounds to 1.23456789012346E17, and negative zero prints as "0".
TEST(Numbers, GeneralTextSwitchesToExponentOutsideFifteenDigits) {
    const std::pair<double, const char*> rows[] = {
        {12, "12"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1e15, "1E15"},
        {999999999999999, "999999999999999"},
        {-999999999999999, "-999999999999999"},
        {-1e15, "-1E15"},
        {-1, "-1"},
        {1.5e-7, "1.5E-7"},
        {123456789012345678.0, "1.23456789012346E17"},
        {2.0 / 3, "0.666666666666667"},
        {-0.0, "0"},
    };
    for (const auto& [value, text] : rows)
        EXPECT_EQ(FloatToStr(value), text) << text;
}

// In a pattern, "0" is a required digit, "#" an optional one and "," turns on grouping. Rounding
// is half away from zero, so 2.5 gives "3". Any other text in the pattern throws.
TEST(Numbers, FormatFloatPatterns) {
    EXPECT_EQ(FormatFloat("0.00", 1234.5), "1234.50");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1,234.50");
    EXPECT_EQ(FormatFloat("#,##0.00", 0.5), "0.50");
    EXPECT_EQ(FormatFloat("0.000", 0.0005), "0.001");
    EXPECT_EQ(FormatFloat("0.##", 1.5), "1.5");
    EXPECT_EQ(FormatFloat("0.##", 2), "2");
    EXPECT_EQ(FormatFloat("0", 2.5), "3");
    EXPECT_THROW(FormatFloat("0.00 元", 1), Exception);
}

// Accepted texts may have a currency sign, spaces around, a sign, a leading dot, an exponent, or
// commas that split off groups of exactly three digits. Sixteen-digit integers still read exactly.
TEST(Numbers, ParsesNumbersAndCurrencyTexts) {
    const std::pair<const char*, double> good[] = {
        {"1234.5", 1234.5}, {"￥1,234.50", 1234.5},
        {"￥-0.50", -0.5},  {"-0.5", -0.5},
        {" 12 ", 12},       {"1e3", 1000},
        {"1,234", 1234},    {".5", 0.5},
        {"+7", 7},          {"￥100,000,000.00", 1e8},
        {"-3", -3},         {"007", 7},
        {"-0", 0},          {"123456789012345", 123456789012345.0},
        {"1234567890123456", 1234567890123456.0},
    };
    for (const auto& [text, value] : good)
        EXPECT_DOUBLE_EQ(StrToFloat(text), value) << text;

    // Badly placed commas ("1,23", "1,2345.6", "1,234,5"), nan, inf, hex, doubled or trailing
    // signs and a lone currency sign are all rejected.
    const char* bad[] = {"abc", "",    "1.2.3", "1,23", "12,", "￥",   "1,2345.6", "nan",
                         "inf", "1 2", "--1",   "+-1",  "1e",  "0x10", "1,234,5", "-", "1-"};
    // Every bad text must fail both ways: TryStrToFloat returns false and StrToFloat throws
    // EConvertError.
    for (const char* text : bad) {
        double ignored = 0;
        EXPECT_FALSE(TryStrToFloat(text, ignored)) << text;
        EXPECT_THROW(StrToFloat(text), EConvertError) << text;
    }
    try {
        StrToFloat("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
    }
}

TEST(Numbers, ParsesIntegers) {
    const std::pair<const char*, long long> good[] = {{"42", 42}, {" 7", 7}, {"-13", -13}, {"+5", 5}};
    for (const auto& [text, value] : good)
        EXPECT_EQ(StrToInt(text), value) << text;

    // A leading space is allowed but a trailing one is not ("7 "). Fractions, commas, doubled
    // signs and a value too large to hold are rejected.
    const char* bad[] = {"abc", "", "1.5", "7 ", "+-5", "99999999999999999999", "1,000", "-"};
    for (const char* text : bad)
        EXPECT_THROW(StrToInt(text), EConvertError) << text;
    EXPECT_EQ(StrToIntDef("x", 9), 9);
    EXPECT_EQ(StrToIntDef("12", 9), 12);
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
    }
    EXPECT_EQ(IntToStr(-45), "-45");
}

// RoundHalfEven sends ties to the even neighbour (2.5 gives 2, -2.5 gives -2). RoundTo rounds half
// away from zero on the stored value, so 1.005, held just below the half, gives 1.0.
TEST(Numbers, Rounding) {
    const std::pair<double, double> halfEven[] = {{0.5, 0},   {1.5, 2}, {2.5, 2},
                                                  {-2.5, -2}, {3.5, 4}, {2.6, 3}};
    for (const auto& [value, rounded] : halfEven)
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;

    EXPECT_DOUBLE_EQ(RoundTo(0.125, 2), 0.13);
    EXPECT_DOUBLE_EQ(RoundTo(-0.125, 2), -0.13);
    EXPECT_DOUBLE_EQ(RoundTo(1.005, 2), 1.0);
    EXPECT_DOUBLE_EQ(RoundTo(1234.5678, 3), 1234.568);
    // Trunc cuts toward zero for both signs.
    EXPECT_EQ(Trunc(-1.7), -1);
    EXPECT_EQ(Trunc(1.7), 1);
    EXPECT_EQ(ToSingle(0.1), 0.1f);
}

// The amount a money text stands for, as a number: the same bits as reading MoneyText back, over
// half cents, amounts just either side of them, fractions of a cent, negatives, zero and large sums.
TEST(Numbers, MoneyValueIsTheMoneyTextReadBack) {
    // The fixed values sit at or beside half cents. The loop adds 800000 more: thousandths, an
    // irregular step, eighths plus half a cent, and negative thirds of a hundredth.
    std::vector<double> values = {
        0,     -0.0, 1.005, 0.005,           0.004999,      0.0049999, 0.00499999,   -0.005,    -1.005,
        2.675, 1e-7, -1e-7, 1234567.8949999, 999999999.995, 1e9,       1e12 + 0.125, -1234.565, 0.125};
    for (int i = 0; i < 200000; ++i) {
        values.push_back(i / 1000.0);
        values.push_back(i * 0.0123456789);
        values.push_back(i / 8.0 + 0.005);
        values.push_back(-i / 300.0);
    }
    for (double value : values) {
        const double read = StrToFloat(MoneyText(value));
        const double money = MoneyValue(value);
        // Bytes are compared instead of using ==, because == treats 0.0 and -0.0 as equal; the
        // zero's sign must match too.
        EXPECT_EQ(std::memcmp(&read, &money, sizeof read), 0) << value;
    }
}

} // namespace
