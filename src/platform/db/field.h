// A field of a data set: reads and writes the current row's value with the platform's conversions
// (integer into a text column, "1.500" or "￥1,234.50" into a numeric one, date texts into date columns).
// A field of a closed data set, or of a field list its data set has since replaced, raises an
// EDatabaseError on every read and write.
#pragma once

#include <optional>
#include <string>

#include "platform/db/table_def.h"
#include "platform/db/variant.h"
#include "platform/sys/datetime.h"

class TDataSet;

// An amount or quantity stays below this in absolute value, so that sums and products over it stay finite
// and exact to the cent; the end of the message that refuses one beyond it.
inline constexpr double kNumberLimit = 1e12;
inline constexpr const char* kNumberLimitText = "超出范围，数值的绝对值必须小于1000000000000！";
bool WithinNumberLimit(double value);

class TField {
public:
    TField(TDataSet* dataSet, FieldDef def, int index)
        : dataSet_(dataSet), def_(std::move(def)), index_(index) {}

    const std::string& FieldName() const { return def_.name; }
    TFieldType DataType() const { return def_.type; }
    int Size() const { return def_.size; }
    int Index() const { return index_; }
    const FieldDef& Def() const { return def_; }
    TDataSet* DataSet() const { return dataSet_; }
    // A field the data set cannot write back (an expression of a query, a read-only data set).
    bool ReadOnly() const;

    // How grids and data texts show the value: DisplayFormat ("0.00", "#,##0.00") for numbers, or the
    // currency format when Currency is set; neither: AsString. A blank value shows as "".
    std::string DisplayFormat;
    bool Currency = false;
    std::string DisplayText() const;

    bool IsNull() const; // also true for an empty alpha value
    std::string AsString() const;
    double AsFloat() const;
    long long AsInteger() const;
    std::optional<long long> AsOptionalInteger() const; // empty for a blank value
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    Variant Value() const; // the stored value

    // Setting needs the edit or insert state. EConvertError for a text that does not fit the type.
    void SetAsString(const std::string& value);
    void SetAsFloat(double value);
    void SetAsInteger(long long value);
    void SetAsDateTime(TDateTime value);
    void SetAsBoolean(bool value);
    void SetValue(const Variant& value);
    void Clear();

private:
    friend class TDataSet;
    VariantRef Stored() const;
    void CheckUsable() const;
    [[noreturn]] void Unusable() const;
    void Store(const Variant& value);

    TDataSet* dataSet_;
    FieldDef def_;
    int index_;
    bool retired_ = false;
};
