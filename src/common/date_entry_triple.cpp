// The date entry triple, its calendar and the separator probe.
#include "common/date_entry_triple.h"

#include "common/flag_during.h"
#include "platform/sys/exception.h"
#include "platform/sys/numbers.h"
#include "platform/vcl/layout.h"

// The separator is the character just before the day: with a one-digit day ("2024/5/3") it is the
// second-to-last character, with a two-digit day ("2024/5/13") the third-to-last. A text shorter
// than 3 characters gives an empty separator.
std::string dateSeparatorProbe() {
    static const std::string digits = "0123456789";
    const std::string today = DateToStr(Date());
    if (today.size() < 3) return "";
    const char c = today[today.size() - 2];
    if (digits.find(c) == std::string::npos) return std::string(1, c);
    return std::string(1, today[today.size() - 3]);
}

DateRowControls MakeDateRow(TComponent* owner, TWinControl* parent, const DateRowLayout& layout,
                            const DateRowNames& names) {
    // The wider gap leaves room for the 14-pixel unit labels placed 2 pixels right of each
    // control.
    const int gap = layout.unitLabels ? 18 : 3;
    auto unitLabel = [&](int right, const char* caption) {
        if (layout.unitLabels)
            NewControl<TLabel>(owner, parent, "", right + 2, layout.top + 4, 14, 13, caption);
    };
    DateRowControls row{};
    int left = layout.left;
    // Controls go left to right: each one starts where the previous control's width plus the gap
    // ends; the up-down sits against the year box with no gap.
    row.year =
        NewControl<TEdit>(owner, parent, names.year, left, layout.top, layout.yearWidth, layout.height);
    left += layout.yearWidth;
    row.upDown = NewControl<TUpDown>(owner, parent, names.upDown, left, layout.top, 15, layout.height);
    row.upDown->SetMin(0);
    row.upDown->SetMax(3000);
    // No thousands separator, so the associated year box shows 2024 and not 2,024, which the
    // joined date text could not parse.
    row.upDown->Thousands = false;
    row.upDown->Wrap = false;
    row.upDown->SetAssociate(row.year);
    unitLabel(left + 15, "年");
    left += 15 + gap;
    row.month =
        NewControl<TComboBox>(owner, parent, names.month, left, layout.top, layout.monthWidth, layout.height);
    for (int m = 1; m <= 12; ++m)
        row.month->Items().Add(std::to_string(m));
    row.month->DropDownCount = 12;
    unitLabel(left + layout.monthWidth, "月");
    left += layout.monthWidth + gap;
    row.day = NewControl<TEdit>(owner, parent, names.day, left, layout.top, layout.dayWidth, layout.height);
    // Read-only by default; DateEntryTriple sets it again from `dayTyped`.
    row.day->SetReadOnly(true);
    unitLabel(left + layout.dayWidth, "日");
    return row;
}

DateCalendar::DateCalendar(TMonthCalendar* calendar) : DateCalendar(calendar, nullptr) {
    // This calendar's loading flag is its own `calendarPicking`.
    flag_ = &calendarPicking;
}

DateCalendar::DateCalendar(TMonthCalendar* calendar, int* loadingFlag)
    : calendar_(calendar), flag_(loadingFlag) {
    // Hidden until a day box opens it; every click on it is handled by Pick.
    calendar_->SetVisible(false);
    calendar_->OnClick = [this](TObject*) { Pick(); };
}

void DateCalendar::Pick() {
    // `opener_` is set by DayClick; a click before any box opened the calendar does nothing.
    if (!opener_) return;
    DateEntryTriple& triple = *opener_;
    const FlagDuring writing(pickWriting_, 1, 0); // the day written is the calendar's own
    int y, m, d;
    DecodeDate(calendar_->Date(), y, m, d);
    // The day is written first, so when the year or month changes below, the triple already holds
    // the picked day.
    triple.Day->SetText(std::to_string(d));
    if (std::to_string(y) != triple.Year->Text() || std::to_string(m) != triple.Month->Text()) {
        // The user paged to another month: follow it and stay open for the day.
        struct Loading {
            int* flag;
            // Raised while the year and month are written and lowered when the block ends, also
            // when a write throws.
            explicit Loading(int* f) : flag(f) {
                if (flag) *flag = 1;
            }
            ~Loading() {
                if (flag) *flag = 0;
            }
        } loading(flag_);
        triple.UpDown->SetPosition(y);
        triple.Month->SetText(std::to_string(m));
    } else {
        // The keys the calendar had go on from its day box (a typed one would open the calendar again).
        const bool focused = calendar_->Focused() && !triple.options_.dayTyped;
        calendar_->Hide();
        if (focused && triple.Day->CanFocus()) triple.Day->SetFocus();
    }
    // Runs after either branch, both when the month was followed and when the calendar closed.
    if (triple.options_.afterPick) triple.options_.afterPick();
}

DateEntryTriple::DateEntryTriple(const DateRowControls& controls, DateCalendar& calendar,
                                 DateTripleOptions options)
    : Year(controls.year), UpDown(controls.upDown), Month(controls.month), Day(controls.day),
      calendar_(calendar), options_(std::move(options)) {
    Day->SetReadOnly(!options_.dayTyped);
    Day->OnClick = [this](TObject*) { DayClick(); };
    if (options_.dayTyped) {
        Day->OnEnter = [this](TObject*) { DayClick(); };
        Day->OnChange = [this](TObject*) { FollowTypedDay(); };
        Day->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            // Only closes a calendar that this box opened; the key is zeroed so nothing else
            // handles it.
            if ((key == VK_RETURN || key == VK_ESCAPE) && CalendarOpen()) {
                calendar_.Calendar()->Hide();
                key = 0;
            }
        };
        // Leaving the box for anything but the calendar (Tab, a click elsewhere) closes the calendar.
        Day->OnExit = [this](TObject*) {
            TForm* form = Day->ParentForm();
            // A box with no form closes the calendar on any exit.
            if (CalendarOpen() && (!form || form->ActiveControl() != calendar_.Calendar()))
                calendar_.Calendar()->Hide();
        };
    }
    if (options_.changeHandling) {
        Year->OnChange = [this](TObject*) { YearChange(); };
        Month->OnChange = [this](TObject*) { MonthChange(); };
    }
}

std::string DateEntryTriple::JoinedText() const {
    // The probed separator joins the parts: year 2024, month 5 and day 3 give "2024/5/3" when the
    // date format uses a slash.
    const std::string separator = dateSeparatorProbe();
    return Year->Text() + separator + Month->Text() + separator + Day->Text();
}

bool DateEntryTriple::TryDate(TDateTime& date) const {
    return TryStrToDate(JoinedText(), date);
}

void WriteDateRow(TUpDown* upDown, TComboBox* month, TEdit* day, TDateTime date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    upDown->SetPosition(y);
    month->SetText(std::to_string(m));
    day->SetText(std::to_string(d));
}

void DateEntryTriple::SetDate(int year, int month, int day) {
    UpDown->SetPosition(year);
    Month->SetText(std::to_string(month));
    Day->SetText(std::to_string(day));
}

void DateEntryTriple::SetDate(TDateTime date) {
    WriteDateRow(UpDown, Month, Day, date);
}

std::string DateEntryTriple::InvalidDateText() const {
    return Year->Text() + "年" + Month->Text() + "月" + Day->Text() + "日 日期格式无效！";
}

TDateTime DateEntryTriple::DateOrMessage() const {
    TDateTime date;
    if (TryDate(date)) return date;
    ShowMessage(InvalidDateText());
    // Abort raises the silent exception, so the caller's action stops with no further message and
    // no date is returned.
    Abort();
}

void DateEntryTriple::DayClick() {
    TDateTime date;
    if (!TryDate(date)) {
        ShowMessage(InvalidDateText());
        // The calendar is not opened for a date that does not parse.
        if (options_.dayToOneWhenInvalid) Day->SetText("1");
        return;
    }
    TMonthCalendar* calendar = calendar_.Calendar();
    calendar->SetDate(date);
    if (options_.place.left) calendar->SetLeft(*options_.place.left);
    if (options_.place.top) calendar->SetTop(*options_.place.top);
    // One calendar can serve several triples; `opener_` tells Pick and CalendarOpen which triple
    // it is open for.
    calendar_.opener_ = this;
    calendar->Show();
    // A day box that takes no typing hands the keys to its calendar at once.
    if (!options_.dayTyped && calendar->CanFocus()) calendar->SetFocus();
}

bool DateEntryTriple::CalendarOpen() const {
    // The calendar being visible is not enough: it may have been opened by another triple.
    return calendar_.opener_ == this && calendar_.Calendar()->Visible();
}

// While the calendar is open on a typed day box, its highlight follows the day typed.
void DateEntryTriple::FollowTypedDay() {
    TDateTime date;
    if (!calendar_.pickWriting_ && CalendarOpen() && TryDate(date)) calendar_.Calendar()->SetDate(date);
}

void DateEntryTriple::YearChange() {
    if (calendar_.Loading()) return;
    Follow();
    ChangeDone();
}

void DateEntryTriple::MonthChange() {
    if (calendar_.Loading()) return;
    if (options_.emptyMonthToOne && Month->Text().empty()) {
        Month->SetText("1"); // its own change runs the rest
        return;
    }
    if (!options_.monthNumberCheck) {
        Follow();
        ChangeDone();
        return;
    }
    // A month text that is no number gives a message and returns without ChangeDone.
    const std::string text = Month->Text();
    long long month = 0;
    if (!text.empty()) {
        try {
            month = StrToInt(text);
        } catch (const EConvertError&) {
            ShowMessage("请输入一个有效的数字！");
            return;
        }
    }
    TDateTime date;
    if (TryDate(date)) {
        calendar_.Calendar()->SetDate(date);
    } else if (text.empty() || text[0] == '0') {
        // Still being typed: left as it stands.
    } else if (month > 12) {
        // Writing "12" raises the month's own change again.
        Month->SetText("12");
    } else if (options_.clamp) {
        ClampToMonthEnd();
    }
    ChangeDone();
}

// The calendar follows a date that parses; an impossible day is clamped.
void DateEntryTriple::Follow() {
    TDateTime date;
    if (TryDate(date))
        calendar_.Calendar()->SetDate(date);
    else if (options_.clamp)
        ClampToMonthEnd();
}

// Only when year and month form a real month; otherwise the boxes stay as typed and whoever parses the
// triple reports it.
void DateEntryTriple::ClampToMonthEnd() {
    long long month;
    try {
        // Parsed only to make sure the year is a number.
        StrToInt(Year->Text());
        month = StrToInt(Month->Text());
    } catch (const EConvertError&) {
        return;
    }
    if (month < 1 || month > 12) return;
    const std::string separator = dateSeparatorProbe();
    TDateTime first;
    // Day 1 checks that year and month make a real month; decoding it gives the month as a plain
    // number, so "05" is written back as "5".
    if (!TryStrToDate(Year->Text() + separator + std::to_string(month) + separator + "1", first)) return;
    int y, m, d;
    DecodeDate(first, y, m, d);
    const int last = DaysInMonth(y, m);
    calendar_.Calendar()->SetDate(EncodeDate(y, m, last));
    Month->SetText(std::to_string(m));
    // For example year 2023, month 2 with day 31 typed: the last day 28 goes to the calendar and
    // the day box.
    Day->SetText(std::to_string(last));
}

void DateEntryTriple::ChangeDone() {
    if (options_.afterChange) options_.afterChange();
}
