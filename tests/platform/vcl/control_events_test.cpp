// Setting a control's state in code runs the handlers the user's action runs, and only on a real
// change; a combo box's ItemIndex in code runs nothing. Each case starts on a fresh, shown window.
#include <gtest/gtest.h>

#include "platform/vcl/vcl.h"
#include "support/headless_test.h"

namespace {
// Each handler appends "Name.Event" to log, so a case can compare the exact order of handlers its
// action ran.
class EventWindow : public TForm {
public:
    explicit EventWindow(TComponent* owner) : TForm(owner) {
        Edit1 = Add<TEdit>("Edit1");
        Edit2 = Add<TEdit>("Edit2");
        CheckBox1 = Add<TCheckBox>("CheckBox1");
        Button1 = Add<TButton>("Button1");
        Panel1 = Add<TPanel>("Panel1");
        RadioButton1 = Add<TRadioButton>("RadioButton1", Panel1);
        RadioButton2 = Add<TRadioButton>("RadioButton2", Panel1);
        RadioGroup1 = Add<TRadioGroup>("RadioGroup1");
        // Three items give indexes 0 to 2; setting index 9 below is clamped to 2.
        RadioGroup1->Items().Assign({"日", "月", "年"});
        ComboBox1 = Add<TComboBox>("ComboBox1");
        // Index 1 is the text "2" and the text "3" is index 2, as the combo box cases check.
        ComboBox1->Items().Assign({"1", "2", "3"});
        UpDown1 = Add<TUpDown>("UpDown1");
        UpDown1->SetMax(3000);
        // The up-down writes its position into Edit2 with a thousands separator ("2,024") and
        // clamps positions above 3000.
        UpDown1->SetAssociate(Edit2);
        MonthCalendar1 = Add<TMonthCalendar>("MonthCalendar1");
        // Starting on 31 January 2024 makes paging one month clamp the day to 29 February, 2024
        // being a leap year.
        MonthCalendar1->SetDate(EncodeDate(2024, 1, 31));
        ScrollBar1 = Add<TScrollBar>("ScrollBar1");

        // Entries are built from Name at wiring time, which is why Add sets Name before these
        // lines run.
        for (auto* edit : {Edit1, Edit2})
            edit->OnChange = Log(edit->Name + ".Change");
        Edit1->OnEnter = Log("Edit1.Enter");
        Edit1->OnExit = Log("Edit1.Exit");
        for (TControl* c : std::initializer_list<TControl*>{CheckBox1, Button1, RadioButton1, RadioButton2,
                                                            RadioGroup1, MonthCalendar1})
            c->OnClick = Log(c->Name + ".Click");
        ComboBox1->OnChange = Log("ComboBox1.Change");
        ComboBox1->OnEnter = Log("ComboBox1.Enter");
        // The up-down's click and the scroll bar's scroll handlers take extra arguments, so they
        // cannot use the plain Log helper.
        UpDown1->OnClick = [this](TObject*, TUDBtnType) { log.push_back("UpDown1.Click"); };
        ScrollBar1->OnChange = Log("ScrollBar1.Change");
        ScrollBar1->OnScroll = [this](TObject*, TScrollCode, int&) { log.push_back("ScrollBar1.Scroll"); };
    }

    TEdit* Edit1;
    TEdit* Edit2;
    TCheckBox* CheckBox1;
    TButton* Button1;
    TPanel* Panel1;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioGroup* RadioGroup1;
    TComboBox* ComboBox1;
    TUpDown* UpDown1;
    TMonthCalendar* MonthCalendar1;
    TScrollBar* ScrollBar1;
    std::vector<std::string> log;

private:
    // Each control is owned by the window and named; the radio buttons are placed on Panel1, so
    // hiding Panel1 puts them out of reach too.
    template <class T> T* Add(const std::string& name, TWinControl* parent = nullptr) {
        T* control = new T(this);
        control->Name = name;
        control->SetParent(parent ? parent : this);
        return control;
    }
    // The entry is captured by value because the handler outlives the argument passed in.
    TNotifyEvent Log(const std::string& entry) {
        return [this, entry](TObject*) { log.push_back(entry); };
    }
};

// CreateForm assigns a new window here for each case that Run starts.
EventWindow* Window = nullptr;

using Log = std::vector<std::string>;

// act performs the change, expected must equal the whole log, and check, when given, makes extra
// assertions afterwards.
struct Case {
    const char* name;
    std::function<void(EventWindow*)> act;
    Log expected;
    std::function<void(EventWindow*)> check = {};
};

class ControlEvents : public HeadlessTest {
protected:
    // The log is cleared after Show, so only the handlers caused by act are compared; each case
    // gets its own window and hides it at the end.
    void Run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Application->CreateForm(Window);
            Window->Show();
            Window->log.clear();
            c.act(Window);
            EXPECT_EQ(Window->log, c.expected);
            if (c.check) c.check(Window);
            Window->Hide();
        }
    }
};
} // namespace

TEST_F(ControlEvents, CodeSideChanges) {
    // Code changes run handlers only on a real change; a combo box's index or text set in code
    // runs nothing yet keeps the two in step, an up-down past its maximum still rewrites Edit2
    // once, and a calendar date set in code runs no Click.
    Run({
        {"edit text changes", [](auto* w) { w->Edit1->SetText("a"); }, {"Edit1.Change"}},
        {"edit text set to the same", [](auto* w) { w->Edit1->SetText(""); }, {}},
        {"check box ticked", [](auto* w) { w->CheckBox1->SetChecked(true); }, {"CheckBox1.Click"}},
        {"check box ticked then cleared",
         [](auto* w) {
             // Both calls are real changes, so Click runs twice.
             w->CheckBox1->SetChecked(true);
             w->CheckBox1->SetChecked(false);
         },
         {"CheckBox1.Click", "CheckBox1.Click"}},
        {"check box cleared when clear", [](auto* w) { w->CheckBox1->SetChecked(false); }, {}},
        {"radio button checked twice",
         [](auto* w) {
             // The second call finds the button already checked and runs nothing.
             w->RadioButton1->SetChecked(true);
             w->RadioButton1->SetChecked(true);
         },
         {"RadioButton1.Click"}},
        {"radio buttons switch",
         [](auto* w) {
             // Checking RadioButton2 unchecks RadioButton1 in the same panel, and that unchecking
             // runs no Click.
             w->RadioButton1->SetChecked(true);
             w->RadioButton2->SetChecked(true);
         },
         {"RadioButton1.Click", "RadioButton2.Click"},
         [](auto* w) { EXPECT_FALSE(w->RadioButton1->Checked()); }},
        {"radio button unchecked runs nothing and leaves both unchecked",
         [](auto* w) {
             // Unchecking in code runs no handler and does not check the other button.
             w->RadioButton1->SetChecked(true);
             w->RadioButton1->SetChecked(false);
         },
         {"RadioButton1.Click"},
         [](auto* w) { EXPECT_FALSE(w->RadioButton1->Checked() || w->RadioButton2->Checked()); }},
        {"radio group index", [](auto* w) { w->RadioGroup1->SetItemIndex(1); }, {"RadioGroup1.Click"}},
        {"radio group same index",
         [](auto* w) {
             // Only the first call changes the index, so one Click is logged.
             w->RadioGroup1->SetItemIndex(1);
             w->RadioGroup1->SetItemIndex(1);
         },
         {"RadioGroup1.Click"}},
        {"radio group back to -1",
         [](auto* w) {
             // The Click comes from index 2; going back to -1 clears the selection and runs
             // nothing.
             w->RadioGroup1->SetItemIndex(2);
             w->RadioGroup1->SetItemIndex(-1);
         },
         {"RadioGroup1.Click"},
         [](auto* w) { EXPECT_EQ(w->RadioGroup1->ItemIndex(), -1); }},
        {"radio group index past the end selects the last",
         [](auto* w) { w->RadioGroup1->SetItemIndex(9); },
         {"RadioGroup1.Click"},
         [](auto* w) { EXPECT_EQ(w->RadioGroup1->ItemIndex(), 2); }},
        {"combo box index in code",
         [](auto* w) { w->ComboBox1->SetItemIndex(1); },
         {},
         [](auto* w) { EXPECT_EQ(w->ComboBox1->Text(), "2"); }},
        {"combo box text in code",
         [](auto* w) { w->ComboBox1->SetText("3"); },
         {},
         [](auto* w) { EXPECT_EQ(w->ComboBox1->ItemIndex(), 2); }},
        {"up-down position rewrites its edit",
         [](auto* w) { w->UpDown1->SetPosition(2024); },
         {"Edit2.Change"},
         [](auto* w) { EXPECT_EQ(w->Edit2->Text(), "2,024"); }},
        {"up-down same position", [](auto* w) { w->UpDown1->SetPosition(0); }, {}},
        {"up-down past its maximum",
         [](auto* w) { w->UpDown1->SetPosition(5000); },
         {"Edit2.Change"},
         [](auto* w) { EXPECT_EQ(w->UpDown1->Position(), 3000); }},
        {"calendar date in code", [](auto* w) { w->MonthCalendar1->SetDate(EncodeDate(2024, 2, 1)); }, {}},
        {"scroll bar position", [](auto* w) { w->ScrollBar1->SetPosition(10); }, {"ScrollBar1.Change"}},
    });
}

TEST_F(ControlEvents, UserActions) {
    // The expected logs show Edit1 holding the focus when each case starts, so the first action
    // elsewhere logs Edit1.Exit before anything else.
    Run({
        {"typing into the focused edit", [](auto* w) { UserInput::Type(w->Edit1, "abc"); }, {"Edit1.Change"}},
        {"typing the same text", [](auto* w) { UserInput::Type(w->Edit1, ""); }, {}},
        {"typing into a read-only edit",
         [](auto* w) {
             // A read-only edit refuses typing, so its text stays empty and no Change runs.
             w->Edit1->SetReadOnly(true);
             UserInput::Type(w->Edit1, "x");
         },
         {},
         [](auto* w) { EXPECT_EQ(w->Edit1->Text(), ""); }},
        {"a text over MaxLength (GBK bytes) is refused whole, typed or keyed",
         [](auto* w) {
             // MaxLength counts GBK bytes: "一二三四" is 8 and is refused whole, "一二三" is 6 and is
             // taken, and one more 'x' would make 7, so only one Change is logged.
             w->Edit1->SetMaxLength(6);
             UserInput::Type(w->Edit1, "一二三四");
             UserInput::Type(w->Edit1, "一二三");
             UserInput::TypeChar(w->Edit1, U'x');
         },
         {"Edit1.Change"},
         [](auto* w) { EXPECT_EQ(w->Edit1->Text(), "一二三"); }},
        {"clicking an edit that is no tab stop focuses it",
         [](auto* w) {
             // A click focuses the edit even when it is no tab stop; Edit2 has no Enter handler,
             // so only Edit1's Exit appears.
             w->Edit2->TabStop = false;
             UserInput::Click(w->Edit2);
         },
         {"Edit1.Exit"},
         [](auto* w) { EXPECT_TRUE(w->Edit2->Focused()); }},
        {"clicking a button that is no tab stop focuses it before its click",
         [](auto* w) {
             // The focus moves before the click handler runs, which fixes the order Exit then
             // Click.
             w->Button1->TabStop = false;
             UserInput::Click(w->Button1);
         },
         {"Edit1.Exit", "Button1.Click"},
         [](auto* w) { EXPECT_TRUE(w->Button1->Focused()); }},
        {"clicking a check box leaves the edit first",
         [](auto* w) { UserInput::Click(w->CheckBox1); },
         {"Edit1.Exit", "CheckBox1.Click"},
         [](auto* w) { EXPECT_TRUE(w->CheckBox1->Checked()); }},
        {"clicking a checked radio button again",
         [](auto* w) {
             // The second click on an already checked radio button is no change and runs no Click.
             UserInput::Click(w->RadioButton1);
             UserInput::Click(w->RadioButton1);
         },
         {"Edit1.Exit", "RadioButton1.Click"}},
        {"picking a radio group item twice",
         [](auto* w) {
             // Picking the item already selected runs no second Click.
             UserInput::Pick(w->RadioGroup1, 1);
             UserInput::Pick(w->RadioGroup1, 1);
         },
         {"Edit1.Exit", "RadioGroup1.Click"}},
        {"picking a combo box item, then the same again",
         [](auto* w) {
             // Unlike the radio group, picking the same combo item again runs Change a second
             // time; the focus enters the combo box first.
             UserInput::Pick(w->ComboBox1, 1);
             UserInput::Pick(w->ComboBox1, 1);
         },
         {"Edit1.Exit", "ComboBox1.Enter", "ComboBox1.Change", "ComboBox1.Change"},
         [](auto* w) { EXPECT_EQ(w->ComboBox1->Text(), "2"); }},
        {"typing into a combo box",
         [](auto* w) { UserInput::Type(w->ComboBox1, "12"); },
         {"Edit1.Exit", "ComboBox1.Enter", "ComboBox1.Change"},
         [](auto* w) { EXPECT_EQ(w->ComboBox1->ItemIndex(), -1); }},
        {"up-down step reads the typed number first",
         [](auto* w) {
             // The log is cleared after typing, so the focus move and the typing's own Change drop
             // out; the step then reads 2023 from the edit, steps to 2024 and rewrites it as
             // "2,024".
             UserInput::Type(w->Edit2, "2023");
             w->log.clear();
             UserInput::Step(w->UpDown1, btNext);
         },
         {"Edit2.Change", "UpDown1.Click"},
         [](auto* w) { EXPECT_EQ(w->Edit2->Text(), "2,024"); }},
        {"calendar arrow pages a month and clamps the day",
         [](auto* w) { UserInput::PageMonth(w->MonthCalendar1, 1); },
         {"Edit1.Exit", "MonthCalendar1.Click"},
         [](auto* w) { EXPECT_EQ(w->MonthCalendar1->Date(), EncodeDate(2024, 2, 29)); }},
        {"scrolling a line",
         [](auto* w) { UserInput::Scroll(w->ScrollBar1, scLineDown, 0); },
         {"ScrollBar1.Scroll", "ScrollBar1.Change"},
         [](auto* w) { EXPECT_EQ(w->ScrollBar1->Position(), 1); }},
    });
}

// A disabled control, or one inside a hidden parent, cannot be used, and a simulated click on it
// throws EInvalidOperation.
TEST_F(ControlEvents, HiddenOrDisabledControlsAreOutOfTheUsersReach) {
    Application->CreateForm(Window);
    Window->Show();
    Window->CheckBox1->SetEnabled(false);
    Window->Panel1->Hide();
    EXPECT_FALSE(UserInput::CanUse(Window->CheckBox1));
    EXPECT_FALSE(UserInput::CanUse(Window->RadioButton1)); // its panel is hidden
    EXPECT_TRUE(UserInput::CanUse(Window->Edit1));
    EXPECT_THROW(UserInput::Click(Window->CheckBox1), EInvalidOperation);
    // Once the window is hidden even an enabled, visible edit on it is out of reach.
    Window->Hide();
    EXPECT_FALSE(UserInput::CanUse(Window->Edit1));
}
