// How each field type keeps its values in a table file, and the conversions between program values
// (texts, numbers, TDateTime) and stored values. Alpha: text, '' = blank; numbers: real or integer,
// NULL kept apart from 0; dates: ISO text; logical: 0/1.
#pragma once

#include <string>
#include <string_view>

#include "platform/db/table_def.h"
#include "platform/db/variant.h"
#include "platform/sys/datetime.h"

bool IsTextType(TFieldType type);    // alpha, memo
bool IsNumericType(TFieldType type); // number, money, short, long, autoincrement, logical
bool IsIntegerType(TFieldType type); // short, long, autoincrement, logical
bool IsDateType(TFieldType type);    // date, time, timestamp

// Whether a text fits an alpha column (its size counts GBK bytes); other columns take any text.
bool FitsColumn(const FieldDef& field, const std::string& text);
// Program value -> stored value for the field. EConvertError when a text is no number or date, or is
// longer than its alpha column.
Variant StoreText(const FieldDef& field, const std::string& text);
Variant StoreNumber(const FieldDef& field, double value);
Variant StoreDateTime(const FieldDef& field, TDateTime value);
Variant StoreValue(const FieldDef& field, const Variant& value); // text, number or null
Variant BlankValue(const FieldDef& field);                       // '' for alpha, else null

// Whether a value found in a table file is one the field's column keeps: a text within its size in an alpha
// column, a finite number or null in a number column, null or the stored form of a date in a date column;
// every text valid UTF-8 without a NUL byte.
bool IsStoredValueOf(const FieldDef& field, VariantRef value);

// Stored value -> program value. A null reads as "", 0 or 0.0.
std::string StoredText(const FieldDef& field, VariantRef value);
double StoredNumber(VariantRef value);
TDateTime StoredDateTime(const FieldDef& field, VariantRef value);
bool IsBlank(VariantRef value); // null or ''

// Text order by GBK bytes, so Chinese names sort by their GBK codes; equal GBK, then UTF-8 bytes.
int CompareText(std::string_view a, std::string_view b);
// Stored values in table order: null first, numbers by value, texts by CompareText, numbers before texts.
int CompareStored(VariantRef a, VariantRef b);
