// The date entry triple: a year edit with its up-down, a month combo and a day edit, with the window's
// month calendar as the day's pop-up. A triple keeps no date: its value is the join of its three texts,
// parsed when needed. Each window configures its copy through DateTripleOptions.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/sys/datetime.h"
#include "platform/vcl/vcl.h"

// The date separator of the process date format, found from today's date text.
std::string dateSeparatorProbe();

// Where a row's controls stand: the year edit at (left, top), the up-down right of it, then month and
// day, with the unit labels 年, 月, 日 after year, month and day when asked for.
struct DateRowLayout {
    int left, top;
    int yearWidth, monthWidth, dayWidth, height;
    bool unitLabels;
};

struct DateRowNames {
    const char* year;
    const char* upDown;
    const char* month;
    const char* day;
};

struct DateRowControls {
    TEdit* year;
    TUpDown* upDown;
    TComboBox* month;
    TEdit* day;

    // Into a window's members.
    void AssignTo(TEdit*& yearBox, TUpDown*& upDownControl, TComboBox*& monthBox, TEdit*& dayBox) const {
        yearBox = year;
        upDownControl = upDown;
        monthBox = month;
        dayBox = day;
    }
};

// Creates one row's controls: the up-down 0 to 3000 without thousands separator or wrap-around, the
// month list "1" to "12" dropping down whole, a read-only day edit.
DateRowControls MakeDateRow(TComponent* owner, TWinControl* parent, const DateRowLayout& layout,
                            const DateRowNames& names);

// Writes a date into a row's up-down, month and day in that order, without leading zeros.
void WriteDateRow(TUpDown* upDown, TComboBox* month, TEdit* day, TDateTime date);

class DateEntryTriple;

// A window's month calendar, shared by its triples; a pick goes to the triple that opened it last.
class DateCalendar {
public:
    // With the calendar's own picking flag.
    explicit DateCalendar(TMonthCalendar* calendar);
    // With a window's loading flag; nullptr: none, so the year a pick writes runs the change handling.
    DateCalendar(TMonthCalendar* calendar, int* loadingFlag);
    DateCalendar(const DateCalendar&) = delete;
    DateCalendar& operator=(const DateCalendar&) = delete;

    TMonthCalendar* Calendar() const { return calendar_; }
    // While set, the triples' change handling does nothing.
    bool Loading() const { return flag_ && *flag_ == 1; }

    int calendarPicking = 0;

private:
    friend class DateEntryTriple;
    void Pick();

    TMonthCalendar* calendar_;
    int* flag_;
    DateEntryTriple* opener_ = nullptr;
    int pickWriting_ = 0; // 1 while a pick writes its triple's boxes
};

// Where the calendar opens for a triple: a left edge, a top edge, both, or neither (where it stands).
struct CalendarPlace {
    std::optional<int> left;
    std::optional<int> top;
};

struct DateTripleOptions {
    CalendarPlace place{};
    bool dayTyped = false;               // the day edit takes typing and opens the calendar on focus too
    bool dayToOneWhenInvalid = false;    // after the invalid-date message the day becomes "1"
    bool changeHandling = true;          // year and month changes move the calendar (and clamp)
    bool clamp = true;                   // an impossible day after a change becomes the month's last day
    bool monthNumberCheck = false;       // the month must be a number; above 12 becomes "12"
    bool emptyMonthToOne = false;        // an emptied month box becomes "1" before the date is built
    std::function<void()> afterChange{}; // after a handled year or month change
    std::function<void()> afterPick{};   // after a calendar pick wrote the boxes
};

class DateEntryTriple {
public:
    DateEntryTriple(const DateRowControls& controls, DateCalendar& calendar, DateTripleOptions options = {});
    DateEntryTriple(const DateEntryTriple&) = delete;
    DateEntryTriple& operator=(const DateEntryTriple&) = delete;

    TEdit* const Year;
    TUpDown* const UpDown;
    TComboBox* const Month;
    TEdit* const Day;

    // year + separator + month + separator + day, each as its box holds it.
    std::string JoinedText() const;
    bool TryDate(TDateTime& date) const;
    // What boxes that form no date say: year + "年" + month + "月" + day + "日 日期格式无效！", as they hold them.
    std::string InvalidDateText() const;
    // The boxes' date; boxes that form no date say so and abort the action that needed it.
    TDateTime DateOrMessage() const;
    // Writes up-down, month and day in that order, without leading zeros.
    void SetDate(int year, int month, int day);
    void SetDate(TDateTime date);

    // The handlers the triple wires to its controls.
    void DayClick();
    void YearChange();
    void MonthChange();

private:
    friend class DateCalendar;
    void Follow();
    bool CalendarOpen() const;
    void FollowTypedDay();
    void ClampToMonthEnd();
    void ChangeDone();

    DateCalendar& calendar_;
    DateTripleOptions options_;
};
