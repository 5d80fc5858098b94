// TMonthCalendar and TDateTimePicker.
#include "platform/vcl/calendars.h"

#include <cmath>

// The initial value is today's date from ::Date(), and TabStop makes the calendar reachable by
// Tab.
TMonthCalendar::TMonthCalendar(TComponent* owner) : TWinControl(owner), date_(::Date()) {
    TabStop = true;
}

void TMonthCalendar::SetDate(TDateTime value) {
    // Only the day is kept, and the fraction (the time of day) is dropped, so 45000.75 is stored
    // as 45000. Setting 45000.2 afterwards compares equal, returns here and sends no notice.
    value = std::floor(value);
    if (date_ == value) return;
    date_ = value;
    Changed("Date");
}

void TMonthCalendar::UserPickDay(TDateTime day) {
    SetDate(day);
    // Click runs even when SetDate returned early because the day was already chosen, so every
    // pick fires OnClick.
    Click();
}

void TMonthCalendar::UserPageMonth(int months) {
    // Paging from the stored day also fires Click when the resulting date equals the current one.
    SetDate(IncMonth(date_, months));
    Click();
}

TDateTimePicker::TDateTimePicker(TComponent* owner) : TWinControl(owner), value_(Now()) {
    TabStop = true;
}

TDateTime TDateTimePicker::Date() const {
    return std::floor(value_);
}

void TDateTimePicker::SetDate(TDateTime value) {
    // Keeps the time of day already held. With value_ 45000.25 and value 45010.9, the result is
    // 45010 + (45000.25 - 45000) = 45010.25.
    SetDateTime(std::floor(value) + (value_ - std::floor(value_)));
}

void TDateTimePicker::SetDateTime(TDateTime value) {
    if (value_ == value) return;
    value_ = value;
    Changed("DateTime");
}

void TDateTimePicker::UserPick(TDateTime value) {
    SetDateTime(value);
    if (OnChange) OnChange(this);
}
