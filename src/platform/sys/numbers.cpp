// Number texts without the OS locale: values are rounded on their exact decimal expansion, half away from
// zero; parsing accepts what those formats write.
#include "platform/sys/numbers.h"

#include "platform/sys/exception.h"
#include "platform/sys/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Compared and written byte for byte in UTF-8: FormatCurrency puts it in front of the amount, and
// CleanFloatText skips it when a text starts with it.
const std::string kCurrencySign = "￥";

// value = 0.<digits> × 10^exponent; no trailing zeros in digits, empty digits = zero.
struct Decimal {
    // Significant digits without a point, so 12.5 is digits "125" with exponent 2, that is 0.125 ×
    // 10^2.
    std::string digits;
    int exponent = 0;
    bool negative = false;
};

// Zero ends with empty digits and exponent 0, so every zero has one form whatever digits were
// stripped.
void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
}

// 40 significant digits are enough to tell every double's rounding at up to 18 digits from a tie.
Decimal ToDecimal(double value) {
    Decimal d;
    // signbit rather than value < 0, so -0.0 is marked negative too; Layout prints no minus for it
    // because its digits end empty.
    d.negative = std::signbit(value);
    char buf[80];
    // The text is one digit, a point, the fraction digits, then "e" and a signed exponent; fabs
    // keeps any minus out of it.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 40);
    std::string text(buf, r.ptr);
    auto e = text.find('e');
    // Joins the leading digit to the fraction digits, dropping the point.
    d.digits = text.substr(0, 1) + text.substr(2, e - 2);
    // d.ddd × 10^e equals 0.dddd × 10^(e+1): 1234.5 gives "1.2345…e+03", so exponent 4 and digits
    // "12345".
    d.exponent = std::stoi(text.substr(e + 1)) + 1;
    StripTrailingZeros(d);
    return d;
}

// Keep the first `keep` significant digits, rounding half away from zero.
void RoundDigits(Decimal& d, int keep) {
    // Every digit lies below half of the last kept place: 0.0004 at 2 decimals has exponent -3, so
    // keep is -1 and the value becomes zero.
    if (keep < 0) {
        d.digits.clear();
    } else if (static_cast<int>(d.digits.size()) > keep) {
        // The first dropped digit decides alone, since the digits are the exact expansion; '5' is
        // at least half, and rounding the magnitude up moves away from zero.
        bool up = d.digits[keep] >= '5';
        d.digits.resize(keep);
        if (up) {
            int i = keep - 1;
            // Carried nines become zeros that StripTrailingZeros removes; 0.999 at 2 decimals
            // turns "99" into "100" with exponent 1, which is 1.
            while (i >= 0 && d.digits[i] == '9')
                d.digits[i--] = '0';
            if (i >= 0) {
                ++d.digits[i];
            } else {
                d.digits.insert(d.digits.begin(), '1');
                ++d.exponent;
            }
        }
    }
    StripTrailingZeros(d);
}

Decimal Rounded(double value, int decimals, int precision) {
    Decimal d = ToDecimal(value);
    // exponent + decimals counts the digits up to the wanted place, capped at precision
    // significant digits: 1234.5678 at 2 decimals keeps 6, giving 1234.57.
    if (!d.digits.empty()) RoundDigits(d, std::min(d.exponent + decimals, precision));
    return d;
}

// Reads '0' outside the stored digits, in both directions: 0.05 is digits "5" with exponent -1, so
// its first fraction place is index -1, read as '0'.
char DigitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

// A comma goes before each digit with a multiple of three digits still to come, never at the
// front: "1234567" gives "1,234,567".
std::string Group(const std::string& integer) {
    std::string out;
    for (size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0) out += ',';
        out += integer[i];
    }
    return out;
}

// Digits of a rounded decimal: integer part with at least minInt digits, then the fraction.
std::string Layout(const Decimal& d, int minInt, int decimals, bool grouped) {
    std::string integer;
    // With exponent 0 or less the loop adds nothing and the padding below supplies the zeros, so
    // 0.5 shows as "0.5…".
    for (int i = 0; i < d.exponent; ++i)
        integer += DigitAt(d, i);
    while (static_cast<int>(integer.size()) < minInt)
        integer.insert(integer.begin(), '0');
    std::string text = grouped ? Group(integer) : integer;
    if (decimals > 0) {
        text += '.';
        for (int i = 0; i < decimals; ++i)
            text += DigitAt(d, d.exponent + i);
    }
    // No minus for a value that rounded to zero, so -0.001 at 2 decimals shows "0.00".
    return (d.negative && !d.digits.empty() ? "-" : "") + text;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

std::string Formatted(double value, int decimals, bool grouped) {
    if (!std::isfinite(value)) return NonFinite(value);
    // At least one integer digit and at most 15 significant digits, whatever decimals asks for.
    return Layout(Rounded(value, decimals, 15), 1, decimals, grouped);
}

[[noreturn]] void NotAFloat(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid floating point value");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Integer digits with optional "," groups of three after a first group of one to three digits.
bool ScanIntegerDigits(const std::string& s, size_t& i, std::string& out) {
    size_t start = i;
    while (i < s.size() && IsDigit(s[i]))
        out += s[i++];
    // Commas are taken only after a first run of one to three digits; the digits go to out without
    // the commas.
    size_t first = i - start;
    if (i < s.size() && s[i] == ',') {
        if (first == 0 || first > 3) return false;
        while (i < s.size() && s[i] == ',') {
            ++i;
            for (int k = 0; k < 3; ++k) {
                if (i >= s.size() || !IsDigit(s[i])) return false;
                out += s[i++];
            }
        }
        // A group of more than three digits is refused: "1,2345" fails here, "1234,567" fails
        // above.
        if (i < s.size() && IsDigit(s[i])) return false;
    }
    return true;
}

// Turns "￥-1,234.50" or "1.5e3" into a plain number text for from_chars; false when malformed.
bool CleanFloatText(const std::string& text, std::string& out) {
    std::string s = Trim(text);
    size_t i = 0;
    // The currency sign may come before the sign, as FormatCurrency writes "￥-0.50"; a '+' is
    // dropped from out.
    if (s.compare(0, kCurrencySign.size(), kCurrencySign) == 0) i = kCurrencySign.size();
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-') out += '-';
        ++i;
    }
    size_t mark = out.size();
    if (!ScanIntegerDigits(s, i, out)) return false;
    if (i < s.size() && s[i] == '.') {
        out += s[i++];
        while (i < s.size() && IsDigit(s[i]))
            out += s[i++];
    }
    // Needs a digit before any exponent, so "-", "." and "e5" are refused while ".5" and "5."
    // pass.
    if (out.find_first_of("0123456789", mark) == std::string::npos) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        out += s[i++];
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) out += s[i++];
        // An exponent needs at least one digit: "1e" and "1e+" are refused.
        if (i >= s.size() || !IsDigit(s[i])) return false;
        while (i < s.size() && IsDigit(s[i]))
            out += s[i++];
    }
    return i == s.size();
}

} // namespace

std::string IntToStr(long long value) {
    return std::to_string(value);
}

long long StrToInt(const std::string& text) {
    // Only leading blanks are trimmed, so a trailing blank fails the r.ptr test below.
    const std::string s = TrimLeft(text);
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // Skips one '+' so from_chars can read the number, but not before '-', so "+-5" still fails; a
    // lone "+" stays and fails.
    if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-') ++begin;
    long long value = 0;
    auto r = std::from_chars(begin, end, value);
    // Catches empty text, stray characters and out-of-range numbers alike.
    if (begin == end || r.ec != std::errc() || r.ptr != end)
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

long long StrToIntDef(const std::string& text, long long fallback) {
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        return fallback;
    }
}

bool IsShortWholeNumber(const std::string& text) {
    // A lone "-" fails the length test; 15 digits is the bound within which every whole number
    // fits a double exactly.
    const size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > digitsFrom && text.size() - digitsFrom <= 15 &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digitsFrom), text.end(), IsDigit);
}

bool TryStrToFloat(const std::string& text, double& result) {
    // Most stored numbers are short whole numbers ("1", "-3"): they need no cleaning copy.
    if (IsShortWholeNumber(text)) {
        std::from_chars(text.data(), text.data() + text.size(), result);
        return true;
    }
    std::string clean;
    if (!CleanFloatText(text, clean)) return false;
    double value = 0;
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    // A text that passed the shape test but lies beyond double range, such as "1e400", fails here;
    // result stays as it was.
    if (r.ec != std::errc() || r.ptr != clean.data() + clean.size()) return false;
    result = value;
    return true;
}

bool IsFloatText(const std::string& text) {
    std::string clean;
    return CleanFloatText(text, clean);
}

double StrToFloat(const std::string& text) {
    double value = 0;
    if (!TryStrToFloat(text, value)) NotAFloat(text);
    return value;
}

std::string FloatToStr(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    // A whole number of up to 15 digits is its integer text (stored kinds and counts are mostly such).
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return std::to_string(static_cast<long long>(value));
    Decimal d = ToDecimal(value);
    RoundDigits(d, 15);
    if (d.digits.empty()) return "0";
    std::string sign = d.negative ? "-" : "";
    // Scientific outside the plain range: 0.00001234 has exponent -4 and gives "1.234E-5", and
    // 1e20 gives "1E20".
    if (d.exponent > 15 || d.exponent < -3) {
        std::string mantissa = d.digits.substr(0, 1);
        if (d.digits.size() > 1) mantissa += "." + d.digits.substr(1);
        return sign + mantissa + "E" + std::to_string(d.exponent - 1);
    }
    // The digits past the point: 0.5 has digits "5" and exponent 0, so one decimal and "0.5".
    int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
    return Layout(d, 1, decimals, false);
}

std::string FormatFixed(double value, int decimals) {
    return Formatted(value, decimals, false);
}

std::string FormatNumber(double value, int decimals) {
    return Formatted(value, decimals, true);
}

std::string FormatCurrency(double value) {
    return kCurrencySign + Formatted(value, 2, true);
}

// The small addition lifts a double just under a half cent: 2.675 is stored as 2.67499999…, which
// rounds to "2.68".
std::string MoneyText(double value) {
    return FormatCurrency(value + 0.000001);
}

double MoneyValue(double value) {
    const double shown = value + 0.000001;
    // Away from half a cent the cents follow from the binary value itself, and whole cents ÷ 100 is the
    // number nearest to the text, as reading it back gives. Large, negative and half-cent amounts go through
    // the text.
    if (shown > 0 && shown < 1e9) {
        const double cents = shown * 100, whole = std::floor(cents), fraction = cents - whole;
        // 12.344 gives cents 1234.4001, well away from a half, so 12.34; 2.675 gives 267.5001, too
        // close, so the amount goes through the text.
        if (std::fabs(fraction - 0.5) > 1e-3) return (fraction > 0.5 ? whole + 1 : whole) / 100;
    }
    return StrToFloat(MoneyText(value));
}

// The subset of format patterns the system uses: "#,##0.00", "0.000", "0.##" and the like.
std::string FormatFloat(const std::string& pattern, double value) {
    size_t point = pattern.find('.');
    std::string integerPart = pattern.substr(0, point);
    std::string fractionPart = point == std::string::npos ? "" : pattern.substr(point + 1);
    // The pattern is checked before the value, so an unsupported pattern throws even for NaN.
    if (integerPart.find_first_not_of("#,0") != std::string::npos ||
        fractionPart.find_first_not_of("#0") != std::string::npos)
        throw Exception("Unsupported number format '" + pattern + "'");
    if (!std::isfinite(value)) return NonFinite(value);
    // Places before the first '#' must be shown: "0.0#" requires 1; with no '#' all places are
    // required, so "0.000" requires 3.
    int required = static_cast<int>(fractionPart.find('#'));
    if (required < 0) required = static_cast<int>(fractionPart.size());
    // Zeros set the least integer digits: "#,##0" gives 1, while "#.##" gives 0, so 0.5 shows as
    // ".5".
    int minInt = static_cast<int>(std::count(integerPart.begin(), integerPart.end(), '0'));
    bool grouped = integerPart.find(',') != std::string::npos;
    Decimal d = Rounded(value, static_cast<int>(fractionPart.size()), 18);
    int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
    // Shows only places that hold digits, within the required and available counts: "0.##" gives
    // 2.5 as "2.5" and 2.0 as "2" with no point.
    decimals = std::clamp(decimals, required, static_cast<int>(fractionPart.size()));
    return Layout(d, minInt, decimals, grouped);
}

double RoundHalfEven(double value) {
    // Under the default rounding mode ties go to the even integer: 2.5 gives 2, 3.5 gives 4.
    return std::nearbyint(value);
}

double RoundTo(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    // Reading the decimal text back gives the double nearest to the rounded value; negative
    // decimals round integer places, so 1234 at -2 gives 1200.
    return StrToFloat(Layout(Rounded(value, decimals, 17), 1, std::max(decimals, 0), false));
}

long long Trunc(double value) {
    return static_cast<long long>(std::trunc(value));
}

float ToSingle(double value) {
    return static_cast<float>(value);
}
