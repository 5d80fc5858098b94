// Windows: showing and hiding, closing, modal showing, nested modal and modeless windows, placement,
// client size, the main window and creation through the application.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/vcl/vcl.h"
#include "support/headless_test.h"

namespace {
// Drives windows through the application and the headless backend, checking showing, hiding,
// closing, modal runs, placement and frame sizes. TestWindow is 400 by 300 and holds an edit, an
// OK button whose ModalResult is mrOk, and a spare button; its OnShow and OnHide append the
// window's Name and the event to its own log. The fixture creates Splash with CreateOwnedForm,
// then Form1 to Form3 with CreateForm, so Form1 is the main window. Each modal test gives
// ShowModal a script through OnModal first, because a modal window without a script fails the
// test.
class TestWindow : public TForm {
public:
    explicit TestWindow(TComponent* owner) : TForm(owner) {
        SetBounds(0, 0, 400, 300);
        Edit1 = new TEdit(this);
        Edit1->SetParent(this);
        OkButton = new TButton(this);
        OkButton->SetParent(this);
        OkButton->ModalResult = mrOk;
        OpenButton = new TButton(this);
        OpenButton->SetParent(this);
        OnShow = [this](TObject*) { log.push_back(Name + ".Show"); };
        OnHide = [this](TObject*) { log.push_back(Name + ".Hide"); };
    }
    TEdit* Edit1;
    TButton* OkButton;
    TButton* OpenButton;
    std::vector<std::string> log;
};

TestWindow* Form1 = nullptr;
TestWindow* Form2 = nullptr;
TestWindow* Form3 = nullptr;
TestWindow* Splash = nullptr;

class Forms : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Application->CreateOwnedForm(Splash); // created first, never the main window
        for (TestWindow** form : {&Form1, &Form2, &Form3})
            Application->CreateForm(*form);
        // The logging lambdas read Name when they fire, so naming the windows after they are
        // created still labels every log entry.
        Form1->Name = "Form1", Form2->Name = "Form2", Form3->Name = "Form3";
    }
};
} // namespace

TEST_F(Forms, OnShowComesOnlyWhenAHiddenWindowIsShown) {
    Form2->Show();
    Form3->Show();
    Form2->Show(); // already shown: only brought forward and activated
    EXPECT_TRUE(Form2->Active());
    Form2->Hide();
    // A second Hide on a window that is already hidden fires no OnHide, so the log holds only one
    // Hide.
    Form2->Hide();
    Form2->Show();
    EXPECT_EQ(Form2->log, (std::vector<std::string>{"Form2.Show", "Form2.Hide", "Form2.Show"}));
    EXPECT_TRUE(Form2->Active());
}

TEST_F(Forms, CloseHidesAfterCloseQueryAndOnCloseAgree) {
    struct Case {
        const char* name;
        bool canClose;
        TCloseAction action;
        bool visibleAfter;
    };
    for (const Case& c :
         {Case{"accepted", true, caHide, false}, Case{"refused by OnCloseQuery", false, caHide, true},
          Case{"caNone from OnClose", true, caNone, true}, Case{"caFree only hides", true, caFree, false},
          Case{"caMinimize", true, caMinimize, true}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from a normal, shown window, so the outcome of the earlier case does
        // not carry over.
        Form2->SetWindowState(wsNormal);
        Form2->Show();
        Form2->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = c.canClose; };
        Form2->OnClose = [&](TObject*, TCloseAction& action) {
            // OnClose always starts with caHide; the case then replaces it with its own action.
            EXPECT_EQ(action, caHide);
            action = c.action;
        };
        UserInput::CloseBox(Form2);
        EXPECT_EQ(Form2->Visible(), c.visibleAfter);
        // Form2 is not the main window, so no close result may end the application.
        EXPECT_FALSE(Application->Terminated());
    }
}

TEST_F(Forms, ClosingTheMainWindowTerminatesTheApplication) {
    // Form1 is the main window because it was the first made by CreateForm; Splash came through
    // CreateOwnedForm.
    EXPECT_EQ(Application->MainForm(), Form1);
    Form1->Show();
    Form1->Close();
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(Forms, WindowWithoutCloseBoxCannotBeClosedByTheUser) {
    // With no border icons there is no close box, so a close by the user throws instead of being
    // ignored.
    Form2->SetBorderIcons(0);
    Form2->Show();
    EXPECT_THROW(UserInput::CloseBox(Form2), EInvalidOperation);
    Form2->SetBorderIcons(biSystemMenu); // changeable at run time
    UserInput::CloseBox(Form2);
    EXPECT_FALSE(Form2->Visible());
}

TEST_F(Forms, ShowModalReturnsTheModalResult) {
    struct Case {
        const char* name;
        std::function<void()> body;
        TModalResult expected;
    };
    std::vector<Case> cases = {
        {"button with a modal result", [] { UserInput::Click(Form2->OkButton); }, mrOk},
        {"modal result set by a handler",
         [] {
             Form2->OpenButton->OnClick = [](TObject*) { Form2->SetModalResult(mrYes); };
             UserInput::Click(Form2->OpenButton);
         },
         mrYes},
        {"Close from code", [] { Form2->Close(); }, mrCancel},
        {"close box", [] { UserInput::CloseBox(Form2); }, mrCancel},
        {"refused once by OnCloseQuery, then accepted",
         [] {
             int asked = 0;
             // The first OK click is refused (1 > 1 is false) and the second is accepted (2 > 1).
             Form2->OnCloseQuery = [&asked](TObject*, bool& canClose) { canClose = ++asked > 1; };
             UserInput::Click(Form2->OkButton);
             EXPECT_TRUE(Form2->Visible());
             // A refused close leaves the modal result at mrNone, so the modal run goes on.
             EXPECT_EQ(Form2->ModalResult(), mrNone);
             UserInput::Click(Form2->OkButton);
         },
         mrOk},
        {"failing once in OnCloseQuery, said, then accepted",
         [this] {
             int asked = 0;
             Form2->OnCloseQuery = [&asked](TObject*, bool&) {
                 // The exception is thrown only on the first call; it is caught, its message is
                 // shown in a box, and the window stays open.
                 if (++asked == 1) throw EConvertError("“x”不是有效的数字！");
             };
             UserInput::CloseBox(Form2);
             EXPECT_TRUE(Form2->Visible());
             EXPECT_EQ(Form2->ModalResult(), mrNone);
             EXPECT_EQ(LastBox().text, "“x”不是有效的数字！");
             UserInput::CloseBox(Form2);
         },
         mrCancel},
    };
    Form1->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Handlers left by an earlier case are cleared so that they cannot refuse or redirect this
        // one.
        Form2->OnCloseQuery = nullptr;
        Form2->OpenButton->OnClick = nullptr;
        // The script is registered before ShowModal, which runs it during the modal run and
        // returns the result it leaves.
        OnModal(Form2, c.body);
        EXPECT_EQ(Form2->ShowModal(), c.expected);
        EXPECT_FALSE(Form2->Visible());
        // Ending the modal run hands activation back to Form1, the window that was active before
        // it.
        EXPECT_TRUE(Form1->Active());
    }
    // Only the first entry is checked, because every case shows and hides Form2 again.
    EXPECT_EQ(Form2->log.front(), "Form2.Show");
}

TEST_F(Forms, ShowModalOfAShownWindowFails) {
    Form2->Show();
    EXPECT_THROW(Form2->ShowModal(), EInvalidOperation);
}

TEST_F(Forms, NestedModalAndModelessWindows) {
    Form1->Show();
    TModalResult inner = mrNone;
    Form2->OpenButton->OnClick = [&](TObject*) {
        inner = Form3->ShowModal();
        Form1->Edit1->SetText("after inner"); // the handler goes on once the inner window ended
    };
    OnModal(Form2, [&] {
        EXPECT_FALSE(UserInput::CanUse(Form1->Edit1)); // the window behind the modal one takes no input
        UserInput::Click(Form2->OpenButton);
        // inner already holds mrOk here, because the click returns only after Form3's scripted
        // modal run has ended.
        EXPECT_EQ(inner, mrOk);
        UserInput::Click(Form2->OkButton);
    });
    // Scripts are registered per window, so Form3's script can be set after Form2's even though it
    // runs inside it.
    OnModal(Form3, [] {
        EXPECT_FALSE(UserInput::CanUse(Form2->Edit1));
        UserInput::Click(Form3->OkButton);
    });
    EXPECT_EQ(Form2->ShowModal(), mrOk);
    EXPECT_EQ(Form1->Edit1->Text(), "after inner");
    // Once both modal runs have ended, Form1 takes input again.
    EXPECT_TRUE(UserInput::CanUse(Form1->Edit1));
}

TEST_F(Forms, ModelessWindowShownFromAModalOneStaysUsable) {
    Form1->Show();
    OnModal(Form2, [] {
        Form3->Show(); // a fee dialog over the modal document window
        UserInput::Type(Form3->Edit1, "12");
        EXPECT_EQ(Form3->Edit1->Text(), "12");
        UserInput::Type(Form2->Edit1, "also usable");
        UserInput::Click(Form2->OkButton);
    });
    EXPECT_EQ(Form2->ShowModal(), mrOk);
    // Ending the modal run leaves the modeless window that was opened from it on screen.
    EXPECT_TRUE(Form3->Visible());
}

TEST_F(Forms, UnscriptedModalWindowFailsTheTest) {
    // With no script, the modal run records a non-fatal failure that names the window, and
    // ShowModal returns mrCancel.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(Form2->ShowModal(), mrCancel), "unexpected modal window Form2");
    OnModal(Form2, [] { Form2->Edit1->SetText("forgot to close"); });
    // The script returned without closing the window, so the run fails the test and then hides the
    // window itself.
    EXPECT_NONFATAL_FAILURE(Form2->ShowModal(), "still open after its script");
    EXPECT_FALSE(Form2->Visible());
}

TEST_F(Forms, ScreenCentringHappensAtTheFirstShowing) {
    backend.SetScreenSize(1024, 768);
    Form2->SetPosition(poScreenCenter);
    Form2->Show();
    // The window is 400 by 300, so it is centred at (1024 − 400) / 2 = 312 and (768 − 300) / 2 =
    // 234.
    EXPECT_EQ(Form2->Left(), 312);
    EXPECT_EQ(Form2->Top(), 234);
    Form2->SetLeft(5);
    Form2->Hide();
    Form2->Show();
    // Centring happens only at the first showing, so the Left set by hand survives hiding and
    // showing again.
    EXPECT_EQ(Form2->Left(), 5);

    Form3->SetWidth(1500); // wider than the screen: pinned to the left edge
    Form3->SetPosition(poDesktopCenter);
    Form3->Show();
    // (1024 − 1500) / 2 would be −238, so the window is put at 0 instead.
    EXPECT_EQ(Form3->Left(), 0);
}

TEST_F(Forms, ClientSizeIsTheWindowLessItsFrame) {
    Form2->SetBorderStyle(bsDialog);
    Form2->SetClientWidth(345);
    Form2->SetClientHeight(16);
    // The bsDialog frame adds 351 − 345 = 6 to the width and 41 − 16 = 25 to the height.
    EXPECT_EQ(Form2->Width(), 351);
    EXPECT_EQ(Form2->Height(), 41);
    Form2->SetHeight(50);
    // 50 − 25 for the frame gives a client height of 25.
    EXPECT_EQ(Form2->ClientHeight(), 25);
    Form2->SetBorderStyle(bsNone);
    // bsNone has no frame, so the client area is the whole height.
    EXPECT_EQ(Form2->ClientHeight(), 50);
}

TEST_F(Forms, MaximisedWindowFillsTheScreenAndGetsItsBoundsBack) {
    backend.SetScreenSize(1024, 768);
    Form2->SetBounds(112, 88, 800, 592);
    Form2->SetWindowState(wsMaximized);
    // While the window is hidden, maximising leaves the bounds as they were; the change is applied
    // at Show.
    EXPECT_EQ(Form2->Width(), 800); // hidden: applied when shown
    Form2->Show();
    // Once shown, the maximised client area covers the whole 1024-wide screen.
    EXPECT_EQ(Form2->ClientWidth(), 1024);
    Form2->SetWindowState(wsNormal);
    // Returning to wsNormal gives back the bounds that were set before maximising.
    EXPECT_EQ(Form2->Left(), 112);
    EXPECT_EQ(Form2->Width(), 800);
}

TEST_F(Forms, StayOnTopCanBeDroppedAndRegained) {
    struct Recorder : HeadlessBackend {
        std::vector<std::string> changes;
        void ComponentChanged(TComponent* c, const char* property) override {
            changes.push_back(c->Name + "." + property);
            // The recorder passes each change on to the base backend, so the window keeps working
            // while changes are counted.
            HeadlessBackend::ComponentChanged(c, property);
        }
    } recorder;
    SetBackend(&recorder);
    Form2->SetFormStyle(fsStayOnTop);
    Form2->SetFormStyle(fsNormal);
    // Setting the style it already has is not reported, so four calls give three changes.
    Form2->SetFormStyle(fsNormal);
    Form2->SetFormStyle(fsStayOnTop);
    // The fixture's backend is put back before the local recorder goes out of scope.
    SetBackend(&backend);
    EXPECT_EQ(recorder.changes,
              (std::vector<std::string>{"Form2.FormStyle", "Form2.FormStyle", "Form2.FormStyle"}));
    EXPECT_EQ(Form2->FormStyle(), fsStayOnTop);
}

namespace {
class EarlyWindow;
class LateWindow;
EarlyWindow* Early = nullptr;
LateWindow* Late = nullptr;

class LateWindow : public TForm {
public:
    explicit LateWindow(TComponent* owner) : TForm(owner) {}
};

class EarlyWindow : public TForm {
public:
    explicit EarlyWindow(TComponent* owner) : TForm(owner) {
        OnCreate = [this](TObject*) {
            // This holds only if CreateForm assigns the Early reference before OnCreate fires.
            sawItself = Early == this;
            sawLater = Late != nullptr;
        };
    }
    bool sawItself = false;
    // Starts true, so the test fails if OnCreate never runs.
    bool sawLater = true;
};

class Failing : public TForm {
public:
    explicit Failing(TComponent* owner) : TForm(owner) {
        OnCreate = [](TObject*) { throw Exception("Table is busy"); };
    }
};
Failing* FailingForm = nullptr;
} // namespace

TEST_F(Forms, CreationOrderDecidesWhatACreationHandlerSees) {
    Application->CreateForm(Early);
    Application->CreateForm(Late);
    EXPECT_TRUE(Early->sawItself);
    EXPECT_FALSE(Early->sawLater);
    EXPECT_EQ(Application->MainForm(), Form1); // the first window created
}

TEST_F(Forms, FailingOnCreateIsReportedAndCreationGoesOn) {
    Application->Title = "岚石";
    Application->CreateForm(FailingForm);
    // The reference is assigned even though OnCreate threw.
    ASSERT_NE(FailingForm, nullptr);
    // The message is shown in an exception box with a full stop added.
    EXPECT_EQ(LastBox().text, "Table is busy.");
    EXPECT_EQ(LastBox().kind, BoxKind::Exception);
}

TEST(FormsLifetime, DestroyingTheApplicationClearsTheWindowReferences) {
    // This test does not use the fixture, so it sets and clears the backend and creates and
    // deletes the application itself.
    HeadlessBackend backend;
    SetBackend(&backend);
    new TApplication;
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    delete Application;
    // Deleting the application nulls the global references that CreateForm filled in.
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Form2, nullptr);
    SetBackend(nullptr);
}
