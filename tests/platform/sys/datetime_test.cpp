// Dates: day numbering, the short date format's parse and print, patterns, month arithmetic and the clock.
#include "platform/sys/datetime.h"
#include "platform/sys/exception.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

namespace {

class DateTimeTest : public ::testing::Test {
protected:
    // A fixed format and clock keep the results independent of the machine. TearDown brings back
    // the real clock by passing an empty function, and restores the format.
    void SetUp() override {
        SetShortDateFormat("yyyy-MM-dd", '-');
        SetClock([] { return EncodeDate(2024, 5, 7) + EncodeTime(9, 30, 0, 0); });
    }
    void TearDown() override {
        SetClock({});
        SetShortDateFormat("yyyy-MM-dd", '-');
    }
};

TEST_F(DateTimeTest, DayNumbers) {
    // Day 0 is 1899-12-30, so 1900-01-01 is day 2 and earlier dates are negative.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2024, 5, 7), 45419);
    EXPECT_EQ(EncodeDate(1800, 1, 1), -36522);
    TDateTime ignored = 0;
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, ignored));
    // 1900 is a century year not divisible by 400, so it has no 29 February.
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, ignored));
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, ignored));
    EXPECT_THROW(EncodeDate(2024, 4, 31), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);

    int y, m, d, h, n, s, z;
    // The fraction .75 is time of day and does not change the date.
    DecodeDate(45419.75, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240507);
    DecodeTime(45419 + EncodeTime(23, 59, 59, 999), h, n, s, z);
    EXPECT_EQ((std::array{h, n, s, z}), (std::array{23, 59, 59, 999}));
    // Sunday counts as 1: day 0, a Saturday, is 7, and 1800-01-01, a Wednesday, is 4.
    EXPECT_EQ(DayOfWeek(45419), 3); // a Tuesday
    EXPECT_EQ(DayOfWeek(0), 7);
    EXPECT_EQ(DayOfWeek(EncodeDate(1800, 1, 1)), 4);
}

TEST_F(DateTimeTest, ShortDateParseTable) {
    // Accepted inputs include one- or two-digit month and day, surrounding spaces, and a two-digit
    // year, which reads as 2024.
    const std::pair<const char*, TDateTime> good[] = {
        {"2024-5-7", 45419},
        {"2024-05-07", 45419},
        {"2024-2-29", EncodeDate(2024, 2, 29)},
        {" 2024-5-7 ", 45419},
        {"24-5-7", 45419},
        {"1899-12-30", 0},
        {"2024-12-31", EncodeDate(2024, 12, 31)},
    };
    for (const auto& [text, value] : good)
        EXPECT_EQ(StrToDate(text), value) << text;

    // Rejected inputs include other separators, impossible days, missing or extra parts, trailing
    // text and a five-digit year. TryStrToDate returns false where StrToDate throws.
    const char* bad[] = {"2024.3.5",   "2024-2-30", "abc",      "",          "2024-13-1", "2024-5",
                         "2024-5-7-1", "2024/5/7",  "2024-0-7", "2023-2-29", "2024-5-7x", "20240-5-7"};
    for (const char* text : bad) {
        TDateTime ignored = 0;
        EXPECT_FALSE(TryStrToDate(text, ignored)) << text;
        EXPECT_THROW(StrToDate(text), EConvertError) << text;
    }
    try {
        StrToDate("2024.3.5");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'2024.3.5' is not a valid date");
    }
}

TEST_F(DateTimeTest, OtherShortDateFormatsFollowTheirOrderAndSeparator) {
    // The / in the pattern stands for the date separator, so '.' appears in output and is the only
    // separator accepted on input.
    SetShortDateFormat("dd/mm/yyyy", '.');
    EXPECT_EQ(DateSeparator(), '.');
    EXPECT_EQ(DateToStr(45419), "07.05.2024");
    EXPECT_EQ(StrToDate("7.5.2024"), 45419);
    EXPECT_THROW(StrToDate("2024-5-7"), EConvertError);
}

TEST_F(DateTimeTest, FormatPatterns) {
    TDateTime t = EncodeDate(2024, 5, 7) + EncodeTime(8, 3, 9, 45);
    // Here mm right after hh means minutes, and quoted text in single or double quotes is copied
    // as it stands. z prints milliseconds unpadded, while zzz pads them to three digits.
    const std::pair<const char*, const char*> rows[] = {
        {"yyyy-mm-dd", "2024-05-07"},
        {"yy/m/d", "24-5-7"},
        {"hh:nn:ss.zzz", "08:03:09.045"},
        {"h:n:s z", "8:3:9 45"},
        {"hh:mm", "08:03"},
        {"yyyy'年'm'月'd'日'", "2024年5月7日"},
        {"yyyymmddhhnnss", "20240507080309"},
        {"\"mm\"mm", "mm05"},
    };
    for (const auto& [pattern, text] : rows)
        EXPECT_EQ(FormatDateTime(pattern, t), text) << pattern;
    EXPECT_EQ(DateToStr(t), "2024-05-07");
    EXPECT_EQ(TimeToStr(t), "08:03:09");
    EXPECT_EQ(DateTimeToStr(t), "2024-05-07 08:03:09");
    // A whole day number prints with no time part.
    EXPECT_EQ(DateTimeToStr(45419), "2024-05-07");
}

TEST_F(DateTimeTest, MonthArithmeticClampsToMonthEnd) {
    // The day is clamped to the target month's last day, leap Februaries included, and negative
    // counts cross years backwards.
    const std::tuple<TDateTime, int, TDateTime> rows[] = {
        {EncodeDate(2024, 1, 31), 1, EncodeDate(2024, 2, 29)},
        {EncodeDate(2023, 1, 31), 1, EncodeDate(2023, 2, 28)},
        {EncodeDate(2024, 3, 31), -1, EncodeDate(2024, 2, 29)},
        {EncodeDate(2023, 12, 15), 1, EncodeDate(2024, 1, 15)},
        {EncodeDate(2024, 1, 31), 13, EncodeDate(2025, 2, 28)},
        {EncodeDate(2024, 1, 15), -13, EncodeDate(2022, 12, 15)},
    };
    for (const auto& [from, months, to] : rows)
        EXPECT_EQ(IncMonth(from, months), to) << DateToStr(from);
    // IncMonth adds one month by default and keeps the .25 time fraction.
    EXPECT_DOUBLE_EQ(IncMonth(45419.25), EncodeDate(2024, 6, 7) + 0.25);
    // Start and end of month both drop the time of day.
    EXPECT_EQ(StartOfMonth(EncodeDate(2024, 2, 10) + 0.5), EncodeDate(2024, 2, 1));
    EXPECT_EQ(EndOfMonth(EncodeDate(2024, 2, 10) + 0.5), EncodeDate(2024, 2, 29));
    EXPECT_EQ(EndOfMonth(EncodeDate(2023, 12, 1)), EncodeDate(2023, 12, 31));
}

TEST_F(DateTimeTest, ClockIsReplaceable) {
    EXPECT_EQ(Date(), 45419);
    EXPECT_DOUBLE_EQ(Now(), 45419 + EncodeTime(9, 30, 0, 0));
    SetClock({});
    // With no clock function, Now reads the system time, and Date is its whole-day part.
    EXPECT_GT(Now(), EncodeDate(2024, 1, 1));
    EXPECT_EQ(Date(), static_cast<double>(static_cast<long long>(Now())));
}

TEST_F(DateTimeTest, IsoStorageForm) {
    EXPECT_EQ(DateToIso(45419.5), "2024-05-07");
    // Years print with at least four digits: year 0 as 0000, and past 9999 as 10000.
    const std::pair<TDateTime, const char*> edges[] = {{0, "1899-12-30"},
                                                       {-693593, "0001-01-01"},
                                                       {-693594, "0000-12-31"},
                                                       {2958465, "9999-12-31"},
                                                       {2958466, "10000-01-01"}};
    for (const auto& [day, iso] : edges)
        EXPECT_EQ(DateToIso(day), iso) << day;
    TDateTime value = 0;
    ASSERT_TRUE(TryIsoToDate("2024-05-07", value));
    EXPECT_EQ(value, 45419);
    ASSERT_TRUE(TryIsoToDate("2024-05-07 13:45:00", value));
    EXPECT_DOUBLE_EQ(value, 45419 + EncodeTime(13, 45, 0, 0));
    // ISO form needs a two-digit month and day and, when a time is present, seconds too; invalid
    // dates and times are refused.
    for (const char* bad :
         {"2024-5-7", "2024-05-07 25:00:00", "2024-02-30", "07.05.2024", "2024-05-07 13:45"})
        EXPECT_FALSE(TryIsoToDate(bad, value)) << bad;
}

} // namespace
