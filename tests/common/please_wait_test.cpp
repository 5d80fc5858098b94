// The please-wait protocol and the popup's 确定 button.
#include <gtest/gtest.h>

#include "common/please_wait.h"
#include "support/app_fixture.h"

namespace {

class PleaseWaitTest : public AppTest {};

// Button1 sits below the 16-pixel client strip, so it is hidden until the height grows. Label1
// fits inside the strip.
TEST_F(PleaseWaitTest, PopupLooksAsDesigned) {
    EXPECT_EQ(Form29->Caption(), "         请稍等...");
    EXPECT_EQ(Form29->BorderIcons(), 0u) << "no close box";
    EXPECT_EQ(Form29->FormStyle(), fsStayOnTop);
    EXPECT_EQ(Form29->BorderStyle(), bsDialog);
    EXPECT_EQ(Form29->Position(), poDesktopCenter);
    EXPECT_EQ(Form29->ClientWidth(), 345);
    EXPECT_EQ(Form29->ClientHeight(), 16);
    EXPECT_EQ(Form29->Color(), 15381376);
    EXPECT_EQ(Form29->Button1->Caption(), "确定");
    EXPECT_GE(Form29->Button1->Top(), Form29->ClientHeight()) << "below the visible strip";
    EXPECT_LE(Form29->Label1->Top() + Form29->Label1->Height(), Form29->ClientHeight()) << "in the strip";
}

// The work records the popup's state while it runs. By then the popup is shown, Label1 shows the
// message, it has been painted, and exactly one sleep of 300 has happened. Afterwards the popup is
// hidden but keeps the last caption.
TEST_F(PleaseWaitTest, ShowsTheTextWaitsWorksAndHides) {
    int paintsBefore = backend.Paints();
    bool shownDuringWork = false;
    std::string stripDuringWork;
    size_t sleepsBeforeWork = 0;
    PleaseWait("  正在计算，请稍等...", [&] {
        shownDuringWork = Form29->Visible();
        stripDuringWork = Form29->Label1->Visible() ? Form29->Label1->Caption() : "";
        sleepsBeforeWork = backend.Sleeps().size();
    });
    EXPECT_TRUE(shownDuringWork);
    EXPECT_EQ(stripDuringWork, "  正在计算，请稍等...") << "the strip shows the message too";
    ASSERT_EQ(sleepsBeforeWork, 1u);
    EXPECT_EQ(backend.Sleeps()[0], 300);
    EXPECT_GT(backend.Paints(), paintsBefore) << "painted before the wait";
    EXPECT_FALSE(Form29->Visible());
    EXPECT_EQ(Form29->Caption(), "  正在计算，请稍等...") << "the last caption stays";
}

// Work that hides the popup itself and shows a message box still ends with the popup hidden and
// exactly one box shown.
TEST_F(PleaseWaitTest, WorkMayHideThePopupBeforeItsMessage) {
    PleaseWait("  正在备份数据，请稍等...", [&] {
        Form29->Hide();
        ShowMessage("x");
    });
    EXPECT_FALSE(Form29->Visible());
    EXPECT_EQ(Boxes().size(), 1u);
}

// An exception from the work passes out of PleaseWait, and the popup is hidden anyway.
TEST_F(PleaseWaitTest, FailingWorkHidesThePopup) {
    EXPECT_THROW(PleaseWait("  正在统计，请稍等...", [] { throw Exception("boom"); }), Exception);
    EXPECT_FALSE(Form29->Visible());
}

// ShowPleaseWait's second argument is the sleep, so 0 is recorded. Clicking 确定 hides the popup and
// sets its height to 50, and a later PleaseWait leaves that height as it is.
TEST_F(PleaseWaitTest, OkButtonShrinksTo50AndStaysSo) {
    ShowPleaseWait("    正在提交...", 0);
    EXPECT_EQ(backend.Sleeps().back(), 0);
    Form29->SetCaption("发送成功");
    Form29->SetHeight(85);
    Form29->Button1->SetVisible(true);
    UserInput::Click(Form29->Button1);
    EXPECT_FALSE(Form29->Visible());
    EXPECT_EQ(Form29->Height(), 50);

    PleaseWait("  正在汇总，请稍等...", [] {});
    EXPECT_EQ(Form29->Height(), 50);
}

} // namespace
