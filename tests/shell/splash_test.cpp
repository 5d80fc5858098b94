// The splash: placement at the centre and the progress timer on the virtual clock.
#include <gtest/gtest.h>

#include "shell/login_window.h"
#include "shell/splash_window.h"
#include "support/app_fixture.h"

namespace {

class SplashTest : public AppTest {};

// With the 1024 by 768 screen these figures assume, the 486 by 288 splash sits at (269, 240), and
// the bar Image2 starts 0 wide at the left edge it shares with Image3.
TEST_F(SplashTest, PlacedAtTheCentreWithTheBarInItsFrame) {
    EXPECT_EQ(Form34->Left(), (1024 - 486) / 2);
    EXPECT_EQ(Form34->Top(), (768 - 288) / 2);
    EXPECT_EQ(Form34->Width(), 486);
    EXPECT_EQ(Form34->Height(), 288);
    EXPECT_EQ(Form34->FormStyle(), fsStayOnTop);
    EXPECT_EQ(Form34->BorderStyle(), bsNone);
    EXPECT_EQ(Form34->Image2->Left(), 273);
    EXPECT_EQ(Form34->Image2->Top(), 102);
    EXPECT_EQ(Form34->Image3->Left(), 273);
    EXPECT_EQ(Form34->Image2->Width(), 0);
    EXPECT_TRUE(Form34->Timer1->Enabled());
}

// FormShow places the splash again on the changed screen without clamping: (400 − 486) / 2 = −43
// and (200 − 288) / 2 = −44.
TEST_F(SplashTest, SmallScreenGivesNegativePlace) {
    backend.SetScreenSize(400, 200);
    Form34->FormShow(Form34);
    EXPECT_EQ(Form34->Left(), -43);
    EXPECT_EQ(Form34->Top(), -44);
}

TEST_F(SplashTest, BarGrowsThenHandsOverToTheLoginWindowCentredAtFullWidth) {
    // The login window is shown by its creation, still 0 wide, before the first tick.
    ASSERT_TRUE(Form51->Visible());
    ASSERT_EQ(Form34->loginShown, 1);
    ASSERT_EQ(Form51->Width(), 0);
    // Every 200 ms tick widens the bar by 20, so tick 7 leaves it at 140 while the splash stays
    // shown and the login window stays 0 wide.
    for (int tick = 1; tick <= 7; ++tick) {
        Advance(200);
        EXPECT_EQ(Form34->Image2->Width(), 20 * tick);
        EXPECT_TRUE(Form34->Visible()) << "tick " << tick;
        EXPECT_EQ(Form51->Width(), 0) << "tick " << tick;
    }
    Advance(200); // the eighth tick hands over
    EXPECT_FALSE(Form34->Visible());
    EXPECT_FALSE(Form34->Timer1->Enabled());
    // At handover the login window takes its design width 355 and is centred, so its left edge is
    // (1024 − 355) / 2 = 334.
    EXPECT_EQ(Form51->Width(), Form51->designWidth);
    EXPECT_EQ(Form51->designWidth, 355);
    EXPECT_EQ(Form51->Left(), (1024 - 355) / 2);
    EXPECT_EQ(Form51->Top(), (768 - Form51->Height()) / 2);
    EXPECT_TRUE(Form51->Visible());
}

// With loginShown at 0 the bar stops at 140 however many ticks pass, and the timer keeps running,
// so the handover waits.
TEST_F(SplashTest, FullBarWaitsAsLongAsTheLoginIsNotShown) {
    Form34->loginShown = 0;
    Advance(200 * 20);
    EXPECT_EQ(Form34->Image2->Width(), 140);
    EXPECT_TRUE(Form34->Visible());
    EXPECT_TRUE(Form34->Timer1->Enabled());

    Form34->loginShown = 1;
    // 199 ms is short of a tick; the last 1 ms completes it, and that tick hands over now that
    // loginShown is 1.
    Advance(199);
    EXPECT_TRUE(Form34->Visible());
    Advance(1);
    EXPECT_FALSE(Form34->Visible());
}

} // namespace
