// Every window's day calendar through Qt on the offscreen platform, on March 2025 (31 days, starting on a
// Saturday, so six weeks): each day's cell lies inside the calendar and on top of the window, a click there
// puts that day in the day box, and the keyboard moves and picks the highlighted day.
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "app/fixture_program.h"
#include "billing/loss_conversion_dialog.h"
#include "billing/payments_window.h"
#include "billing/return_status_window.h"
#include "common/date_entry_triple.h"
#include "contracts/contract_register_window.h"
#include "contracts/document_window.h"
#include "settlement/settlement_window.h"
#include "stats/statistics_window.h"

namespace {

struct CalendarFamily {
    const char* name;
    std::function<TForm*()> window;
    std::function<DateEntryTriple*()> triple;
    std::function<TMonthCalendar*()> calendar;
    std::function<void()> open; // shows the window; the test runs inside it and closes it
};

std::vector<CalendarFamily> Families() {
    auto show = [](std::function<TForm*()> window) { return [window] { window()->Show(); }; };
    return {
        {"document", [] { return static_cast<TForm*>(Form18); }, [] { return Form18->lineDate.get(); },
         [] { return Form18->MonthCalendar1; }, [] { UserInput::Click(Form2->SpeedButton4); }},
        {"register", [] { return static_cast<TForm*>(Form23); }, [] { return Form23->rangeEnd.get(); },
         [] { return Form23->MonthCalendar1; }, show([] { return Form23; })},
        {"settlement", [] { return static_cast<TForm*>(Form1); }, [] { return Form1->periodStart.get(); },
         [] { return Form1->MonthCalendar1; }, show([] { return Form1; })},
        {"payments", [] { return static_cast<TForm*>(Form36); }, [] { return Form36->paymentDate.get(); },
         [] { return Form36->MonthCalendar1; }, show([] { return Form36; })},
        {"loss", [] { return static_cast<TForm*>(Form35); }, [] { return Form35->lineDate.get(); },
         [] { return Form35->MonthCalendar1; },
         [] { // opened for a row of the return situation
             Form13->Table3->Open();
             Form35->ShowModal();
         }},
        {"statistics_opening", [] { return static_cast<TForm*>(Form27); },
         [] { return Form27->openingStart.get(); }, [] { return Form27->MonthCalendar1; },
         show([] { return Form27; })},
        {"statistics_period", [] { return static_cast<TForm*>(Form27); },
         [] { return Form27->periodEnd.get(); }, [] { return Form27->MonthCalendar2; },
         show([] { return Form27; })},
    };
}

QTableView* DayTable(QCalendarWidget* calendar) {
    return calendar->findChild<QTableView*>("qt_calendar_calendarview");
}

// The cells of the shown month's days 1, 2, … in the day table's viewport.
std::vector<QRect> DayCells(QCalendarWidget* calendar) {
    QTableView* table = DayTable(calendar);
    std::vector<QRect> cells;
    QDate first(calendar->yearShown(), calendar->monthShown(), 1);
    for (int row = 1; row < table->model()->rowCount(); ++row)
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            QModelIndex index = table->model()->index(row, column);
            int day = index.data().toInt();
            if (day == int(cells.size()) + 1 && (day > 1 || row <= 2) && day <= first.daysInMonth())
                cells.push_back(table->visualRect(index));
        }
    return cells;
}

// Sets the family's triple to 15 March 2025 and clicks its day box, which opens the calendar.
void OpenOnTheFifteenth(const CalendarFamily& family) {
    family.triple()->SetDate(2025, 3, 15);
    UserInput::Click(family.triple()->Day);
}

// Opens the window, runs `check` inside it, closes it.
void Inside(const CalendarFamily& family, const std::function<void()>& check) {
    QTimer::singleShot(0, [&] {
        check();
        family.window()->Close();
    });
    family.open();
    QCoreApplication::processEvents();
}

TEST(CalendarScreens, EveryDayOfASixWeekMonthCanBeClickedInEveryWindow) {
    FixtureProgram program;
    QtBackend& backend = program.backend();
    for (const CalendarFamily& family : Families()) {
        SCOPED_TRACE(family.name);
        bool checked = false;
        Inside(family, [&] {
            DateEntryTriple* triple = family.triple();
            TMonthCalendar* calendar = family.calendar();
            OpenOnTheFifteenth(family);
            ASSERT_TRUE(calendar->Visible());
            Shot(backend, family.window(), std::string("calendar_") + family.name);
            auto* view = qobject_cast<QCalendarWidget*>(backend.WidgetOf(calendar));
            ASSERT_NE(view, nullptr);
            QWidget* days = DayTable(view)->viewport();
            QWidget* client = backend.WidgetOf(family.window());
            std::vector<QRect> cells = DayCells(view);
            ASSERT_EQ(cells.size(), 31u);
            for (int day = 1; day <= 31; ++day) {
                QRect cell = cells[day - 1];
                QPoint centre = cell.center();
                EXPECT_TRUE(view->rect().contains(QRect(days->mapTo(view, cell.topLeft()), cell.size())))
                    << "day " << day;
                // Nothing beside the calendar covers the cell.
                QWidget* shown = client->childAt(days->mapTo(client, centre));
                EXPECT_TRUE(shown == days || days->isAncestorOf(shown)) << "day " << day;
                QTest::mouseClick(days, Qt::LeftButton, {}, centre);
                EXPECT_EQ(triple->Day->Text(), std::to_string(day));
                EXPECT_EQ(triple->Month->Text(), "3");
                EXPECT_EQ(triple->Year->Text(), "2025");
                EXPECT_FALSE(calendar->Visible()) << "day " << day;
                UserInput::Click(triple->Day);
            }
            checked = true;
        });
        EXPECT_TRUE(checked);
    }
}

// Opened by a click on its day box, the calendar takes the keys at once; opened again, it highlights the
// box's day whatever an arrow highlighted before; a pick hands the keys back to the day box.
TEST(CalendarScreens, TheCalendarTakesTheKeysAndShowsItsBoxsDay) {
    for (const CalendarFamily& family : Families()) {
        SCOPED_TRACE(family.name);
        FixtureProgram program; // afresh: a window closed and shown again may stay inactive offscreen
        QtBackend& backend = program.backend();
        bool checked = false;
        Inside(family, [&] {
            QWidget* window = backend.WidgetOf(family.window());
            backend.ProcessPaint();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            DateEntryTriple* triple = family.triple();
            auto* view = qobject_cast<QCalendarWidget*>(backend.WidgetOf(family.calendar()));
            ASSERT_NE(view, nullptr);
            QWidget* days = DayTable(view);
            QWidget* dayBox = backend.WidgetOf(triple->Day);
            triple->SetDate(2025, 3, 15);
            QTest::mouseClick(dayBox, Qt::LeftButton);
            ASSERT_TRUE(family.calendar()->Visible());
            EXPECT_TRUE(days->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            EXPECT_EQ(view->selectedDate(), QDate(2025, 3, 16));

            QTest::mouseClick(dayBox, Qt::LeftButton);
            EXPECT_EQ(view->selectedDate(), QDate(2025, 3, 15));
            EXPECT_TRUE(days->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(triple->Day->Text(), "15");
            EXPECT_FALSE(family.calendar()->Visible());
            EXPECT_TRUE(dayBox->hasFocus());
            checked = true;
        });
        EXPECT_TRUE(checked);
    }
}

// The return window's day box takes typing: the keys stay there, the open calendar highlights the day
// typed, and Enter closes it; opened again, it highlights the box's day.
TEST(CalendarScreens, TheReturnWindowsTypedDayLeadsItsCalendar) {
    FixtureProgram program;
    QtBackend& backend = program.backend();
    bool checked = false;
    QTimer::singleShot(0, [&] {
        backend.ProcessPaint();
        EXPECT_TRUE(QTest::qWaitForWindowActive(backend.WidgetOf(Form19)));
        DateEntryTriple* triple = Form19->lineDate.get();
        TMonthCalendar* calendar = Form19->MonthCalendar1;
        auto* view = qobject_cast<QCalendarWidget*>(backend.WidgetOf(calendar));
        auto* dayBox = qobject_cast<QLineEdit*>(backend.WidgetOf(triple->Day));
        if (view && dayBox) {
            triple->SetDate(2025, 3, 15);
            QTest::mouseClick(dayBox, Qt::LeftButton);
            EXPECT_TRUE(calendar->Visible());
            EXPECT_TRUE(dayBox->hasFocus());
            dayBox->selectAll();
            QTest::keyClicks(dayBox, "20");
            EXPECT_EQ(triple->Day->Text(), "20");
            EXPECT_EQ(view->selectedDate(), QDate(2025, 3, 20));
            QTest::keyClick(dayBox, Qt::Key_Return);
            EXPECT_FALSE(calendar->Visible());
            EXPECT_FALSE(view->isVisible());
            EXPECT_TRUE(dayBox->hasFocus());
            QTest::mouseClick(dayBox, Qt::LeftButton);
            EXPECT_TRUE(view->isVisible());
            EXPECT_EQ(view->selectedDate(), QDate(2025, 3, 20));
            checked = true;
        }
        Form19->Close();
    });
    UserInput::Click(Form2->SpeedButton3);
    EXPECT_TRUE(checked);
}

TEST(CalendarScreens, TheFocusedCalendarWorksFromTheKeyboard) {
    FixtureProgram program;
    QtBackend& backend = program.backend();
    const CalendarFamily family = Families().front();
    bool checked = false;
    Inside(family, [&] {
        DateEntryTriple* triple = family.triple();
        TMonthCalendar* calendar = family.calendar();
        OpenOnTheFifteenth(family);
        UserInput::Focus(calendar);
        QCoreApplication::processEvents();
        QWidget* days = DayTable(qobject_cast<QCalendarWidget*>(backend.WidgetOf(calendar)));
        auto press = [&](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        ASSERT_TRUE(days->hasFocus());
        press(Qt::Key_Right);
        press(Qt::Key_Down);
        EXPECT_EQ(triple->Day->Text(), "15") << "arrows only move the highlight";
        press(Qt::Key_Return);
        EXPECT_EQ(triple->Day->Text(), "23");
        EXPECT_FALSE(calendar->Visible());

        UserInput::Click(triple->Day);
        UserInput::Focus(calendar);
        QCoreApplication::processEvents();
        press(Qt::Key_PageDown); // turns the month as the arrow does: the calendar stays open
        EXPECT_EQ(triple->Month->Text(), "4");
        EXPECT_EQ(triple->Day->Text(), "23");
        EXPECT_TRUE(calendar->Visible());
        for (int i = 0; i < 8; ++i) // 23 April and on past the 30th, onto 1 May
            press(Qt::Key_Right);
        EXPECT_EQ(triple->Month->Text(), "5");
        EXPECT_EQ(triple->Day->Text(), "1");
        EXPECT_TRUE(calendar->Visible());
        press(Qt::Key_Left);
        EXPECT_EQ(triple->Month->Text(), "4");
        EXPECT_EQ(triple->Day->Text(), "30");
        EXPECT_TRUE(calendar->Visible());
        press(Qt::Key_Space);
        EXPECT_FALSE(calendar->Visible());
        checked = true;
    });
    EXPECT_TRUE(checked);
}

} // namespace
