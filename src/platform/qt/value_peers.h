// Peers of the controls that choose a value: up-down arrows, the month calendar, the date picker and the
// scroll bar. The person's choice goes to the core; the widget then shows the core's value.
#pragma once

#include <QDate>

#include "platform/qt/peer.h"
#include "platform/vcl/calendars.h"
#include "platform/vcl/scroll_bar.h"
#include "platform/vcl/up_down.h"

class QCalendarWidget;
class QDateTimeEdit;
class QScrollBar;

class UpDownPeer : public ControlPeer {
public:
    UpDownPeer(TUpDown* upDown, QWidget* parent);

protected:
    MouseKind MouseHandling() const override { return MouseKind::Native; }
};

class MonthCalendarPeer : public ControlPeer {
public:
    MonthCalendarPeer(TMonthCalendar* calendar, QWidget* parent);
    bool AlsoNativeKey(const QKeyEvent* event) const override;

protected:
    void Update(std::string_view property) override;
    MouseKind MouseHandling() const override { return MouseKind::Native; }

private:
    // Takes the calendar's keys from its day table.
    struct CalendarKeys : QObject {
        static bool Handles(int key);
        bool eventFilter(QObject* watched, QEvent* event) override;
        MonthCalendarPeer* peer = nullptr;
    };
    void Key(int key);

    TMonthCalendar* calendar_;
    QCalendarWidget* view_;
    CalendarKeys keys_;
};

class DatePickerPeer : public ControlPeer {
public:
    DatePickerPeer(TDateTimePicker* picker, QWidget* parent);
    bool AlsoNativeKey(const QKeyEvent* event) const override;

protected:
    void Update(std::string_view property) override;
    MouseKind MouseHandling() const override { return MouseKind::Native; }
    bool OwnBackground() const override { return true; }
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }

private:
    // Works the editor by field, as a date field does: Left and Right select the neighbouring field, a
    // click selects the field it lands in, so that the arrows step it and typed digits replace it.
    struct FieldKeys : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override;
        DatePickerPeer* peer = nullptr;
    };
    void SelectField(int index);

    TDateTimePicker* picker_;
    QDateTimeEdit* edit_;
    FieldKeys fields_;
};

class ScrollBarPeer : public ControlPeer {
public:
    ScrollBarPeer(TScrollBar* bar, QWidget* parent);

protected:
    void Update(std::string_view property) override;
    MouseKind MouseHandling() const override { return MouseKind::Native; }

private:
    TScrollBar* bar_;
    QScrollBar* view_;
};

// Dates between the core's day numbers and Qt's dates.
QDate QtDate(TDateTime value);
QDateTime QtDateTime(TDateTime value);
TDateTime CoreDate(const QDate& date);
TDateTime CoreDateTime(const QDateTime& value);
