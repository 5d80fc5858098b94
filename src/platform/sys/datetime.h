// Date-time values as the system keeps them: days since 1899-12-30, the fraction is the time of day.
// Today and now come from a replaceable clock, so tests run on a fixed, advanceable time.
#pragma once

#include <functional>
#include <string>

using TDateTime = double;

TDateTime EncodeDate(int year, int month, int day); // EConvertError for an impossible date
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
int DayOfWeek(TDateTime value);                      // 1 = Sunday … 7 = Saturday
TDateTime IncMonth(TDateTime value, int months = 1); // day clamped to the month's end
TDateTime StartOfMonth(TDateTime value);
TDateTime EndOfMonth(TDateTime value); // date part only

// The clock. By default the system time; the backend or a test harness may replace it.
TDateTime Now();
TDateTime Date();                              // Now() without the time
void SetClock(std::function<TDateTime()> now); // empty function = system time

// The process-wide short date format ("yyyy-MM-dd" with "-" once start-up has set it).
void SetShortDateFormat(const std::string& format, char separator);
char DateSeparator();
std::string DateToStr(TDateTime value);       // "2024-05-07"
TDateTime StrToDate(const std::string& text); // accepts "2024-5-7"; EConvertError otherwise
bool TryStrToDate(const std::string& text, TDateTime& result);
std::string TimeToStr(TDateTime value); // long time "hh:nn:ss"
std::string DateTimeToStr(TDateTime value);
// Patterns: yyyy yy mm m dd d hh nn ss zzz, quoted text and other characters kept as they stand.
std::string FormatDateTime(const std::string& format, TDateTime value);

// Storage form of a date (ISO "2024-05-07"), independent of the short date format.
std::string DateToIso(TDateTime value);
bool TryIsoToDate(const std::string& text, TDateTime& result); // also "2024-05-07 13:45:00"
