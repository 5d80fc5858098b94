// The document list under the line grid of the rent-out and return windows, through Qt on the offscreen
// platform: from the day box, after a pick in its calendar, Tab and Shift+Tab never reach the covered list,
// so the shown document stays, and a line added and typed then lands in it. In 汇总显示 the list is the
// grid shown and the keys reach it.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "app/fixture_program.h"
#include "common/date_entry_triple.h"
#include "contracts/document_window.h"
#include "settlement/settlement_window.h"
#include "support/exact_rows.h"

namespace {

struct DocumentWindow {
    const char* name;
    int kind;
    std::function<TDocumentWindow*()> form;
    std::function<TDBGrid*()> list;
    std::function<TTable*()> lines;
    std::function<TControl*()> opener;
};

const DocumentWindow kWindows[] = {
    {"出租单", 1, [] { return Form18; }, [] { return Form18->DBGrid1; },
     [] { return &LineTables->RentOutLines(); }, [] { return Form2->SpeedButton4; }},
    {"退租单", -1, [] { return Form19; }, [] { return Form19->DBGrid2; },
     [] { return &LineTables->ReturnLines(); }, [] { return Form2->SpeedButton3; }},
};

void TwoDocumentsEach() {
    for (const int kind : {1, -1}) {
        WriteMovementLine("HT'1", kind, 1, "2024-04-01");
        WriteMovementLine("HT'1", kind, 2, "2024-04-02");
    }
}

// The window is modal: `inside` runs once it is up and active; it is closed after.
void Inside(QtBackend& backend, const DocumentWindow& w, const std::function<void()>& inside) {
    QTimer::singleShot(0, [&] {
        backend.ProcessPaint();
        if (QTest::qWaitForWindowActive(backend.WidgetOf(w.form()))) inside();
        w.form()->Close();
    });
    UserInput::Click(w.opener());
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QCoreApplication::processEvents();
}

// A pick in the day box's calendar gives the focus back to the day box (which opens the calendar again in
// the return window).
void PickTheDay(QtBackend& backend, TDocumentWindow* form) {
    QTest::mouseClick(backend.WidgetOf(form->lineDate->Day), Qt::LeftButton);
    QCoreApplication::processEvents();
    if (!form->MonthCalendar1->Visible()) UserInput::Click(form->lineDate->Day);
    Press(Qt::Key_Return);
}

TEST(CoveredListScreens, TabAndShiftTabNeverReachTheListUnderTheLines) {
    for (const DocumentWindow& w : kWindows) {
        for (const int mode : {1, 2, 0}) {
            SCOPED_TRACE(std::string(w.name) + ", mode " + std::to_string(mode));
            FixtureProgram program(TwoDocumentsEach); // afresh: a window shown again may stay inactive
            const std::vector<std::string> stored = ExactRows("tavo21.DB");
            bool reached = false, listFocused = false;
            Inside(program.backend(), w, [&] {
                TDocumentWindow* form = w.form();
                UserInput::Pick(form->RadioGroup1, mode);
                const std::string shown = form->Label7->Caption();
                const int sequence = form->documentSequence;
                PickTheDay(program.backend(), form);
                auto keys = [&](int count, Qt::KeyboardModifiers modifiers) {
                    for (int i = 0; i < count; ++i) {
                        Press(Qt::Key_Tab, modifiers);
                        listFocused = listFocused || form->FocusedControl() == w.list();
                        if (mode == 0) continue;
                        ASSERT_NE(form->FocusedControl(), w.list());
                        if (mode == 2) { // the number follows the current line
                            ASSERT_EQ(form->Label7->Caption(), w.lines()->FieldByName("M20")->AsString());
                        } else {
                            ASSERT_EQ(form->Label7->Caption(), shown);
                            ASSERT_EQ(form->documentSequence, sequence);
                        }
                    }
                };
                keys(12, Qt::NoModifier);
                PickTheDay(program.backend(), form);
                keys(6, Qt::ShiftModifier);
                reached = true;
            });
            EXPECT_TRUE(reached);
            EXPECT_EQ(listFocused, mode == 0) << "in 汇总显示 the list is shown and takes the keys";
            if (mode != 0) {
                EXPECT_EQ(ExactRows("tavo21.DB"), stored);
            }
        }
    }
}

TEST(CoveredListScreens, ALineAddedAfterTheKeysLandsInTheShownDocument) {
    for (const DocumentWindow& w : kWindows) {
        SCOPED_TRACE(w.name);
        FixtureProgram program(TwoDocumentsEach);
        const std::vector<std::string> stored = ExactRows("tavo21.DB");
        std::string shown;
        Inside(program.backend(), w, [&] {
            TDocumentWindow* form = w.form();
            UserInput::Pick(form->RadioGroup1, 1);
            shown = form->Label7->Caption();
            PickTheDay(program.backend(), form);
            for (int i = 0; i < 4; ++i)
                Press(Qt::Key_Tab, Qt::ShiftModifier);
            QTest::mouseClick(program.backend().WidgetOf(form->SpeedButton1), Qt::LeftButton); // 添加
            QCoreApplication::processEvents();
            QTest::keyClicks(QApplication::focusWidget(), "GG6");
            Press(Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), "3");
            Press(Qt::Key_Tab);
            EXPECT_EQ(form->Label7->Caption(), shown);
        });
        ASSERT_EQ(shown, "HT'1-2");
        std::vector<std::string> after = ExactRows("tavo21.DB");
        ASSERT_EQ(after.size(), stored.size() + 1);
        after.pop_back();
        EXPECT_EQ(after, stored) << "no stored line changed";
        TTable lines;
        lines.SetTableName("tavo21.DB");
        lines.Open();
        lines.Last();
        EXPECT_EQ(lines.FieldByName("M20")->AsString(), shown);
        EXPECT_EQ(lines.FieldByName("M18")->AsInteger(), w.kind);
        EXPECT_EQ(lines.FieldByName("M1")->AsString(), "GG6");
        EXPECT_EQ(lines.FieldByName(w.kind == 1 ? "M16" : "M11")->AsFloat(), 3);
    }
}

} // namespace
