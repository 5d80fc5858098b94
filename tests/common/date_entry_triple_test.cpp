// The date entry triple on a small window laid out as the document windows lay out theirs: a line date
// row and a range start and end, one calendar shared by the three.
#include <gtest/gtest.h>

#include "common/date_entry_triple.h"
#include "platform/vcl/layout.h"
#include "support/headless_test.h"

namespace {

// Lays out three date rows and one month calendar on one form. Members are built in the order they
// are declared, so MonthCalendar1 exists before `calendar` receives its pointer. Moving `calendar`
// above it would hand the wrapper an unset pointer.
class TripleWindow : public TForm {
public:
    // ownFlag picks the DateCalendar constructor. True uses the one-argument form; false also
    // passes windowFlag, which may be null (see WithoutLoadingFlagThePicksYearWriteIsAChange) or
    // the window's own loading int (see LoadingFlagOfTheWindow).
    explicit TripleWindow(TComponent* owner, int* windowFlag = nullptr, bool ownFlag = true)
        : TForm(owner), Label12(NewControl<TLabel>(this, this, "Label12", 10, 10, 60, 13, "出库日期：")),
          line(MakeDateRow(this, this, {80, 6, 45, 45, 35, 21, true},
                           {"Edit1", "UpDown1", "ComboBox1", "Edit3"})),
          Label2(NewControl<TLabel>(this, this, "Label2", 400, 10, 60, 13, "起始日期：")),
          start(MakeDateRow(this, this, {470, 6, 45, 45, 35, 21, true},
                            {"Edit5", "UpDown2", "ComboBox2", "Edit6"})),
          Label3(NewControl<TLabel>(this, this, "Label3", 400, 36, 60, 13, "截至日期：")),
          end(MakeDateRow(this, this, {470, 32, 45, 45, 35, 21, true},
                          {"Edit7", "UpDown3", "ComboBox3", "Edit8"})),
          MonthCalendar1(NewControl<TMonthCalendar>(this, this, "MonthCalendar1", 10, 60, 191, 154)),
          calendar(ownFlag ? std::make_unique<DateCalendar>(MonthCalendar1)
                           : std::make_unique<DateCalendar>(MonthCalendar1, windowFlag)) {
        SetBounds(0, 0, 700, 240);
    }

    TLabel* Label12;
    DateRowControls line;
    TLabel* Label2;
    DateRowControls start;
    TLabel* Label3;
    DateRowControls end;
    TMonthCalendar* MonthCalendar1;
    // The triples made in Make hold a reference to *calendar, so they must be destroyed before the
    // window that owns it.
    std::unique_ptr<DateCalendar> calendar;
};

// Compares the raw box texts rather than a parsed date, so entries such as "20x4", " 3" or "02"
// can be checked exactly as they stand.
struct Texts {
    std::string year, month, day;
    bool operator==(const Texts&) const = default;
};

// Lets gtest print a failing Texts as year|month|day, for example 2024|2|29.
std::ostream& operator<<(std::ostream& out, const Texts& b) {
    return out << b.year << "|" << b.month << "|" << b.day;
}

// Reads what the Year, Month and Day controls show at this moment, whatever the triple would parse
// from them.
Texts BoxesOf(const DateEntryTriple& t) {
    return {t.Year->Text(), t.Month->Text(), t.Day->Text()};
}

class DateEntryTripleTest : public HeadlessTest {
public: // the copies' checks reach the fixture through a reference
    // Every test starts from the default window; tests that need other options call Make again,
    // which replaces it.
    void SetUp() override {
        HeadlessTest::SetUp();
        Make();
    }

    // The window with the rent-out window's three triples; `configure` changes the options of each.
    void Make(int* windowFlag = nullptr, bool ownFlag = true,
              const std::function<void(DateTripleOptions&)>& configure = {}) {
        // The triples go first because they refer to the window's rows and calendar. Deleting the
        // window before them would leave them pointing at destroyed controls.
        lineDate.reset();
        rangeStart.reset();
        rangeEnd.reset();
        // On the first call window is nullptr, and deleting a null pointer does nothing.
        delete window;
        window = new TripleWindow(Application, windowFlag, ownFlag);
        // The line date opens the calendar at Label12's left, 10. The start opens at 400 - 50 =
        // 350 and the end at 400 - 49 = 351, matching DayClickOpensTheCalendarAtItsRowsPlace. The
        // empty second part leaves the calendar's top where it was laid. Only the line date sets
        // day to 1 on an invalid date and checks month numbers.
        DateTripleOptions options[] = {
            {.place = {window->Label12->Left(), {}}, .dayToOneWhenInvalid = true, .monthNumberCheck = true},
            {.place = {window->Label2->Left() - 50, {}}},
            {.place = {window->Label3->Left() - 49, {}}},
        };
        // `configure` runs after the defaults are set, so whatever a copy sets replaces the
        // default for all three rows, place included.
        for (DateTripleOptions& o : options)
            if (configure) configure(o);
        // All three triples share one DateCalendar. A pick must reach only the triple whose day
        // box opened it.
        lineDate = std::make_unique<DateEntryTriple>(window->line, *window->calendar, options[0]);
        rangeStart = std::make_unique<DateEntryTriple>(window->start, *window->calendar, options[1]);
        rangeEnd = std::make_unique<DateEntryTriple>(window->end, *window->calendar, options[2]);
        window->Show();
    }

    TMonthCalendar* Calendar() const { return window->MonthCalendar1; }

    // Text of the most recent message box; the caller must make sure one was shown.
    std::string LastText() const { return LastBox().text; }

    // Messages shown since `boxesBefore`.
    std::vector<std::string> NewBoxTexts() const {
        // Drops the first boxesBefore messages. boxesBefore must not exceed the count, and the
        // cast gives the iterator offset a signed type.
        std::vector<std::string> texts = BoxTexts();
        texts.erase(texts.begin(), texts.begin() + static_cast<long>(boxesBefore));
        return texts;
    }

    TripleWindow* window = nullptr;
    // Set in CopiesAreOptions just before each check, so NewBoxTexts leaves out messages raised
    // while the dates were being set.
    size_t boxesBefore = 0;
    // Public, like the members above, because the copies' check lambdas take the fixture by
    // reference.
    std::unique_ptr<DateEntryTriple> lineDate, rangeStart, rangeEnd;
};

TEST_F(DateEntryTripleTest, ControlsAsLaidOut) {
    // The shared calendar starts hidden; only a day click, a day focus with dayTyped, or similar
    // input shows it.
    EXPECT_FALSE(Calendar()->Visible());
    EXPECT_EQ(window->line.upDown->Min(), 0);
    EXPECT_EQ(window->line.upDown->Max(), 3000);
    EXPECT_FALSE(window->line.upDown->Thousands);
    EXPECT_FALSE(window->line.upDown->Wrap);
    EXPECT_EQ(window->line.month->Items().Values(),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(window->line.month->DropDownCount, 12);
    // By default the day box takes no typing; the dayTyped option lifts this (see the return
    // window copy).
    EXPECT_TRUE(window->line.day->ReadOnly());
    EXPECT_EQ(window->line.upDown->Left(), 125);
    EXPECT_EQ(window->line.month->Left(), 158);
    EXPECT_EQ(window->line.day->Left(), 221);

    // The year steps from 2999 to 3000 (the Max), and the second step stays at 3000 because Wrap
    // is off.
    lineDate->SetDate(2999, 1, 1);
    UserInput::Step(window->line.upDown, btNext);
    UserInput::Step(window->line.upDown, btNext);
    EXPECT_EQ(lineDate->Year->Text(), "3000") << "no wrap";
}

TEST_F(DateEntryTripleTest, SeparatorProbe) {
    // The default short date format yields "-".
    EXPECT_EQ(dateSeparatorProbe(), "-");
    SetShortDateFormat("yyyy/M/d", '/'); // today, 2024/5/7, ends in one digit
    EXPECT_EQ(dateSeparatorProbe(), "/");
    lineDate->SetDate(2024, 3, 5);
    // JoinedText uses the probed separator, so 2024, 3, 5 joins as 2024/3/5 with no zero padding.
    EXPECT_EQ(lineDate->JoinedText(), "2024/3/5");
    SetShortDateFormat("yyyy.MM.dd", '.');
    EXPECT_EQ(dateSeparatorProbe(), ".");
    // Restores the default format so later tests still join with "-".
    SetShortDateFormat("yyyy-MM-dd", '-');
}

TEST_F(DateEntryTripleTest, JoinsTheBoxesAsTheyStand) {
    lineDate->SetDate(2024, 3, 5);
    EXPECT_EQ(BoxesOf(*lineDate), (Texts{"2024", "3", "5"}));
    EXPECT_EQ(lineDate->JoinedText(), "2024-3-5");
    TDateTime date;
    // TryDate parses the joined text; 2024-3-5 gives EncodeDate(2024, 3, 5).
    ASSERT_TRUE(lineDate->TryDate(date));
    EXPECT_EQ(date, EncodeDate(2024, 3, 5));
    UserInput::Type(lineDate->Month, " 3");
    EXPECT_EQ(lineDate->JoinedText(), "2024- 3-5") << "nothing trimmed";
}

TEST_F(DateEntryTripleTest, WriterEndsOnTheDateMeant) {
    std::vector<Texts> seen;
    // The hook records the start row's boxes after every change, so the order of the year, month
    // and day writes can be seen.
    Make(nullptr, true,
         [&](DateTripleOptions& o) { o.afterChange = [&] { seen.push_back(BoxesOf(*rangeStart)); }; });
    rangeStart->SetDate(2024, 2, 29);
    // Clears what the first SetDate recorded, so `seen` holds only the writes toward 2025-3-31.
    seen.clear();
    rangeStart->SetDate(2025, 3, 31);
    EXPECT_EQ(BoxesOf(*rangeStart), (Texts{"2025", "3", "31"}));
    ASSERT_FALSE(seen.empty());
    // Writing the year first turns 2024-2-29 into 2025-2-29, which does not exist. The day clamps
    // to 28, and the later month and day writes still reach 2025|3|31.
    EXPECT_EQ(seen.front(), (Texts{"2025", "2", "28"})) << "the year alone clamps on the way";
}

TEST_F(DateEntryTripleTest, ImpossibleDayBecomesTheMonthsLastDay) {
    lineDate->SetDate(2024, 2, 29);
    UserInput::Type(lineDate->Year, "2023");
    // 2024-2-29 with the year typed as 2023 has no 29th, so the day becomes 28 and the calendar
    // date follows.
    EXPECT_EQ(BoxesOf(*lineDate), (Texts{"2023", "2", "28"}));
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2023, 2, 28));

    rangeStart->SetDate(2024, 1, 31);
    // Index 1 is February. From January 31 in leap year 2024, the day becomes the 29th.
    UserInput::Pick(rangeStart->Month, 1);
    EXPECT_EQ(BoxesOf(*rangeStart), (Texts{"2024", "2", "29"}));

    // A valid change moves the hidden calendar along.
    rangeEnd->SetDate(2024, 5, 7);
    // Stepping the year from 2024 to 2025 moves the calendar date but leaves it hidden and shows
    // no message.
    UserInput::Step(rangeEnd->UpDown, btNext);
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2025, 5, 7));
    EXPECT_FALSE(Calendar()->Visible());
    EXPECT_TRUE(Boxes().empty());

    // December too: a typed day past its end becomes the 31st.
    Make(nullptr, true, [](DateTripleOptions& o) { o.dayTyped = true; });
    lineDate->SetDate(2024, 12, 1);
    UserInput::Type(lineDate->Day, "40");
    UserInput::Step(lineDate->UpDown, btPrev);
    EXPECT_EQ(BoxesOf(*lineDate), (Texts{"2023", "12", "31"}));
}

TEST_F(DateEntryTripleTest, NoRealMonthLeavesTheBoxesSilently) {
    const struct {
        const char* what;
        bool line;
        bool year;
        const char* typed;
        Texts after;
    } cases[] = {
        {"empty year", true, true, "", {"", "11", "18"}},
        {"letters for a year", false, true, "20x4", {"20x4", "11", "18"}},
        {"range month 13", false, false, "13", {"2024", "13", "18"}},
        {"range month letters", false, false, "x", {"2024", "x", "18"}},
        {"range month 0", false, false, "0", {"2024", "0", "18"}},
        {"range month negative", false, false, "-1", {"2024", "-1", "18"}},
    };
    for (const auto& c : cases) {
        // Year cases use either triple. The month cases use the range start only, since the line
        // date's month check is covered in LineMonthRules.
        DateEntryTriple& triple = c.line ? *lineDate : *rangeStart;
        triple.SetDate(2024, 11, 18);
        // The cast gives both branches of the conditional one common control type.
        UserInput::Type(c.year ? triple.Year : static_cast<TWinControl*>(triple.Month), c.typed);
        EXPECT_EQ(BoxesOf(triple), c.after) << c.what;
    }
    // No clamp, no message and no exception box: the boxes simply keep what was typed.
    EXPECT_TRUE(Boxes().empty()) << "no message and no exception box";
}

// With monthNumberCheck on the line date, starting from January 31 each time: 13 becomes 12 (day
// stays 31), 2 clamps the day to 29 in 2024, 4 clamps it to 30. Zero, "02" and empty are kept
// silently; only letters raise a message.
TEST_F(DateEntryTripleTest, LineMonthRules) {
    const struct {
        const char* typed;
        Texts after;
        const char* message;
    } cases[] = {
        {"13", {"2024", "12", "31"}, nullptr},
        {"0", {"2024", "0", "31"}, nullptr},
        {"02", {"2024", "02", "31"}, nullptr},
        {"", {"2024", "", "31"}, nullptr},
        {"a", {"2024", "a", "31"}, "请输入一个有效的数字！"},
        {"2", {"2024", "2", "29"}, nullptr},
        {"4", {"2024", "4", "30"}, nullptr},
    };
    for (const auto& c : cases) {
        lineDate->SetDate(2024, 1, 31);
        // Counting before typing checks for exactly one new message or none.
        const size_t before = Boxes().size();
        UserInput::Type(lineDate->Month, c.typed);
        EXPECT_EQ(BoxesOf(*lineDate), c.after) << c.typed;
        if (c.message) {
            ASSERT_EQ(Boxes().size(), before + 1) << c.typed;
            EXPECT_EQ(LastBox().text, c.message);
        } else {
            EXPECT_EQ(Boxes().size(), before) << c.typed;
        }
    }
}

TEST_F(DateEntryTripleTest, DayClickOpensTheCalendarAtItsRowsPlace) {
    lineDate->SetDate(2024, 5, 7);
    rangeStart->SetDate(2024, 1, 15);
    rangeEnd->SetDate(2024, 5, 7);
    const struct {
        DateEntryTriple* triple;
        int left;
        TDateTime date;
    } cases[] = {
        {lineDate.get(), 10, EncodeDate(2024, 5, 7)},
        {rangeStart.get(), 350, EncodeDate(2024, 1, 15)},
        {rangeEnd.get(), 351, EncodeDate(2024, 5, 7)},
    };
    // Clicking each day in turn without closing moves the shared calendar to that row's left and
    // date, while the top stays 60.
    for (const auto& c : cases) {
        UserInput::Click(c.triple->Day);
        EXPECT_TRUE(Calendar()->Visible());
        EXPECT_EQ(Calendar()->Left(), c.left);
        EXPECT_EQ(Calendar()->Top(), 60) << "the top stays where it was laid";
        EXPECT_EQ(Calendar()->Date(), c.date);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DateEntryTripleTest, DayClickOnNoDateNamesTheBoxes) {
    lineDate->SetDate(2024, 5, 7);
    UserInput::Type(lineDate->Year, "");
    UserInput::Click(lineDate->Day);
    // The message joins the box texts with 年, 月 and 日, so an empty year gives "年5月7日".
    EXPECT_EQ(LastBox().text, "年5月7日 日期格式无效！");
    // The line date has dayToOneWhenInvalid, so its day resets to 1. The range start below lacks
    // that option and keeps 7.
    EXPECT_EQ(lineDate->Day->Text(), "1") << "the line date's day";
    EXPECT_FALSE(Calendar()->Visible());

    rangeStart->SetDate(2024, 5, 7);
    UserInput::Type(rangeStart->Month, "13");
    UserInput::Click(rangeStart->Day);
    EXPECT_EQ(LastBox().text, "2024年13月7日 日期格式无效！");
    EXPECT_EQ(rangeStart->Day->Text(), "7") << "a range keeps its boxes";
    EXPECT_FALSE(Calendar()->Visible());
}

TEST_F(DateEntryTripleTest, PickFillsTheTripleThatOpenedTheCalendar) {
    rangeStart->SetDate(2024, 1, 15);
    rangeEnd->SetDate(2024, 5, 7);
    UserInput::Click(rangeEnd->Day);
    UserInput::PickDay(Calendar(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(BoxesOf(*rangeEnd), (Texts{"2024", "5", "20"}));
    // The start row's boxes stay as set even though it shares the calendar.
    EXPECT_EQ(BoxesOf(*rangeStart), (Texts{"2024", "1", "15"})) << "never the start";
    EXPECT_FALSE(Calendar()->Visible()) << "a pick in the same month closes it";

    // Paging to another month writes day and month and leaves it open; at the year's end the year too.
    lineDate->SetDate(2024, 12, 31);
    UserInput::Click(lineDate->Day);
    // Ten months back from 2024-12-31 is February 2024, where the day written is 29.
    UserInput::PageMonth(Calendar(), -10);
    EXPECT_EQ(BoxesOf(*lineDate), (Texts{"2024", "2", "29"}));
    EXPECT_TRUE(Calendar()->Visible());
    // Eleven months on from February 2024 is January 2025, so the year box is written as well and
    // the day stays 29.
    UserInput::PageMonth(Calendar(), 11);
    EXPECT_EQ(BoxesOf(*lineDate), (Texts{"2025", "1", "29"}));
    EXPECT_TRUE(Calendar()->Visible());
    UserInput::PickDay(Calendar(), EncodeDate(2025, 1, 3));
    EXPECT_EQ(BoxesOf(*lineDate), (Texts{"2025", "1", "3"}));
    EXPECT_FALSE(Calendar()->Visible());
}

TEST_F(DateEntryTripleTest, PickNeverClamps) {
    lineDate->SetDate(2024, 2, 10);
    UserInput::Click(lineDate->Day);
    // A day of another year whose day the old month lacks: the year write must not clamp it.
    UserInput::PickDay(Calendar(), EncodeDate(2023, 3, 29));
    EXPECT_EQ(BoxesOf(*lineDate), (Texts{"2023", "3", "29"}));
    // The calendar's calendarPicking count is back at 0 once the pick has been written.
    EXPECT_EQ(window->calendar->calendarPicking, 0);
}

// The return window's typed day: the keys stay in the box, the open calendar follows the day typed, and
// Enter, Esc or Tab closes it; opened again, it shows the box's day.
TEST_F(DateEntryTripleTest, TypedDayLeadsTheCalendarAndTheKeysCloseIt) {
    Make(nullptr, true, [](DateTripleOptions& o) { o.dayTyped = true; });
    for (const WORD key : {WORD(VK_RETURN), WORD(VK_ESCAPE), WORD(VK_TAB)}) {
        SCOPED_TRACE(key);
        lineDate->SetDate(2025, 3, 15);
        // Focus goes elsewhere first, so focusing the day box is a fresh entry that opens the
        // calendar with dayTyped.
        UserInput::Focus(rangeStart->Year);
        UserInput::Focus(lineDate->Day);
        ASSERT_TRUE(Calendar()->Visible());
        UserInput::Type(lineDate->Day, "20");
        // Typing keeps focus in the day box while the open calendar moves to day 20.
        EXPECT_EQ(window->FocusedControl(), lineDate->Day);
        EXPECT_EQ(Calendar()->Date(), EncodeDate(2025, 3, 20));
        UserInput::PressKey(lineDate->Day, key);
        EXPECT_FALSE(Calendar()->Visible());
        EXPECT_EQ(BoxesOf(*lineDate), (Texts{"2025", "3", "20"}));
        // Reopening shows the typed day, 20, not the date the calendar had before.
        UserInput::Click(lineDate->Day);
        EXPECT_TRUE(Calendar()->Visible());
        EXPECT_EQ(Calendar()->Date(), EncodeDate(2025, 3, 20));
    }
    // The calendar's own month arrow still moves it and the boxes together.
    UserInput::PageMonth(Calendar(), 1);
    EXPECT_TRUE(Calendar()->Visible());
    EXPECT_EQ(BoxesOf(*lineDate), (Texts{"2025", "4", "20"}));
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2025, 4, 20));
}

TEST_F(DateEntryTripleTest, LoadingFlagOfTheWindow) {
    int dateLoadingFlag = 0;
    // ownFlag false hands the window's int to the calendar.
    Make(&dateLoadingFlag, false);
    rangeStart->SetDate(2024, 1, 31);
    // While the flag is 1, a month change leaves the impossible 2024-2-31 in place.
    dateLoadingFlag = 1;
    UserInput::Pick(rangeStart->Month, 1);
    EXPECT_EQ(BoxesOf(*rangeStart), (Texts{"2024", "2", "31"})) << "the window fills the boxes itself";
    dateLoadingFlag = 0;

    rangeStart->SetDate(2024, 2, 10);
    UserInput::Click(rangeStart->Day);
    UserInput::PickDay(Calendar(), EncodeDate(2023, 3, 29));
    EXPECT_EQ(BoxesOf(*rangeStart), (Texts{"2023", "3", "29"}));
    // A pick made while the flag is 0 leaves it 0 afterwards.
    EXPECT_EQ(dateLoadingFlag, 0);
}

TEST_F(DateEntryTripleTest, WithoutLoadingFlagThePicksYearWriteIsAChange) {
    int changes = 0;
    // Here windowFlag is null with ownFlag false, and each triple counts its changes.
    Make(nullptr, false, [&](DateTripleOptions& o) { o.afterChange = [&] { ++changes; }; });
    rangeStart->SetDate(2024, 12, 10);
    UserInput::Click(rangeStart->Day);
    changes = 0;
    // Paging from December 2024 writes 2025-1-10, including the year, and afterChange fires
    // exactly once.
    UserInput::PageMonth(Calendar(), 1);
    EXPECT_EQ(BoxesOf(*rangeStart), (Texts{"2025", "1", "10"}));
    EXPECT_EQ(changes, 1);
}

TEST_F(DateEntryTripleTest, CopiesAreOptions) {
    // One row per copy's difference: the options, what is done, what follows.
    struct Copy {
        const char* what;
        std::function<void(DateTripleOptions&)> options;
        std::function<void(DateEntryTripleTest&)> check;
    };
    // Each copy gives the options it changes for all three rows and the check that shows the
    // difference.
    const Copy copies[] = {
        {"return window: the day takes typing and opens on focus",
         [](DateTripleOptions& o) { o.dayTyped = true; },
         [](DateEntryTripleTest& t) {
             EXPECT_FALSE(t.lineDate->Day->ReadOnly());
             UserInput::Focus(t.lineDate->Day);
             EXPECT_TRUE(t.Calendar()->Visible());
         }},
        {"contract register: both days become 1 after the message",
         [](DateTripleOptions& o) { o.dayToOneWhenInvalid = true; },
         [](DateEntryTripleTest& t) {
             // With dayToOneWhenInvalid on every row, the range end also resets its day to 1 after
             // the invalid-date message.
             UserInput::Type(t.rangeEnd->Year, "");
             UserInput::Click(t.rangeEnd->Day);
             EXPECT_EQ(t.rangeEnd->Day->Text(), "1");
         }},
        {"settlement window: the calendar moves down to the row",
         [](DateTripleOptions& o) {
             // The left is left empty, so the calendar keeps its laid left of 10 and only its top
             // moves to 65.
             o.place = {{}, 65};
         },
         [](DateEntryTripleTest& t) {
             UserInput::Click(t.rangeEnd->Day);
             EXPECT_EQ(t.Calendar()->Top(), 65);
             EXPECT_EQ(t.Calendar()->Left(), 10);
         }},
        {"loss and conversion: fixed place, no change handling",
         [](DateTripleOptions& o) {
             o.place = {6, 52};
             // Without change handling, the month pick neither clamps 2024-2-31 nor moves the
             // calendar. The day click then reports the date as invalid and keeps 31.
             o.changeHandling = false;
         },
         [](DateEntryTripleTest& t) {
             t.rangeEnd->SetDate(2024, 1, 31);
             const TDateTime before = t.Calendar()->Date();
             UserInput::Pick(t.rangeEnd->Month, 1);
             EXPECT_EQ(BoxesOf(*t.rangeEnd), (Texts{"2024", "2", "31"}));
             EXPECT_EQ(t.Calendar()->Date(), before);
             UserInput::Click(t.rangeEnd->Day);
             EXPECT_EQ(t.LastText(), "2024年2月31日 日期格式无效！");
             EXPECT_EQ(t.rangeEnd->Day->Text(), "31");
             t.rangeEnd->SetDate(2024, 2, 3);
             UserInput::Click(t.rangeEnd->Day);
             EXPECT_EQ(t.Calendar()->Left(), 6);
             EXPECT_EQ(t.Calendar()->Top(), 52);
         }},
        {"payments: the calendar opens where it stands", [](DateTripleOptions& o) { o.place = {}; },
         [](DateEntryTripleTest& t) {
             t.Calendar()->SetBounds(123, 45, 191, 154);
             UserInput::Click(t.rangeEnd->Day);
             EXPECT_EQ(t.Calendar()->Left(), 123);
             EXPECT_EQ(t.Calendar()->Top(), 45);
         }},
        {"no clamp: an impossible day stays for its users to report",
         [](DateTripleOptions& o) { o.clamp = false; },
         [](DateEntryTripleTest& t) {
             t.rangeEnd->SetDate(2024, 1, 31);
             UserInput::Pick(t.rangeEnd->Month, 1);
             EXPECT_EQ(BoxesOf(*t.rangeEnd), (Texts{"2024", "2", "31"}));
         }},
        {"hooks after change and pick",
         [](DateTripleOptions& o) {
             o.afterChange = [] { ShowMessage("change"); };
             o.afterPick = [] { ShowMessage("pick"); };
         },
         [](DateEntryTripleTest& t) {
             UserInput::Type(t.rangeEnd->Year, "2025");
             UserInput::Click(t.rangeEnd->Day);
             UserInput::PickDay(t.Calendar(), EncodeDate(2025, 5, 2));
             // Typing the year raises afterChange and the pick raises afterPick, in that order;
             // earlier messages are excluded through boxesBefore.
             EXPECT_EQ(t.NewBoxTexts(), (std::vector<std::string>{"change", "pick"}));
         }},
    };
    for (const Copy& copy : copies) {
        SCOPED_TRACE(copy.what);
        // Each copy rebuilds the window with its own options and sets the line and end rows to
        // 2024-5-7. It records the message count before running its check.
        Make(nullptr, true, copy.options);
        lineDate->SetDate(2024, 5, 7);
        rangeEnd->SetDate(2024, 5, 7);
        boxesBefore = Boxes().size();
        copy.check(*this);
    }
}

} // namespace
