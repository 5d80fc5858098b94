// Number formats and parsing, independent of the OS locale ("." decimal, "," grouping, "￥" currency).
#pragma once

#include <string>

std::string IntToStr(long long value);
long long StrToInt(const std::string& text); // EConvertError on anything but an integer
long long StrToIntDef(const std::string& text, long long fallback);
double StrToFloat(const std::string& text); // also accepts a currency text "￥1,234.50"
bool TryStrToFloat(const std::string& text, double& result);
bool IsFloatText(const std::string& text); // written as a number, though perhaps too large for a double
bool IsShortWholeNumber(const std::string& text); // "-" perhaps, then 1 to 15 digits and nothing else

std::string FloatToStr(double value);                 // general: shortest, <= 15 significant digits
std::string FormatFixed(double value, int decimals);  // "1234.50"
std::string FormatNumber(double value, int decimals); // grouped "1,234.50"
std::string FormatCurrency(double value);             // "￥1,234.50", negative "￥-0.50"
std::string MoneyText(double value);                  // value + 0.000001, then the currency format
double MoneyValue(double value);                      // MoneyText's amount read back as a number
std::string FormatFloat(const std::string& pattern, double value); // patterns "0.00", "#,##0.00", "0.000"

double RoundHalfEven(double value);         // the platform's Round, to an integer
double RoundTo(double value, int decimals); // half away from zero at the given decimals
long long Trunc(double value);              // toward zero
float ToSingle(double value);               // where the system keeps single precision
