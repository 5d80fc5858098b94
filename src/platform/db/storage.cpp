// Conversions between program values and stored values, and the GBK text order.
#include "platform/db/storage.h"

#include <cmath>
#include <cstdio>

#include "platform/sys/exception.h"
#include "platform/sys/numbers.h"
#include "platform/sys/text.h"

bool IsTextType(TFieldType type) {
    return type == TFieldType::ftString || type == TFieldType::ftMemo;
}

// Logical counts as an integer type because it is stored as 0/1.
bool IsIntegerType(TFieldType type) {
    return type == TFieldType::ftSmallint || type == TFieldType::ftInteger || type == TFieldType::ftAutoInc ||
           type == TFieldType::ftBoolean;
}

bool IsNumericType(TFieldType type) {
    return IsIntegerType(type) || type == TFieldType::ftFloat || type == TFieldType::ftCurrency;
}

bool IsDateType(TFieldType type) {
    return type == TFieldType::ftDate || type == TFieldType::ftTime || type == TFieldType::ftDateTime;
}

namespace {

// Whole seconds only; any fraction of a second is dropped.
std::string TimeText(TDateTime value) {
    return FormatDateTime("hh:nn:ss", value);
}

// Hours and minutes are required and seconds are optional, so "8:30" reads as 8:30:00. Text after
// the seconds is ignored. The result is a fraction of a day: "12:00:00" gives 0.5.
bool TryParseTime(const std::string& text, TDateTime& result) {
    int h = 0, m = 0, s = 0, n = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d%n", &h, &m, &s, &n) < 2) return false;
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
    result = (h * 3600 + m * 60 + s) / 86400.0;
    return true;
}

bool TryParseDateTime(const std::string& text, TDateTime& result) {
    // ISO form first, then the program's date format.
    return TryIsoToDate(text, result) || TryStrToDate(text, result);
}

// The bound of an integer column's values (short 16 bits, long integer 32 bits): -limit to limit - 1.
long long IntegerLimit(const FieldDef& field) {
    // Every integer type other than short, including autoincrement and logical, gets the 32-bit
    // bound.
    return field.type == TFieldType::ftSmallint ? 32768 : 2147483648;
}

bool IntegerFits(const FieldDef& field, long long value) {
    return value >= -IntegerLimit(field) && value < IntegerLimit(field);
}

// A number outside its integer column's range is refused rather than cut to whatever the conversion gives.
// The message quotes the value as typed, or as the number reads.
long long IntegerInRange(const FieldDef& field, double value, const std::string& typed = "") {
    const long long limit = IntegerLimit(field);
    // The value is rounded half to even before the check: 32767.5 rounds to 32768, which a short
    // column refuses. A NaN fails the negated comparison and is refused too.
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= static_cast<double>(-limit) && rounded < static_cast<double>(limit)))
        throw EConvertError("“" + (typed.empty() ? FloatToStr(value) : typed) + "”超出范围，数值必须在" +
                            IntToStr(-limit) + "到" + IntToStr(limit - 1) + "之间！");
    return static_cast<long long>(rounded);
}

// A text too long for its column is quoted by its start.
std::string QuotedStart(const std::string& text) {
    constexpr int kShown = 20;
    return "“" + (Length(text) > kShown ? Copy(text, 1, kShown) + "……" : text) + "”";
}

} // namespace

Variant BlankValue(const FieldDef& field) {
    return IsTextType(field.type) ? Variant(std::string()) : Variant();
}

Variant StoreDateTime(const FieldDef& field, TDateTime value) {
    switch (field.type) {
    case TFieldType::ftDate:
        return DateToIso(value);
    case TFieldType::ftTime:
        return TimeText(value);
    case TFieldType::ftDateTime:
        return DateToIso(value) + " " + TimeText(value);
    default:
        // A column of another type takes the date as text in the program's format, or as its day
        // number.
        return IsTextType(field.type) ? StoreText(field, DateToStr(value)) : StoreNumber(field, value);
    }
}

// The order matters: text columns are handled first, then date columns, then logical, where any
// nonzero value, even 0.4, stores as true.
Variant StoreNumber(const FieldDef& field, double value) {
    if (IsTextType(field.type)) return StoreText(field, FloatToStr(value));
    if (IsDateType(field.type)) return StoreDateTime(field, value);
    if (field.type == TFieldType::ftBoolean) return Variant(value != 0);
    if (IsIntegerType(field.type)) return Variant(IntegerInRange(field, value));
    return Variant(value);
}

bool FitsColumn(const FieldDef& field, const std::string& text) {
    // Only alpha columns have a byte limit. Memo columns take any length.
    return field.type != TFieldType::ftString || FitsGbkBytes(text, field.size);
}

// A text longer than its column is refused, never cut: a cut key could name another row.
Variant StoreText(const FieldDef& field, const std::string& text) {
    if (IsTextType(field.type)) {
        if (!FitsColumn(field, text))
            throw EConvertError(QuotedStart(text) + "太长，此处最多 " + std::to_string(field.size) +
                                " 个字节（一个汉字占 2 个字节），请改短后再输入！");
        // Text columns keep the text exactly as given, with no trimming.
        return text;
    }
    std::string t = Trim(text);
    // For every other column, a blank or all-space text stores as null.
    if (t.empty()) return Variant();
    if (IsDateType(field.type)) {
        TDateTime value = 0;
        // Time columns accept only h:m[:s]. Date and timestamp columns parse a date.
        bool ok = field.type == TFieldType::ftTime ? TryParseTime(t, value) : TryParseDateTime(t, value);
        if (!ok) throw EConvertError("“" + text + "”不是有效的日期！");
        return StoreDateTime(field, value);
    }
    if (field.type == TFieldType::ftBoolean) {
        if (SameText(t, "true") || SameText(t, "t") || t == "1") return Variant(true);
        if (SameText(t, "false") || SameText(t, "f") || t == "0") return Variant(false);
        throw EConvertError("'" + text + "' is not a valid boolean value");
    }
    double number = 0;
    const bool parsed = TryStrToFloat(t, number);
    // A text that TryStrToFloat rejects goes on only if IsFloatText accepts it. An integer column
    // then takes it as HUGE_VAL, so IntegerInRange refuses it and quotes the text as typed.
    if (!parsed && !IsFloatText(t)) throw EConvertError("“" + text + "”不是有效的数字！");
    if (IsIntegerType(field.type)) return Variant(IntegerInRange(field, parsed ? number : HUGE_VAL, text));
    return StoreNumber(field, parsed ? number : StrToFloat(t));
}

Variant StoreValue(const FieldDef& field, const Variant& value) {
    // A null stores as '' in alpha columns and as null elsewhere. An integer for a text column
    // goes through IntToStr, so it is never formatted as a float.
    if (value.IsNull()) return BlankValue(field);
    if (value.IsText()) return StoreText(field, value.Text());
    if (value.IsInt() && IsIntegerType(field.type) && field.type != TFieldType::ftBoolean)
        return Variant(IntegerInRange(field, static_cast<double>(value.Int())));
    if (value.IsInt() && IsTextType(field.type)) return StoreText(field, IntToStr(value.Int()));
    return StoreNumber(field, value.Number());
}

bool IsStoredValueOf(const FieldDef& field, VariantRef value) {
    // The program writes its own text and finite numbers.
    if (value.IsText() && !IsProgramText(value.Text())) return false;
    if (IsTextType(field.type)) return value.IsText() && FitsColumn(field, std::string(value.Text()));
    // An integer column holds whole numbers within its range, as StoreValue writes them.
    if (IsIntegerType(field.type)) return value.IsNull() || (value.IsInt() && IntegerFits(field, value.Int()));
    if (!IsDateType(field.type))
        return value.IsNull() || value.IsInt() || (value.IsReal() && std::isfinite(value.Real()));
    if (value.IsNull()) return true;
    if (!value.IsText()) return false;
    const std::string text(value.Text());
    TDateTime d = 0;
    if (field.type == TFieldType::ftTime) return TryParseTime(text, d);
    if (field.type == TFieldType::ftDateTime) return TryIsoToDate(text, d);
    // Timestamps need only parse as ISO. A date must equal DateToIso of what it parses to, so only
    // that exact form passes.
    return TryIsoToDate(text, d) && DateToIso(d) == text;
}

std::string StoredText(const FieldDef& field, VariantRef value) {
    // Texts come back verbatim except in date columns, where the ISO text is converted to the
    // display form. A text that does not parse is returned unchanged.
    if (value.IsText() && !IsDateType(field.type)) return std::string(value.Text());
    if (value.IsNull()) return "";
    if (value.IsInt()) {
        if (field.type == TFieldType::ftBoolean) return value.Int() ? "True" : "False";
        return IntToStr(value.Int());
    }
    if (value.IsReal()) return FloatToStr(value.Real());
    std::string text(value.Text()); // a date's
    TDateTime d = 0;
    if (field.type == TFieldType::ftTime) return TryParseTime(text, d) ? TimeToStr(d) : text;
    if (!TryIsoToDate(text, d)) return text;
    return field.type == TFieldType::ftDate ? DateToStr(d) : DateTimeToStr(d);
}

double StoredNumber(VariantRef value) {
    if (value.IsNumber()) return value.Number();
    double result = 0;
    // Null, and text that is no number, read as 0.
    if (value.IsText() && TryStrToFloat(std::string(value.Text()), result)) return result;
    return 0;
}

TDateTime StoredDateTime(const FieldDef& field, VariantRef value) {
    if (value.IsNumber()) return value.Number();
    if (!value.IsText() || value.Text().empty()) return 0;
    std::string text(value.Text());
    TDateTime result = 0;
    // A time column tries the time form first, then a date. A non-empty text that matches neither
    // throws.
    if (field.type == TFieldType::ftTime && TryParseTime(text, result)) return result;
    if (TryParseDateTime(text, result)) return result;
    throw EConvertError("'" + text + "' is not a valid date");
}

bool IsBlank(VariantRef value) {
    return value.IsNull() || (value.IsText() && value.Text().empty());
}

int CompareText(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size()), i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    // When one text is a prefix of the other, the shorter sorts first: "ab" before "abc".
    if (i == a.size() || i == b.size()) return a.size() == b.size() ? 0 : (i == a.size() ? -1 : 1);
    auto ua = static_cast<unsigned char>(a[i]), ub = static_cast<unsigned char>(b[i]);
    // ASCII is the same byte in GBK, and sorts before every Chinese character in both encodings.
    if (ua < 0x80 || ub < 0x80) return ua < ub ? -1 : 1;
    // The first differing byte may sit inside a multibyte UTF-8 character. Stepping back over
    // continuation bytes (10xxxxxx) makes GbkCompare start both texts on whole characters.
    while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80)
        --i; // back to the character start
    int c = GbkCompare(a.substr(i), b.substr(i));
    if (c != 0) return c < 0 ? -1 : 1;
    // When GBK order ties, the UTF-8 bytes decide. The texts differ here, so this never returns 0.
    return a.compare(i, std::string::npos, b, i, std::string::npos) < 0 ? -1 : 1;
}

int CompareStored(VariantRef a, VariantRef b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
    if (a.IsNumber() && b.IsNumber()) {
        // Two integers are compared as integers, so values above 2^53 keep their exact order.
        // Mixed integer and real values compare as doubles.
        if (a.IsInt() && b.IsInt()) return a.Int() < b.Int() ? -1 : (a.Int() > b.Int() ? 1 : 0);
        double x = a.Number(), y = b.Number();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.IsNumber() != b.IsNumber()) return a.IsNumber() ? -1 : 1;
    return CompareText(a.Text(), b.Text());
}
