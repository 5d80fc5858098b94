// Keys: OnKeyDown, OnKeyPress and OnKeyUp in order, swallowing, the window's own keys (Tab, Enter with a
// default button, key preview), and keys injected by a handler, delivered after the current key.
#include <gtest/gtest.h>

#include "platform/vcl/vcl.h"
#include "support/headless_test.h"

namespace {
using Log = std::vector<std::string>;

// Sends keys to a window that holds two edits and a button, and compares what their handlers log.
// KeyName turns a virtual-key code into a log label: Tab, Enter, Down and Home by name, and any
// other code as the character with that code, so letter keys show as capitals. KeyWindow writes
// every key, change and focus event of both edits, and each click of Button1, into one shared log.
// It swallows a key when the key equals swallowDown in OnKeyDown or swallowPress in OnKeyPress.
// The fixture shows Form1 and then clears the log.
std::string KeyName(WORD key) {
    switch (key) {
    case VK_TAB:
        return "Tab";
    case VK_RETURN:
        return "Enter";
    case VK_DOWN:
        return "Down";
    case VK_HOME:
        return "Home";
    default:
        // Codes with no name print as their character, so VK_DELETE (0x2E) appears as '.' in the
        // log.
        return std::string(1, static_cast<char>(key));
    }
}

class KeyWindow : public TForm {
public:
    explicit KeyWindow(TComponent* owner) : TForm(owner) {
        for (TEdit** edit : {&Edit1, &Edit2}) {
            *edit = new TEdit(this);
            (*edit)->SetParent(this);
        }
        Edit1->Name = "Edit1", Edit2->Name = "Edit2";
        Button1 = new TButton(this);
        Button1->SetParent(this);
        Button1->OnClick = [this](TObject*) { log.push_back("Button1.Click"); };
        for (TEdit* edit : {Edit1, Edit2}) {
            edit->OnKeyDown = [this](TObject* s, WORD& key, TShiftState) {
                log.push_back(Name(s) + ".KeyDown " + KeyName(key));
                // OnKeyDown swallows a key by setting it to 0; a swallowDown of 0 never matches a
                // real key.
                if (swallowDown == key) key = 0;
            };
            edit->OnKeyPress = [this](TObject* s, char32_t& key) {
                log.push_back(Name(s) + ".KeyPress " +
                              (key == 13 ? "#13" : std::string(1, static_cast<char>(key))));
                if (swallowPress == key) key = 0;
            };
            edit->OnKeyUp = [this](TObject* s, WORD& key, TShiftState) {
                log.push_back(Name(s) + ".KeyUp " + KeyName(key));
            };
            edit->OnChange = [this](TObject* s) { log.push_back(Name(s) + ".Change"); };
            edit->OnEnter = [this](TObject* s) { log.push_back(Name(s) + ".Enter"); };
            edit->OnExit = [this](TObject* s) { log.push_back(Name(s) + ".Exit"); };
        }
    }
    // Handlers get the sender as TObject*; the cast assumes each sender that logs is a component.
    static std::string Name(TObject* sender) { return static_cast<TComponent*>(sender)->Name; }

    TEdit* Edit1;
    TEdit* Edit2;
    TButton* Button1;
    WORD swallowDown = 0;
    char32_t swallowPress = 0;
    Log log;
};
KeyWindow* Form1 = nullptr;

class Keys : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Application->CreateForm(Form1);
        Form1->Show();
        // Clears whatever Show logged, so each test's expected log starts from its own input.
        Form1->log.clear();
    }
};
} // namespace

TEST_F(Keys, KeyDownPressAndUpInOrder) {
    struct Case {
        const char* name;
        WORD swallowDown;
        char32_t swallowPress;
        Log expected;
        std::string text;
    };
    for (const Case& c : {
             Case{"a letter",
                  0,
                  0,
                  {"Edit1.KeyDown A", "Edit1.KeyPress a", "Edit1.Change", "Edit1.KeyUp A"},
                  "a"},
             Case{"#0 in OnKeyPress swallows the character",
                  0,
                  U'a',
                  {"Edit1.KeyDown A", "Edit1.KeyPress a", "Edit1.KeyUp A"},
                  ""},
             // As on the platform, Key := 0 stops the control's own key-down work, not the character.
             Case{"Key 0 in OnKeyDown",
                  'A',
                  0,
                  {"Edit1.KeyDown A", "Edit1.KeyPress a", "Edit1.Change", "Edit1.KeyUp A"},
                  "a"},
         }) {
        SCOPED_TRACE(c.name);
        Form1->Edit1->SetText("");
        Form1->log.clear();
        Form1->swallowDown = c.swallowDown;
        Form1->swallowPress = c.swallowPress;
        // Pressing A types a lower-case a, as the KeyPress entry shows.
        UserInput::PressKey(Form1->Edit1, 'A');
        EXPECT_EQ(Form1->log, c.expected);
        EXPECT_EQ(Form1->Edit1->Text(), c.text);
    }
}

TEST_F(Keys, TabMovesTheFocusWithoutReachingTheEdit) {
    UserInput::PressKey(Form1->Edit1, VK_TAB);
    // The window takes Tab to move the focus, so the edit gets no KeyDown, KeyPress or KeyUp.
    EXPECT_EQ(Form1->log, (Log{"Edit1.Exit", "Edit2.Enter"}));
    EXPECT_TRUE(Form1->Edit2->Focused());
    Form1->log.clear();
    UserInput::PressKey(Form1->Edit2, VK_TAB, ssShift);
    EXPECT_TRUE(Form1->Edit1->Focused());
}

TEST_F(Keys, EnterPressesTheDefaultButtonOrReachesTheEdit) {
    UserInput::PressKey(Form1->Edit1, VK_RETURN);
    EXPECT_EQ(Form1->log, (Log{"Edit1.KeyDown Enter", "Edit1.KeyPress #13", "Edit1.KeyUp Enter"}));
    Form1->log.clear();
    Form1->Button1->SetDefault(true);
    UserInput::PressKey(Form1->Edit1, VK_RETURN);
    // With a default button, Enter clicks it, and the edit gets none of the three key events.
    EXPECT_EQ(Form1->log, (Log{"Button1.Click"}));
}

TEST_F(Keys, KeyPreviewLetsTheWindowSwallowAKey) {
    Form1->KeyPreview = true;
    Form1->OnKeyDown = [](TObject*, WORD& key, TShiftState shift) {
        if (key == VK_DELETE && (shift & ssCtrl)) key = 0;
    };
    UserInput::PressKey(Form1->Edit1, VK_DELETE, ssCtrl);
    // With KeyPreview the window's OnKeyDown runs first and sets the key to 0, so the edit gets no
    // KeyDown and no character; only its KeyUp arrives.
    EXPECT_EQ(Form1->log, (Log{"Edit1.KeyUp \x2e"}));
}

TEST_F(Keys, InjectedKeysFollowTheCurrentKeyInOrder) {
    Form1->Edit1->OnKeyDown = [](TObject*, WORD& key, TShiftState) {
        if (key == VK_RETURN) {
            InjectKey(VK_DOWN);
            InjectKey(VK_HOME);
        }
    };
    Form1->Edit1->OnKeyUp = [](TObject*, WORD& key, TShiftState) {
        if (key == VK_DOWN) InjectKey(VK_TAB); // queued behind Home
    };
    Form1->Edit2->OnKeyDown = [](TObject*, WORD& key, TShiftState) { key = 0; };
    std::vector<std::string> order;
    auto record = [&](TObject* s, WORD& key, TShiftState) {
        order.push_back(KeyWindow::Name(s) + " " + KeyName(key));
    };
    // Wraps the handler set above so that the order is recorded before it injects keys; the new
    // lambda keeps its own copy of it.
    auto previous = Form1->Edit1->OnKeyDown;
    Form1->Edit1->OnKeyDown = [&, previous](TObject* s, WORD& key, TShiftState shift) {
        record(s, key, shift);
        previous(s, key, shift);
    };
    Form1->Edit2->OnKeyDown = record;
    UserInput::PressKey(Form1->Edit1, VK_RETURN);
    // Down and Home, injected while Enter was handled, come after it; the Tab injected from Down's
    // KeyUp is not recorded, because Tab never reaches an edit.
    EXPECT_EQ(order, (std::vector<std::string>{"Edit1 Enter", "Edit1 Down", "Edit1 Home"}));
    EXPECT_TRUE(Form1->Edit2->Focused()); // the injected Tab came last
}

TEST_F(Keys, InjectedKeyGoesToTheControlFocusedWhenItIsDelivered) {
    Form1->Button1->OnClick = [](TObject*) {
        Form1->Edit2->SetFocus();
        // The injected key is delivered after the click, so it goes to Edit2, which has the focus
        // by then.
        InjectKey(VK_HOME);
    };
    Form1->log.clear();
    UserInput::Click(Form1->Button1);
    EXPECT_EQ(Form1->log, (Log{"Edit1.Exit", "Edit2.Enter", "Edit2.KeyDown Home", "Edit2.KeyUp Home"}));
}

TEST_F(Keys, FocusCannotGoToAHiddenControl) {
    Form1->Edit2->Hide();
    EXPECT_THROW(Form1->Edit2->SetFocus(), EInvalidOperation);
    UserInput::PressKey(Form1->Edit1, VK_TAB); // Tab skips it
    EXPECT_FALSE(Form1->Edit2->Focused());
}

// A control lying wholly under a later or raised windowed sibling is out of the user's reach: Tab and
// Shift+Tab pass it, it cannot be focused or clicked, and it takes the focus again once uncovered.
TEST_F(Keys, FocusCannotGoToAControlUnderAnother) {
    Form1->Edit1->SetBounds(0, 0, 100, 20);
    Form1->Edit2->SetBounds(0, 30, 100, 20);
    auto* cover = new TPanel(Form1);
    cover->SetParent(Form1);
    // The panel covers 0–120 across and 25–55 down, which contains all of Edit2 (0–100, 30–50); it
    // was created later, so it lies above.
    cover->SetBounds(0, 25, 120, 30);
    for (const TShiftState shift : {TShiftState(0), TShiftState(ssShift)}) {
        // Four presses in each direction check that the Tab cycle never lands on Edit2.
        for (int i = 0; i < 4; ++i) {
            UserInput::PressKey(Form1->Edit1, VK_TAB, shift);
            EXPECT_FALSE(Form1->Edit2->Focused());
        }
    }
    EXPECT_THROW(Form1->Edit2->SetFocus(), EInvalidOperation);
    EXPECT_FALSE(UserInput::CanUse(Form1->Edit2));

    // The panel now covers only rows 25–35, which is part of Edit2's 30–50, so Edit2 can be
    // reached again.
    cover->SetBounds(0, 25, 120, 10); // only part of it covered
    UserInput::PressKey(Form1->Edit1, VK_TAB);
    EXPECT_TRUE(Form1->Edit2->Focused());

    cover->SetBounds(0, 25, 120, 30);
    Form1->Edit2->BringToFront(); // now over the panel
    UserInput::PressKey(Form1->Edit2, VK_TAB);
    UserInput::PressKey(Form1->Edit1, VK_TAB);
    EXPECT_TRUE(Form1->Edit2->Focused());
    cover->BringToFront();
    // Bringing the panel back to the front covers Edit2 again.
    EXPECT_FALSE(Form1->Edit2->CanFocus());
    cover->Hide();
    EXPECT_TRUE(Form1->Edit2->CanFocus());
}
