// The date picker through its Qt widget: a click chooses a field, the arrows step it, Left and Right move
// between fields, typed digits replace it, and the core's date follows every step.
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "platform/qt/qt_fixture.h"
#include "platform/qt/value_peers.h"
#include "platform/vcl/layout.h"

namespace {

// Where each field of "yyyy-MM-dd" starts in the text.
enum Field { kYear = 0, kMonth = 5, kDay = 8 };

// Each test gets a shown window holding a plain edit, which takes focus away from the picker, and
// the picker set to 14 December 2026.
class DatePicker : public QtTest {
protected:
    void SetUp() override {
        QtTest::SetUp();
        Application->CreateForm(form);
        form->SetBounds(20, 20, 300, 120);
        other = NewControl<TEdit>(form, form, "Edit1", 10, 10, 100, 21);
        picker = NewControl<TDateTimePicker>(form, form, "DateTimePicker1", 10, 50, 120, 22);
        picker->SetDate(EncodeDate(2026, 12, 14));
        // Every OnChange stores the core's date as an ISO string, so a test sees both how many
        // changes happened and what each one set.
        picker->OnChange = [this](TObject*) { seen.push_back(DateToIso(picker->Date())); };
        form->Show();
        Pump();
        edit = WidgetOf<QDateTimeEdit>(picker);
        // Clicks go to the picker's inner line edit, since the x scan in ClickField needs its
        // cursor positions.
        text = edit->findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
    }

    // A click on the text, on the second character of the field.
    void ClickField(Field field) {
        int x = 0;
        while (x < text->width() && text->cursorPositionAt(QPoint(x, text->height() / 2)) <= field) ++x;
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
    }

    TForm* form = nullptr;
    TEdit* other = nullptr;
    TDateTimePicker* picker = nullptr;
    QDateTimeEdit* edit = nullptr;
    QLineEdit* text = nullptr;
    std::vector<std::string> seen; // the core's date at each OnChange
};

TEST_F(DatePicker, TheChosenFieldStepsAndTakesDigits) {
    struct Case {
        const char* name;
        Field clicked;
        std::vector<Qt::Key> keys;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"day, Up twice", kDay, {Qt::Key_Up, Qt::Key_Up}, {"2026-12-15", "2026-12-16"}},
        {"month, Down", kMonth, {Qt::Key_Down}, {"2026-11-14"}},
        {"year, Up", kYear, {Qt::Key_Up}, {"2027-12-14"}},
        {"digits in the day", kDay, {Qt::Key_2, Qt::Key_0}, {"2026-12-20"}},
        {"digits in the month", kMonth, {Qt::Key_0, Qt::Key_3}, {"2026-03-14"}},
        {"Left from the day to the month", kDay, {Qt::Key_Left, Qt::Key_Down}, {"2026-11-14"}},
        {"Right three times from the year", kYear, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up},
         {"2026-12-15"}},
        {"Right, Down, Right, Up", kYear, {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up},
         {"2026-11-14", "2026-11-15"}},
    };
    // Each case starts again from the same date with the focus on the other edit, so the click on
    // the field both focuses the picker and picks the field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picker->SetDate(EncodeDate(2026, 12, 14));
        other->SetFocus();
        seen.clear();
        ClickField(c.clicked);
        ASSERT_EQ(form->FocusedControl(), picker);
        for (Qt::Key key : c.keys) {
            QTest::keyClick(edit, key);
            EXPECT_EQ(QtDate(picker->Date()), edit->date()) << "the core follows each step";
        }
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(edit->displayFormat(), "yyyy-MM-dd");
    }
}

TEST_F(DatePicker, ADateSetByTheProgramShowsWithoutAChange) {
    ClickField(kDay);
    // A date set by the program changes the widget but must not add to seen; the field chosen by
    // the earlier click stays chosen.
    picker->SetDate(EncodeDate(2025, 2, 10));
    EXPECT_EQ(edit->date(), QDate(2025, 2, 10));
    EXPECT_EQ(text->text(), "2025-02-10");
    EXPECT_TRUE(seen.empty());
    // Up still steps the day, from 10 to 11, and this is the only change recorded.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(seen, std::vector<std::string>{"2025-02-11"}) << "still on the day";
}

} // namespace
