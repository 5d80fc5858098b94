// Message boxes and their answers, the standard exception box for user actions against propagation from
// code, timers on the virtual clock, and the pause that fires no timer.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/db/db_error.h"
#include "platform/vcl/vcl.h"
#include "support/headless_test.h"

namespace {
// A form with one button and two timers created disabled, at 200 and 300 ms, so each test starts
// them itself.
class Window : public TForm {
public:
    explicit Window(TComponent* owner) : TForm(owner) {
        Button1 = new TButton(this);
        Button1->SetParent(this);
        Timer1 = new TTimer(this);
        Timer1->SetEnabled(false);
        Timer1->SetInterval(200);
        Timer2 = new TTimer(this);
        Timer2->SetEnabled(false);
        Timer2->SetInterval(300);
    }
    TButton* Button1;
    TTimer* Timer1;
    TTimer* Timer2;
};
// Set by Application->CreateForm in SetUp and shown there before each test body runs.
Window* Form1 = nullptr;

class ApplicationTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The title is the caption expected on ShowMessage boxes and on exception boxes below.
        Application->Title = "岚石建筑租赁核算管理系统";
        Application->CreateForm(Form1);
        Form1->Show();
    }
    // The difference is treated as days: times 86,400,000 gives milliseconds, and +0.5 rounds, so
    // 200 ms stored as a fraction of a day comes back as exactly 200.
    int MillisecondsSinceStart() const { return static_cast<int>((Now() - StartTime()) * 86400000.0 + 0.5); }
};
} // namespace

TEST_F(ApplicationTest, MessageBoxesReturnTheScriptedButton) {
    struct Case {
        unsigned flags;
        int answer;
    };
    // Each case scripts its answer before the box opens, then checks that the flags and caption
    // the box received were recorded unchanged.
    for (const Case& c : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL},
                          Case{MB_YESNO | MB_ICONWARNING, IDYES}, Case{MB_YESNO, IDNO},
                          Case{MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL}}) {
        if (c.flags != MB_OK) AnswerNextBox(c.answer); // an OK box needs no answer and takes none
        EXPECT_EQ(Application->MessageBox("是否进行数据库备份？", "提示信息", c.flags), c.answer);
        EXPECT_EQ(LastBox().flags, c.flags);
        EXPECT_EQ(LastBox().caption, "提示信息");
    }
}

// An answer tied to a box's text wins over the queued IDNO, which stays queued and answers the
// next box, whose text differs.
TEST_F(ApplicationTest, AnswersByTextWinOverTheQueue) {
    AnswerNextBox(IDNO);
    AnswerBox("单价将改为器材设置中的默认数值，是否更改？", IDYES);
    EXPECT_EQ(Application->MessageBox("单价将改为器材设置中的默认数值，是否更改？", "提示", MB_YESNO), IDYES);
    EXPECT_EQ(Application->MessageBox("别的问题", "提示", MB_YESNO), IDNO);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"单价将改为器材设置中的默认数值，是否更改？", "别的问题"}));
}

// EXPECT_NONFATAL_FAILURE passes only if the call reports a test failure containing the given
// text; IDOK is not a button of an MB_YESNO box.
TEST_F(ApplicationTest, UnansweredQuestionOrImpossibleAnswerFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(Application->MessageBox("删除吗？", "提示", MB_YESNO), "unanswered message box");
    AnswerNextBox(IDOK);
    EXPECT_NONFATAL_FAILURE(Application->MessageBox("删除吗？", "提示", MB_YESNO), "is not a button");
}

// ShowMessage takes the application title as caption and an OK button; MessageDlg with
// mtConfirmation adds the question icon and returns mrYes for IDYES.
TEST_F(ApplicationTest, PlainMessagesAndMessageDialogs) {
    ShowMessage("文件未找到！");
    EXPECT_EQ(LastBox().caption, "岚石建筑租赁核算管理系统");
    EXPECT_EQ(LastBox().flags, MB_OK);
    EXPECT_EQ(LastBox().kind, BoxKind::ShowMessage);
    AnswerNextBox(IDYES);
    EXPECT_EQ(MessageDlg("继续？", mtConfirmation, mbYesNo), mrYes);
    EXPECT_EQ(LastBox().flags, MB_YESNO | MB_ICONQUESTION);
}

// A handler reached through UserInput::Click has its exception shown in a box with the title as
// caption and MB_OK|MB_ICONSTOP; a full stop is added unless the text already ends with one or
// with its own mark such as "！", and Abort shows no box.
TEST_F(ApplicationTest, ExceptionFromAUserActionGoesToTheExceptionBox) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        std::vector<std::string> boxes;
    };
    std::vector<Case> cases = {
        {"message gets a full stop",
         [] { throw EConvertError("'abc' is not a valid integer value"); },
         {"'abc' is not a valid integer value."}},
        {"Chinese message", [] { throw Exception("数据库错误"); }, {"数据库错误."}},
        {"Chinese sentence with its own mark",
         [] { throw EConvertError("“abc”不是有效的数字！"); },
         {"“abc”不是有效的数字！"}},
        {"message already ending in a full stop",
         [] { throw Exception("Key violation."); },
         {"Key violation."}},
        {"an abort shows nothing", [] { Abort(); }, {}},
        {"a row written while not edited says what to do",
         [] { StateError(WrongState::NotEditing); },
         {"这一行现在不能修改，请先点一下要修改的单元格，再输入。"}},
        {"a read-only data set says so",
         [] { StateError(WrongState::ReadOnly); },
         {"这里的内容只能查看，不能修改。"}},
        {"an empty data set says what to do first",
         [] { StateError(WrongState::Empty); },
         {"这里还没有任何一行，请先添加。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes accumulate across cases, so only those after this count belong to the current
        // case.
        size_t before = Boxes().size();
        // The handler holds c by reference, which stays valid because the click runs inside this
        // iteration.
        Form1->Button1->OnClick = [&](TObject*) { c.raise(); };
        UserInput::Click(Form1->Button1);
        std::vector<std::string> shown;
        for (size_t i = before; i < Boxes().size(); ++i) {
            shown.push_back(Boxes()[i].text);
            EXPECT_EQ(Boxes()[i].kind, BoxKind::Exception);
            EXPECT_EQ(Boxes()[i].caption, Application->Title);
            EXPECT_EQ(Boxes()[i].flags, MB_OK | MB_ICONSTOP);
        }
        EXPECT_EQ(shown, c.boxes);
    }
}

// Calling Click directly, not through UserInput, lets the exception leave the call, and no box is
// shown.
TEST_F(ApplicationTest, ExceptionFromCodePropagates) {
    Form1->Button1->OnClick = [](TObject*) { throw Exception("Printer selected is not valid"); };
    EXPECT_THROW(Form1->Button1->Click(), Exception);
    EXPECT_TRUE(Boxes().empty());
}

// On the virtual clock Timer1 fires at 200, 400 and 600 and Timer2 at 300 and 600; at the shared
// 600 ms Timer1's tick comes first.
TEST_F(ApplicationTest, TimersFireInTimeOrderOnTheVirtualClock) {
    std::vector<std::string> ticks;
    Form1->Timer1->OnTimer = [&](TObject*) {
        ticks.push_back("A@" + std::to_string(MillisecondsSinceStart()));
    };
    Form1->Timer2->OnTimer = [&](TObject*) {
        ticks.push_back("B@" + std::to_string(MillisecondsSinceStart()));
    };
    Form1->Timer1->SetEnabled(true);
    Form1->Timer2->SetEnabled(true);
    Advance(600);
    EXPECT_EQ(ticks, (std::vector<std::string>{"A@200", "B@300", "A@400", "A@600", "B@600"}));
}

// The 150 ms before enabling do not count: the first tick comes 200 ms after enabling, and the
// handler disables the timer at the third tick, so the further 10000 ms add none.
TEST_F(ApplicationTest, EnablingRestartsTheCountAndDisablingStopsIt) {
    int ticks = 0;
    Form1->Timer1->OnTimer = [&](TObject*) {
        if (++ticks == 3) Form1->Timer1->SetEnabled(false);
    };
    Advance(150);
    Form1->Timer1->SetEnabled(true);
    Advance(199);
    EXPECT_EQ(ticks, 0);
    Advance(1);
    EXPECT_EQ(ticks, 1);
    Advance(10000);
    EXPECT_EQ(ticks, 3);
}

// Each throw becomes its own box with a full stop added and the timer keeps running, so 400 ms
// give two ticks and two boxes.
TEST_F(ApplicationTest, ExceptionInATimerIsShownAndTheTimerGoesOn) {
    int ticks = 0;
    Form1->Timer1->OnTimer = [&](TObject*) {
        ++ticks;
        throw Exception("No MCI device open");
    };
    Form1->Timer1->SetEnabled(true);
    Advance(400);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No MCI device open.", "No MCI device open."}));
}

// Sleep paints once, records its 300 ms and moves the clock on 300 ms without firing Timer1,
// although its 200 ms tick is already due.
TEST_F(ApplicationTest, SleepPaintsFirstAndFiresNoTimer) {
    int ticks = 0;
    Form1->Timer1->OnTimer = [&](TObject*) { ++ticks; };
    Form1->Timer1->SetEnabled(true);
    Form1->Button1->OnClick = [&](TObject*) {
        int paintsBefore = backend.Paints();
        Sleep(300); // the please-wait pause
        EXPECT_EQ(backend.Paints(), paintsBefore + 1);
        EXPECT_EQ(ticks, 0);
    };
    UserInput::Click(Form1->Button1);
    EXPECT_EQ(backend.Sleeps(), std::vector<int>{300});
    EXPECT_EQ(MillisecondsSinceStart(), 300);
    // The count restarts from the overdue tick at 300, so the next one comes at 500, after 199+1
    // more milliseconds.
    Advance(0); // the overdue tick comes once, when the loop runs again
    EXPECT_EQ(ticks, 1);
    Advance(199);
    EXPECT_EQ(ticks, 1);
    Advance(1);
    EXPECT_EQ(ticks, 2);
}

// The action given to OnModal runs while the dialog is shown modally; Terminate closes it with
// mrCancel.
TEST_F(ApplicationTest, TerminateEndsAModalShowing) {
    auto* dialog = new TForm(Application);
    dialog->Name = "Dialog";
    OnModal(dialog, [] { Application->Terminate(); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(Application->Terminated());
}
