// Up-down arrows, month calendars, date pickers and scroll bars.
#include "platform/qt/value_peers.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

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

namespace {
// The calendar's day table: Qt names it so.
QTableView* DayTable(QCalendarWidget* calendar) {
    return calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
}
} // namespace

// The whole month fits the layout's small rectangle: one-character weekday titles, no week numbers, and
// rows and columns that shrink with the widget instead of scrolling.
MonthCalendarPeer::MonthCalendarPeer(TMonthCalendar* calendar, QWidget* parent)
    : ControlPeer(calendar, new QCalendarWidget(parent)), calendar_(calendar),
      view_(static_cast<QCalendarWidget*>(Widget())) {
    view_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    view_->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    view_->setFocusPolicy(Qt::ClickFocus);
    if (QTableView* days = DayTable(view_)) {
        for (QHeaderView* header : {days->horizontalHeader(), days->verticalHeader()})
            header->setMinimumSectionSize(1);
        days->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        days->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        days->installEventFilter(&keys_);
    }
    keys_.peer = this;
    QObject::connect(view_, &QCalendarWidget::clicked, view_, [this](QDate day) {
        if (!Updating()) UserAction([&] { UserInput::PickDay(calendar_, CoreDate(day)); });
    });
    // The month arrows page the calendar: the core moves its date by as many months. A click on a day of
    // a neighbouring month turns the page first and then picks that day.
    QObject::connect(view_, &QCalendarWidget::currentPageChanged, view_, [this](int year, int month) {
        if (Updating()) return;
        QDate picked = view_->selectedDate();
        if (picked.year() == year && picked.month() == month) return;
        QDate shown = QtDate(calendar_->Date());
        int months = (year - shown.year()) * 12 + (month - shown.month());
        if (months != 0) UserAction([&] { UserInput::PageMonth(calendar_, months); });
    });
}

// An open calendar lies above the controls beside it.
void MonthCalendarPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    if ((property.empty() || property == "Visible") && calendar_->Visible()) view_->raise();
    // The highlighted day is the core's date, whoever set it last: an arrow key or the day box.
    QDate date = QtDate(calendar_->Date());
    if (view_->selectedDate() != date) view_->setSelectedDate(date);
    view_->setCurrentPage(date.year(), date.month());
}

// Arrows move the highlighted day, the calendar's date (onto a neighbouring month's day as a click there
// does), Enter and Space pick it, Page Up and Page Down turn the month as the month arrows do.
bool MonthCalendarPeer::AlsoNativeKey(const QKeyEvent* event) const {
    return CalendarKeys::Handles(event->key());
}

bool MonthCalendarPeer::CalendarKeys::Handles(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool MonthCalendarPeer::CalendarKeys::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    int key = static_cast<QKeyEvent*>(event)->key();
    if (!Handles(key)) return false;
    peer->Key(key);
    return true;
}

void MonthCalendarPeer::Key(int key) {
    QDate highlighted = view_->selectedDate();
    QDate moved;
    switch (key) {
    case Qt::Key_Left:
        moved = highlighted.addDays(-1);
        break;
    case Qt::Key_Right:
        moved = highlighted.addDays(1);
        break;
    case Qt::Key_Up:
        moved = highlighted.addDays(-7);
        break;
    case Qt::Key_Down:
        moved = highlighted.addDays(7);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        UserAction([&] { UserInput::PageMonth(calendar_, key == Qt::Key_PageUp ? -1 : 1); });
        return;
    default:
        UserAction([&] { UserInput::PickDay(calendar_, CoreDate(highlighted)); });
        return;
    }
    if (moved.year() != highlighted.year() || moved.month() != highlighted.month())
        UserAction([&] { UserInput::PickDay(calendar_, CoreDate(moved)); });
    else
        UserAction([&] { UserInput::Dispatch([&] { calendar_->SetDate(CoreDate(moved)); }); });
}

DatePickerPeer::DatePickerPeer(TDateTimePicker* picker, QWidget* parent)
    : ControlPeer(picker, new QDateTimeEdit(parent)), picker_(picker),
      edit_(static_cast<QDateTimeEdit*>(Widget())) {
    edit_->setFocusPolicy(Qt::ClickFocus);
    fields_.peer = this;
    edit_->installEventFilter(&fields_);
    if (QLineEdit* text = edit_->findChild<QLineEdit*>()) text->installEventFilter(&fields_);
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

bool DatePickerPeer::FieldKeys::eventFilter(QObject* watched, QEvent* event) {
    QDateTimeEdit* edit = peer->edit_;
    if (event->type() == QEvent::MouseButtonRelease) { // on the text: a drag may have selected some
        auto* text = qobject_cast<QLineEdit*>(watched);
        if (text && !text->hasSelectedText()) peer->SelectField(edit->currentSectionIndex());
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Left && key->key() != Qt::Key_Right) ||
        (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    peer->SelectField(edit->currentSectionIndex() + (key->key() == Qt::Key_Left ? -1 : 1));
    return true;
}

void DatePickerPeer::SelectField(int index) {
    edit_->setSelectedSection(edit_->sectionAt(std::clamp(index, 0, edit_->sectionCount() - 1)));
}

// Only a value the program set reaches the editor: resetting its format would also move the user back to
// its first field.
void DatePickerPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    bool date = picker_->Kind == dtkDate;
    if (edit_->calendarPopup() != date) edit_->setCalendarPopup(date);
    const QString format = date ? "yyyy-MM-dd" : "HH:mm:ss";
    if (edit_->displayFormat() != format) edit_->setDisplayFormat(format);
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
