// Field access on the current row of a data set.
#include "platform/db/field.h"

#include <cmath>

#include "platform/db/dataset.h"
#include "platform/db/db_error.h"
#include "platform/db/storage.h"
#include "platform/sys/exception.h"
#include "platform/sys/numbers.h"

namespace {

// A typed amount or quantity must be a number small enough that sums and products over it stay finite
// and exact to the cent.
void CheckTypedNumber(const FieldDef& def, const std::string& text) {
    // Only float and currency columns carry the limit; integer, text and date columns return at
    // once.
    if (def.type != TFieldType::ftFloat && def.type != TFieldType::ftCurrency) return;
    if (!IsFloatText(text)) return; // a blank is stored as none; no number at all is refused by storing it
    double value = 0;
    // The bound is strict: "999999999999.99" passes, while "1e12" and "-2e12" are refused with the
    // quoted text followed by kNumberLimitText.
    if (!TryStrToFloat(text, value) || !WithinNumberLimit(value))
        throw EConvertError("“" + text + "”" + kNumberLimitText);
}

} // namespace

// NaN and infinities fail the finite check before the size test.
bool WithinNumberLimit(double value) {
    return std::isfinite(value) && std::fabs(value) < kNumberLimit;
}

// Runs before every read and write of the value, so a retired field or a closed data set always
// raises through Unusable.
void TField::CheckUsable() const {
    if (retired_ || !dataSet_->Active()) Unusable();
}

// Retirement is tested first, so a retired field of a closed data set reports retirement;
// DatabaseError never returns, so the second message is reached only when not retired.
void TField::Unusable() const {
    if (retired_) DatabaseError(dataSet_->Name + ": Field '" + def_.name + "' no longer belongs to the dataset");
    DatabaseError(dataSet_->Name + ": Cannot perform this operation on a closed dataset");
}

VariantRef TField::Stored() const {
    CheckUsable();
    return dataSet_->CurrentValue(index_);
}

void TField::Store(const Variant& value) {
    CheckUsable();
    dataSet_->SetCurrentValue(index_, value);
}

// Booleans count as numeric but show as text; DisplayFormat wins over Currency when both are set.
std::string TField::DisplayText() const {
    if (IsNull() || !IsNumericType(def_.type) || def_.type == TFieldType::ftBoolean) return AsString();
    if (!DisplayFormat.empty()) return FormatFloat(DisplayFormat, AsFloat());
    return Currency ? FormatCurrency(AsFloat()) : AsString();
}

bool TField::ReadOnly() const {
    return !dataSet_->FieldWritable(index_);
}

bool TField::IsNull() const {
    return IsBlank(Stored());
}

std::string TField::AsString() const {
    return StoredText(def_, Stored());
}

double TField::AsFloat() const {
    VariantRef v = Stored();
    return IsDateType(def_.type) ? StoredDateTime(def_, v) : StoredNumber(v);
}

// A stored integer is returned as is; a text in a non-numeric column goes through StrToInt, with
// "" giving 0; anything else is rounded half to even, so 2.5 gives 2 and 3.5 gives 4.
long long TField::AsInteger() const {
    VariantRef v = Stored();
    if (v.IsInt()) return v.Int();
    if (v.IsText() && !IsNumericType(def_.type))
        return v.Text().empty() ? 0 : StrToInt(std::string(v.Text()));
    return static_cast<long long>(RoundHalfEven(StoredNumber(v)));
}

std::optional<long long> TField::AsOptionalInteger() const {
    if (IsNull()) return std::nullopt;
    return AsInteger();
}

TDateTime TField::AsDateTime() const {
    return StoredDateTime(def_, Stored());
}

bool TField::AsBoolean() const {
    VariantRef v = Stored();
    // A text is read as a boolean column would store it and compared with true; a number is true
    // when nonzero.
    if (v.IsText())
        return StoreText({def_.name, TFieldType::ftBoolean, 0}, std::string(v.Text())) == Variant(true);
    return StoredNumber(v) != 0;
}

Variant TField::Value() const {
    return Stored().Value();
}

void TField::SetAsString(const std::string& value) {
    // The limit is checked before conversion, so a refused amount stores nothing.
    CheckTypedNumber(def_, value);
    Store(StoreText(def_, value));
}
void TField::SetAsFloat(double value) {
    Store(StoreNumber(def_, value));
}
void TField::SetAsInteger(long long value) {
    Store(StoreValue(def_, Variant(value)));
}
void TField::SetAsDateTime(TDateTime value) {
    Store(StoreDateTime(def_, value));
}
void TField::SetAsBoolean(bool value) {
    Store(StoreValue(def_, Variant(value)));
}
void TField::SetValue(const Variant& value) {
    Store(StoreValue(def_, value));
}
void TField::Clear() {
    Store(BlankValue(def_));
}
