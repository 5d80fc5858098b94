// The help command, the tutorial videos, the video window and the About box, driven as a user drives them.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/please_wait.h"
#include "platform/sys/files.h"
#include "shell/about_box.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/product_info.h"
#include "shell/video_window.h"
#include "support/app_fixture.h"

namespace {

// Each test makes its temporary folder the program folder, so the help pages, the archiver path
// and the tutorial videos are all looked up there.
class HelpWindowTest : public AppTest {
protected:
    void PrepareFolder() override { SetProgramFolder(Folder().string()); }

    // Keeps only the kind of each recorded media event, in order, so a test can compare a sequence
    // such as Open then Play.
    std::vector<MediaCommand> Commands() const {
        std::vector<MediaCommand> commands;
        for (const auto& event : backend.MediaEvents())
            commands.push_back(event.command);
        return commands;
    }

    // The first tutorial playing in the video window, one minute long.
    void PlayTutorial1() {
        WriteFile("演示教程1.avi", "video");
        // The 60000 ms the backend reports for this file is what later replaces the scroll bar's
        // maximum.
        backend.SetMediaLength("演示教程1.avi", 60000);
        // The help window opens first because the tutorial buttons live on it.
        UserInput::Click(Form2->SpeedButton11);
        UserInput::Click(Form9->Button6);
    }
};

TEST_F(HelpWindowTest, HelpShowsThePagesAndUnpacksWhileTheVideoIsMissing) {
    std::filesystem::create_directory(Folder() / "elsewhere");
    // Starting from another current folder shows that the help command itself switches to the
    // program folder.
    SetCurrentDir((Folder() / "elsewhere").string());
    UserInput::Click(Form2->SpeedButton11);

    EXPECT_EQ(std::filesystem::path(GetCurrentDir()), Folder()) << "the program folder becomes current";
    ASSERT_EQ(backend.Navigations().size(), 1u);
    EXPECT_EQ(backend.Navigations()[0], Folder().string() + "/help/index.html");
    EXPECT_TRUE(Form9->Visible());
    EXPECT_TRUE(backend.ModalsShown().empty());
    // With no tutorial video on disk, the help command also starts the archiver once, hidden, to
    // unpack the tutorial archive.
    ASSERT_EQ(processes.programs.size(), 1u);
    EXPECT_EQ(processes.programs[0].path, Folder().string() + "/com/compr");
    EXPECT_EQ(processes.programs[0].args, (std::vector<std::string>{"e", "演示教程.zip"}));
    EXPECT_FALSE(processes.programs[0].shown);
    EXPECT_EQ(Form29->Caption(), "  正在解压教程，请稍等...");
    EXPECT_FALSE(Form29->Visible());
    // The wait window gets its caption but is never shown; the command sleeps one 300 ms step, and
    // a missing archive raises no box.
    EXPECT_EQ(backend.Sleeps(), (std::vector<int>{300}));
    EXPECT_TRUE(Boxes().empty()) << "a missing archive is not reported";

    // Once the archiver has unpacked, the menu command only shows the pages.
    WriteFile("演示教程1.avi", "video");
    // Now that a video exists, navigation count rises to 2 while the archiver count stays at 1.
    UserInput::Pick(Form2->N9);
    EXPECT_EQ(backend.Navigations().size(), 2u);
    EXPECT_EQ(processes.programs.size(), 1u);
}

TEST_F(HelpWindowTest, TutorialButtonsPlayAPresentVideoOnly) {
    UserInput::Click(Form2->SpeedButton11);
    // With neither video present, each button reports through ShowMessage and no media command is
    // sent.
    for (TButton* button : {Form9->Button6, Form9->Button7}) {
        UserInput::Click(button);
        EXPECT_EQ(LastBox().text, "文件未找到！");
        EXPECT_EQ(LastBox().kind, BoxKind::ShowMessage);
    }
    EXPECT_TRUE(backend.MediaEvents().empty());
    EXPECT_FALSE(Form45->Visible());

    WriteFile("演示教程2.avi", "video");
    UserInput::Click(Form9->Button7);
    EXPECT_TRUE(Form45->Visible());
    EXPECT_EQ(Form45->MediaPlayer1->FileName(), "演示教程2.avi");
    EXPECT_EQ(Commands(), (std::vector<MediaCommand>{MediaCommand::Open, MediaCommand::Play}));
    EXPECT_EQ(Form45->MediaPlayer1->Mode(), mpPlaying);
}

TEST_F(HelpWindowTest, VideoWindowAtCreation) {
    EXPECT_EQ(Form45->Caption(), "演示");
    EXPECT_EQ(Form45->BorderStyle(), bsNone);
    EXPECT_EQ(Form45->Color(), clSkyBlue);
    EXPECT_EQ(Form45->ClientWidth(), 792);
    EXPECT_EQ(Form45->ClientHeight(), 620);
    TMediaPlayer* player = Form45->MediaPlayer1;
    const TButtonSet playPause = MPButton(TMPBtnType::btPlay) | MPButton(TMPBtnType::btPause);
    EXPECT_EQ(player->VisibleButtons(), playPause);
    EXPECT_EQ(player->EnabledButtons(), playPause);
    EXPECT_FALSE(player->AutoEnable);
    EXPECT_EQ(player->Display(), Form45->Panel1);
    // 7090 is the maximum only until a medium reports its length.
    EXPECT_EQ(Form45->ScrollBar1->Max(), 7090);
    EXPECT_EQ(Form45->ScrollBar1->Width(), 566);
    EXPECT_EQ(Form45->ScrollBar1->PageSize(), 0);
    EXPECT_TRUE(Form45->Timer1->Enabled());
    EXPECT_EQ(Form45->Timer1->Interval(), 1000);

    // The timer runs with no medium open and leaves the bar at the start.
    Advance(3000);
    // No medium is open, so three timer ticks leave the bar at 0 and raise no box.
    EXPECT_EQ(Form45->ScrollBar1->Position(), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(HelpWindowTest, TheBarFollowsAndMovesTheVideo) {
    PlayTutorial1();
    TScrollBar* bar = Form45->ScrollBar1;
    Advance(2000);
    // The bar follows the playing position in milliseconds: 2000 ms of clock gives 2000; tracking
    // to 5000 then one more second gives 6000.
    EXPECT_EQ(bar->Position(), 2000);

    UserInput::Scroll(bar, scTrack, 5000);
    EXPECT_EQ(Form45->MediaPlayer1->Mode(), mpPlaying) << "a playing video goes on from there";
    Advance(1000);
    EXPECT_EQ(bar->Position(), 6000);

    // A click on the display panel toggles pause; while paused, 2000 ms of ticks leave the bar at
    // 6000.
    UserInput::Click(Form45->Panel1);
    EXPECT_EQ(Form45->MediaPlayer1->Mode(), mpPaused);
    Advance(2000);
    EXPECT_EQ(bar->Position(), 6000);
    UserInput::Click(Form45->Panel1);
    EXPECT_EQ(Form45->MediaPlayer1->Mode(), mpPlaying);

    // Until the medium reports its length the bar ends at 7090.
    Advance(3000);
    // 6000 + 3000 would be 9000, but the bar stops at its maximum of 7090; once the clock passes
    // the 60000 ms length the maximum becomes 60000 and the position rests there.
    EXPECT_EQ(bar->Position(), 7090);
    Advance(60000);
    EXPECT_EQ(bar->Max(), 60000);
    EXPECT_EQ(bar->Position(), 60000);
}

TEST_F(HelpWindowTest, PlayerButtonsAndClose) {
    PlayTutorial1();
    TMediaPlayer* player = Form45->MediaPlayer1;
    UserInput::ClickMediaButton(player, TMPBtnType::btPause);
    EXPECT_EQ(player->Mode(), mpPaused);
    UserInput::ClickMediaButton(player, TMPBtnType::btPlay);
    EXPECT_EQ(player->Mode(), mpPlaying);
    UserInput::ClickMediaButton(player, TMPBtnType::btStop);
    // Stop is not among the visible buttons, so the click leaves the video playing.
    EXPECT_EQ(player->Mode(), mpPlaying) << "a hidden button does nothing";

    // 关闭 hides the window and sends Stop, but does not close the medium.
    UserInput::Click(Form45->Button1);
    EXPECT_FALSE(Form45->Visible());
    EXPECT_EQ(Commands().back(), MediaCommand::Stop);
    EXPECT_TRUE(player->IsOpen()) << "the medium stays open after 关闭";
}

// With no medium open, tracking the bar and clicking the panel each raise a media error, one
// exception box apiece, two in all.
TEST_F(HelpWindowTest, MediaErrorsGoToTheExceptionBox) {
    Form45->Show();
    UserInput::Scroll(Form45->ScrollBar1, scTrack, 100);
    EXPECT_EQ(LastBox().kind, BoxKind::Exception);
    UserInput::Click(Form45->Panel1);
    EXPECT_EQ(Boxes().size(), 2u);
}

// The About box opens without a modal loop, both from the menu and from the help window; clicking
// Label3 hands its caption to the shell as a document to open.
TEST_F(HelpWindowTest, AboutBoxFromTheHelpWindowAndTheMenu) {
    UserInput::Pick(Form2->N10);
    EXPECT_TRUE(Form8->Visible());
    EXPECT_TRUE(backend.ModalsShown().empty());
    EXPECT_NE(Form8->Label1->Caption().find("岚石建筑租赁核算管理系统"), std::string::npos);
    EXPECT_NE(Form8->Label1->Caption().find(kProductVersion), std::string::npos);
    EXPECT_EQ(Form8->Label3->Caption(), kMakerAddress);
    EXPECT_EQ(Form8->Label3->Cursor(), crHandPoint);

    UserInput::Click(Form8->Label3);
    EXPECT_EQ(processes.documents, (std::vector<std::string>{kMakerAddress}));
    UserInput::Click(Form8->Button1);
    EXPECT_FALSE(Form8->Visible());

    UserInput::Click(Form2->SpeedButton11);
    UserInput::Click(Form9->Button3);
    EXPECT_TRUE(Form8->Visible());
    UserInput::Click(Form9->Button1);
    EXPECT_FALSE(Form9->Visible());
}

} // namespace
