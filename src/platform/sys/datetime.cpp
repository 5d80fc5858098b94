// Date-time values as day numbers since 1899-12-30 with the time as fraction, their texts, and the clock.
#include "platform/sys/datetime.h"

#include "platform/sys/exception.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

const long long kMsPerDay = 86400000;
// Day 0 of TDateTime is 1899-12-30, so adding 25569 to days since 1970-01-01 gives the day number.
// 1970-01-01 itself is 25569.
const long long kDaysBefore1970 = 25569; // 1899-12-30 .. 1970-01-01

// When set, gClock takes the place of the system clock in Now, and through Now in Date and
// FullYear.
std::function<TDateTime()> gClock;
std::string gShortDateFormat = "yyyy-MM-dd";
char gDateSeparator = '-';

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
long long DaysFromCivil(long long y, int m, int d) {
    // Counting a year from March puts February last, so the leap day falls at the end of the year
    // and the month lengths from March on follow the fixed 153-days-per-5-months pattern.
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
    // This shifts the day count from 1970-01-01 to 0000-03-01, the start of the 400-year era the
    // arithmetic counts in.
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// The day number and the milliseconds of the day; a negative value keeps its time as a positive fraction.
void Split(TDateTime value, long long& day, long long& ms) {
    // For −1.25, day is −1 and ms is 0.25 × 86400000 = 21600000, six hours, because a negative
    // value keeps its fraction positive.
    day = static_cast<long long>(std::trunc(value));
    ms = std::llround(std::fabs(value - static_cast<double>(day)) * kMsPerDay);
    // Rounding can reach a whole day, for example 0.9999999999. The milliseconds then wrap to 0
    // and the day moves one further from zero.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        day += value < 0 ? -1 : 1;
    }
}

TDateTime Compose(double day, double time) {
    // This is the inverse of Split: a negative day carries its time as a subtraction, so −1 and
    // 0.25 give −1.25.
    return day >= 0 ? day + time : day - time;
}

double TimeOf(TDateTime value) {
    return std::fabs(value - std::trunc(value));
}

std::string Padded(int value, int width) {
    std::string s = std::to_string(value);
    while (static_cast<int>(s.size()) < width)
        s.insert(s.begin(), '0');
    return s;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads an unsigned number of 1..4 digits after optional blanks; gives the count of digits read.
bool ScanNumber(const std::string& s, size_t& i, int& value, int& digits) {
    while (i < s.size() && s[i] == ' ')
        ++i;
    value = 0;
    digits = 0;
    while (i < s.size() && IsDigit(s[i]) && digits < 5)
        value = value * 10 + (s[i++] - '0'), ++digits;
    // Up to five digits are read, so a five-digit number fails instead of stopping after four and
    // leaving a digit where the separator should be.
    return digits >= 1 && digits <= 4;
}

// A two-digit year lies within 50 years of the current one.
int FullYear(int year) {
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    // The two digits go into the current century and move up a century only if that lands more
    // than 50 years back. In 2024, "30" gives 2030 because 2030 is not below 1974.
    int full = y / 100 * 100 + year;
    if (full < y - 50) full += 100;
    return full;
}

// Order of year, month and day in the short date format: "ymd", "mdy" or "dmy".
std::string DateOrder() {
    std::string order;
    for (char c : gShortDateFormat) {
        char l = Lower(c);
        if ((l == 'y' || l == 'm' || l == 'd') && order.find(l) == std::string::npos) order += l;
    }
    // "yyyy-MM-dd" gives "ymd" and "dd/mm/yyyy" gives "dmy". A format that lacks one of the
    // letters falls back to "ymd".
    return order.size() == 3 ? order : "ymd";
}

bool ScanFixed(const std::string& s, size_t& i, int width, int& value) {
    value = 0;
    for (int k = 0; k < width; ++k, ++i) {
        if (i >= s.size() || !IsDigit(s[i])) return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

bool ScanChar(const std::string& s, size_t& i, char c) {
    if (i >= s.size() || s[i] != c) return false;
    ++i;
    return true;
}

} // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    // This range check also keeps DaysInMonth's table index within 0..11.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    result = static_cast<double>(DaysFromCivil(year, month, day) + kDaysBefore1970);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result)) throw EConvertError("Invalid argument to date encode");
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
        msec > 999)
        throw EConvertError("Invalid argument to time encode");
    // Twelve o'clock gives 43200000 / 86400000 = 0.5.
    return ((hour * 60 + minute) * 60 + second) * 1000.0 / kMsPerDay + msec / double(kMsPerDay);
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    long long d, ms;
    Split(value, d, ms);
    CivilFromDays(d - kDaysBefore1970, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
    long long d, ms;
    Split(value, d, ms);
    msec = static_cast<int>(ms % 1000);
    second = static_cast<int>(ms / 1000 % 60);
    minute = static_cast<int>(ms / 60000 % 60);
    hour = static_cast<int>(ms / 3600000);
}

int DayOfWeek(TDateTime value) {
    long long d, ms;
    Split(value, d, ms);
    // Day 0 is a Saturday, so Sunday is 1 and Saturday is 7. Day 1 gives (1 + 6) % 7 + 1 = 1, and
    // the extra + 7 keeps negative days in range.
    return static_cast<int>(((d + 6) % 7 + 7) % 7) + 1; // day 0 was a Saturday
}

TDateTime IncMonth(TDateTime value, int months) {
    int y, m, d;
    DecodeDate(value, y, m, d);
    // Counting in months carries the year: 2024-11 plus 3 is index 2024 × 12 + 10 + 3, which is
    // 2025-02.
    int index = y * 12 + (m - 1) + months;
    y = index / 12;
    m = index % 12 + 1;
    // The day is clamped to the target month's length, so 2024-01-31 plus one month is 2024-02-29.
    // The time of day is kept through Compose.
    d = std::min(d, DaysInMonth(y, m));
    return Compose(EncodeDate(y, m, d), TimeOf(value));
}

TDateTime StartOfMonth(TDateTime value) {
    int y, m, d;
    DecodeDate(value, y, m, d);
    // The time of day is dropped, so the result is midnight of the first day. EndOfMonth also
    // drops it.
    return EncodeDate(y, m, 1);
}

TDateTime EndOfMonth(TDateTime value) {
    int y, m, d;
    DecodeDate(value, y, m, d);
    return EncodeDate(y, m, DaysInMonth(y, m));
}

TDateTime Now() {
    if (gClock) return gClock();
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                      static_cast<int>(ts.tv_nsec / 1000000));
}

TDateTime Date() {
    // For a negative value, trunc moves toward zero, which matches how Split reads the day part.
    return std::trunc(Now());
}

void SetClock(std::function<TDateTime()> now) {
    gClock = std::move(now);
}

void SetShortDateFormat(const std::string& format, char separator) {
    gShortDateFormat = format;
    gDateSeparator = separator;
}

char DateSeparator() {
    return gDateSeparator;
}

std::string DateToStr(TDateTime value) {
    return FormatDateTime(gShortDateFormat, value);
}

bool TryStrToDate(const std::string& text, TDateTime& result) {
    int values[3], digits[3];
    size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        // Each field is a number of 1 to 4 digits, and the fields are separated by the current
        // date separator. Trailing blanks are allowed, but nothing else may follow.
        if (k > 0 && !ScanChar(text, i, gDateSeparator)) return false;
        if (!ScanNumber(text, i, values[k], digits[k])) return false;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i != text.size()) return false;
    std::string order = DateOrder();
    int y = 0, m = 0, d = 0;
    for (int k = 0; k < 3; ++k) {
        // A year of one or two digits is widened by FullYear, so "24-3-5" in ymd order reads as
        // 2024-03-05. Bad months and days are then rejected by TryEncodeDate.
        if (order[k] == 'y') y = digits[k] <= 2 ? FullYear(values[k]) : values[k];
        if (order[k] == 'm') m = values[k];
        if (order[k] == 'd') d = values[k];
    }
    return TryEncodeDate(y, m, d, result);
}

TDateTime StrToDate(const std::string& text) {
    TDateTime result = 0;
    if (!TryStrToDate(text, result)) throw EConvertError("'" + text + "' is not a valid date");
    return result;
}

std::string TimeToStr(TDateTime value) {
    return FormatDateTime("hh:nn:ss", value);
}

std::string DateTimeToStr(TDateTime value) {
    std::string text = DateToStr(value);
    // A value with no time part prints the date alone.
    if (TimeOf(value) != 0) text += " " + TimeToStr(value);
    return text;
}

std::string FormatDateTime(const std::string& format, TDateTime value) {
    int year, month, day, hour, minute, second, msec;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    std::string out;
    bool afterHour = false; // "m" right after an hour means minutes
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        char l = Lower(c);
        // A quoted run is copied without its quotes. An unclosed quote copies the rest of the
        // format.
        if (c == '\'' || c == '"') {
            size_t end = format.find(c, i + 1);
            if (end == std::string::npos) end = format.size();
            out += format.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < format.size() && Lower(format[i + run]) == l)
            ++run;
        // Any run of two or more letters pads to two digits. Only y uses the run length for more,
        // where a run of three or more gives the four-digit year.
        int width = run >= 2 ? 2 : 1;
        switch (l) {
        case 'y':
            out += run <= 2 ? Padded(year % 100, 2) : Padded(year, 4);
            break;
        case 'm':
            // In "hh:mm", the h sets afterHour and the colon keeps it, so mm prints minutes. In
            // "yyyy-mm", the m prints the month.
            out += afterHour ? Padded(minute, width) : Padded(month, width);
            break;
        case 'd':
            out += Padded(day, width);
            break;
        case 'h':
            out += Padded(hour, width);
            break;
        case 'n':
            out += Padded(minute, width);
            break;
        case 's':
            out += Padded(second, width);
            break;
        case 'z':
            out += Padded(msec, run >= 3 ? 3 : 1);
            break;
        case '/':
            // Each slash prints the current date separator rather than a literal "/".
            out += std::string(run, gDateSeparator);
            break;
        default:
            out += format.substr(i, run);
            break;
        }
        if (l == 'h')
            afterHour = true;
        else if (l != ':' && l != ' ')
            afterHour = false;
        i += run;
    }
    return out;
}

// As FormatDateTime("yyyy-mm-dd") without reading a format: statement rows write thousands of dates.
// Written in place: statement rows turn every date into this text.
std::string DateToIso(TDateTime value) {
    int year, month, day;
    DecodeDate(value, year, month, day);
    // Years outside 0..9999 do not fit the fixed four places, so they go through Padded instead.
    if (year < 0 || year > 9999) return Padded(year, 4) + "-" + Padded(month, 2) + "-" + Padded(day, 2);
    std::string iso = "0000-00-00";
    for (int i = 3; i >= 0; --i, year /= 10)
        iso[i] = static_cast<char>('0' + year % 10);
    iso[5] = static_cast<char>('0' + month / 10), iso[6] = static_cast<char>('0' + month % 10);
    iso[8] = static_cast<char>('0' + day / 10), iso[9] = static_cast<char>('0' + day % 10);
    return iso;
}

bool TryIsoToDate(const std::string& text, TDateTime& result) {
    size_t i = 0;
    int y, m, d, h = 0, n = 0, s = 0, z = 0;
    // The date part must be exactly "yyyy-mm-dd" with fixed widths. "2024-3-5" is rejected.
    if (!ScanFixed(text, i, 4, y) || !ScanChar(text, i, '-') || !ScanFixed(text, i, 2, m) ||
        !ScanChar(text, i, '-') || !ScanFixed(text, i, 2, d))
        return false;
    // An optional time part follows after a blank or a "T": hh:nn:ss, with optional .zzz
    // milliseconds.
    if (i < text.size()) {
        if (text[i] != ' ' && text[i] != 'T') return false;
        ++i;
        if (!ScanFixed(text, i, 2, h) || !ScanChar(text, i, ':') || !ScanFixed(text, i, 2, n) ||
            !ScanChar(text, i, ':') || !ScanFixed(text, i, 2, s))
            return false;
        if (i < text.size() && (!ScanChar(text, i, '.') || !ScanFixed(text, i, 3, z))) return false;
        // The time fields are checked here, so a bad time returns false instead of making
        // EncodeTime throw.
        if (i != text.size() || h > 23 || n > 59 || s > 59) return false;
    }
    TDateTime date = 0;
    if (!TryEncodeDate(y, m, d, date)) return false;
    result = date + EncodeTime(h, n, s, z);
    return true;
}
