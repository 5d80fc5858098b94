// Up-down arrows, month calendars, date pickers and scroll bars.
#include "platform/qt/value_peers.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/qt_convert.h"
#include "platform/vcl/user_input.h"

QDate QtDate(TDateTime value) {
    int year, month, day;
    DecodeDate(value, year, month, day);
    return QDate(year, month, day);
}

QDateTime QtDateTime(TDateTime value) {
    int hour, minute, second, msec;
    DecodeTime(value, hour, minute, second, msec);
    return QDateTime(QtDate(value), QTime(hour, minute, second, msec));
}

TDateTime CoreDate(const QDate& date) {
    return EncodeDate(date.year(), date.month(), date.day());
}

TDateTime CoreDateTime(const QDateTime& value) {
    QTime time = value.time();
    return CoreDate(value.date()) + EncodeTime(time.hour(), time.minute(), time.second(), time.msec());
}

UpDownPeer::UpDownPeer(TUpDown* upDown, QWidget* parent) : ControlPeer(upDown, new QWidget(parent)) {
    auto* layout = new QVBoxLayout(Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (TUDBtnType step : {btNext, btPrev}) {
        auto* arrow = new QToolButton(Widget());
        arrow->setArrowType(step == btNext ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QObject::connect(arrow, &QToolButton::clicked, arrow,
                         [this, upDown, step] { UserAction([&] { UserInput::Step(upDown, step); }); });
        layout->addWidget(arrow);
    }
}

MonthCalendarPeer::MonthCalendarPeer(TMonthCalendar* calendar, QWidget* parent)
    : ControlPeer(calendar, new QCalendarWidget(parent)), calendar_(calendar),
      view_(static_cast<QCalendarWidget*>(Widget())) {
    view_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    view_->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(view_, &QCalendarWidget::clicked, view_, [this](QDate day) {
        if (!Updating()) UserAction([&] { UserInput::PickDay(calendar_, CoreDate(day)); });
    });
    // The month arrows page the calendar: the core moves its date by as many months.
    QObject::connect(view_, &QCalendarWidget::currentPageChanged, view_, [this](int year, int month) {
        if (Updating()) return;
        QDate shown = QtDate(calendar_->Date());
        int months = (year - shown.year()) * 12 + (month - shown.month());
        if (months != 0) UserAction([&] { UserInput::PageMonth(calendar_, months); });
    });
}

void MonthCalendarPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    QDate date = QtDate(calendar_->Date());
    view_->setSelectedDate(date);
    view_->setCurrentPage(date.year(), date.month());
}

DatePickerPeer::DatePickerPeer(TDateTimePicker* picker, QWidget* parent)
    : ControlPeer(picker, new QDateTimeEdit(parent)), picker_(picker),
      edit_(static_cast<QDateTimeEdit*>(Widget())) {
    edit_->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(edit_, &QDateTimeEdit::dateTimeChanged, edit_, [this](const QDateTime& value) {
        if (Updating()) return;
        UserAction([&] { UserInput::Dispatch([&] { picker_->UserPick(CoreDateTime(value)); }); });
    });
}

// The picker edits its fields itself; the core sees every key first.
bool DatePickerPeer::AlsoNativeKey(const QKeyEvent* event) const {
    return event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab && event->key() != Qt::Key_Return &&
           event->key() != Qt::Key_Enter && event->key() != Qt::Key_Escape;
}

void DatePickerPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    bool date = picker_->Kind == dtkDate;
    edit_->setCalendarPopup(date);
    edit_->setDisplayFormat(date ? "yyyy-MM-dd" : "HH:mm:ss");
    QDateTime value = QtDateTime(picker_->DateTime());
    if (edit_->dateTime() != value) edit_->setDateTime(value);
}

ScrollBarPeer::ScrollBarPeer(TScrollBar* bar, QWidget* parent)
    : ControlPeer(bar, new QScrollBar(parent)), bar_(bar), view_(static_cast<QScrollBar*>(Widget())) {
    view_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(view_, &QScrollBar::actionTriggered, view_, [this](int action) {
        if (Updating()) return;
        TScrollCode code = scTrack;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            code = scLineDown;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = scLineUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = scPageDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = scPageUp;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = scTop;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = scBottom;
            break;
        default:
            break;
        }
        int position = view_->sliderPosition();
        UserAction([&] { UserInput::Scroll(bar_, code, position); });
        view_->setSliderPosition(bar_->Position()); // Qt applies the slider position after this signal
    });
}

void ScrollBarPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    view_->setOrientation(bar_->Kind == sbVertical ? Qt::Vertical : Qt::Horizontal);
    view_->setRange(bar_->Min(), bar_->Max());
    view_->setPageStep(std::max(1, bar_->PageSize()));
    view_->setSingleStep(std::max(1, bar_->SmallChange));
    view_->setValue(bar_->Position());
}
