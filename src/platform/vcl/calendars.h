// TMonthCalendar and TDateTimePicker: date choosers. Setting Date in code fires nothing.
#pragma once

#include "platform/sys/datetime.h"
#include "platform/vcl/control.h"

class TMonthCalendar : public TWinControl {
public:
    explicit TMonthCalendar(TComponent* owner);

    TDateTime Date() const { return date_; }
    void SetDate(TDateTime value);

    // Every click inside fires OnClick: a day picks it, an arrow pages the month (the day kept or clamped).
    void UserPickDay(TDateTime day);
    void UserPageMonth(int months);

private:
    TDateTime date_;
};

enum TDateTimeKind { dtkDate, dtkTime };

class TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* owner);

    TDateTime Date() const; // the date part
    void SetDate(TDateTime value);
    TDateTime DateTime() const { return value_; }
    void SetDateTime(TDateTime value);
    TDateTimeKind Kind = dtkDate;

    TNotifyEvent OnChange;
    void UserPick(TDateTime value); // fires OnChange

private:
    TDateTime value_;
};
