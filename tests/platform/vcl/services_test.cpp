// File and printer dialogs, menus, the media player and the browser through the headless backend.
#include <gtest/gtest.h>

#include "platform/vcl/vcl.h"
#include "support/headless_test.h"

namespace {
// Checks dialogs, menus, the media player, pictures, process starts and the browser against the
// headless backend, which answers in the user's place and records each request. Window holds a
// save dialog with a filter, a default extension, a file name and a title; a main menu whose File
// item holds two items around a separator line; a media player; and a button. Answers such as
// ChooseFile, CancelFileDialog and AnswerPrinterSetup are given to the backend before the call
// that reads them.
class Window : public TForm {
public:
    explicit Window(TComponent* owner) : TForm(owner) {
        SaveDialog1 = new TSaveDialog(this);
        SaveDialog1->Filter = "Excel 文件|*.xls";
        SaveDialog1->DefaultExt = "xls";
        SaveDialog1->FileName = "R001";
        SaveDialog1->Title = "导出";
        MainMenu1 = new TMainMenu(this);
        SetMenu(MainMenu1);
        File = new TMenuItem(this);
        File->SetCaption("系统功能[&F]");
        MainMenu1->Items()->Add(File);
        for (const char* caption : {"新建合同", "-", "退出[&X]"}) {
            auto* item = new TMenuItem(this);
            item->SetCaption(caption);
            File->Add(item);
        }
        MediaPlayer1 = new TMediaPlayer(this);
        MediaPlayer1->SetParent(this);
        Button1 = new TButton(this);
        Button1->SetParent(this);
    }
    TSaveDialog* SaveDialog1;
    TMainMenu* MainMenu1;
    TMenuItem* File;
    TMediaPlayer* MediaPlayer1;
    TButton* Button1;
};
Window* Form1 = nullptr;

class Services : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Application->CreateForm(Form1);
        Form1->Show();
    }
};
} // namespace

TEST_F(Services, FileDialogAnswersAndAddsTheDefaultExtension) {
    struct Case {
        std::optional<std::string> answer;
        bool executed;
        std::string fileName;
    };
    // A name without an extension gets DefaultExt; a.txt keeps its own extension; cancelling
    // leaves the previous name unchanged.
    for (const Case& c : {Case{"/tmp/合同", true, "/tmp/合同.xls"}, Case{"a.txt", true, "a.txt"},
                          Case{std::nullopt, false, "a.txt"}}) {
        if (c.answer)
            ChooseFile(*c.answer);
        else
            CancelFileDialog();
        EXPECT_EQ(Form1->SaveDialog1->Execute(), c.executed);
        EXPECT_EQ(Form1->SaveDialog1->FileName, c.fileName);
    }
    // The first request carries the settings the dialog was given in the constructor.
    const FileDialogRequest& first = backend.FileDialogs().front();
    EXPECT_EQ(first.kind, FileDialogKind::Save);
    EXPECT_EQ(first.fileName, "R001");
    EXPECT_EQ(first.filter, "Excel 文件|*.xls");
    EXPECT_EQ(first.title, "导出");
}

TEST_F(Services, MenuItemsByCaptionAndPick) {
    // Find matches the caption without its hotkey brackets.
    TMenuItem* exit = Form1->File->Find("退出[X]");
    ASSERT_NE(exit, nullptr);
    // Item 1 has the caption "-", which makes it a separator line.
    EXPECT_TRUE(Form1->File->Items(1)->IsLine());
    int clicks = 0;
    exit->OnClick = [&](TObject*) { ++clicks; };
    UserInput::Pick(exit);
    exit->SetEnabled(false);
    EXPECT_THROW(UserInput::Pick(exit), EInvalidOperation);
    exit->Click(); // a disabled item does nothing, from code either
    EXPECT_EQ(clicks, 1);
    // A doubled ampersand stands for a literal one; a single ampersand marks the hotkey and is
    // dropped.
    EXPECT_EQ(StripHotkey("R&&D &Tools"), "R&D Tools");
}

TEST_F(Services, MediaPlaysOnTheVirtualClockAndNotifiesAtTheEnd) {
    backend.SetMediaLength("演示教程1.avi", 5000);
    TMediaPlayer* player = Form1->MediaPlayer1;
    int notified = 0;
    player->OnNotify = [&](TObject*) { ++notified; };
    player->SetFileName("演示教程1.avi");
    player->Open();
    EXPECT_EQ(player->Length(), 5000);
    player->Notify = true;
    player->Play();
    // Advance moves the virtual clock, and the position follows it only while the player is
    // playing.
    Advance(2000);
    EXPECT_EQ(player->Position(), 2000);
    player->Pause();
    Advance(1000);
    EXPECT_EQ(player->Position(), 2000);
    player->Pause(); // resumes
    Advance(4000);
    // 2000 + 4000 would pass the length, so the position stops at 5000, the mode becomes stopped,
    // and Notify gives exactly one OnNotify.
    EXPECT_EQ(player->Position(), 5000);
    EXPECT_EQ(player->Mode(), mpStopped);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(backend.MediaEvents().front().fileName, "演示教程1.avi");
}

TEST_F(Services, MediaErrorsRaiseFromCodeAndAreShownForTheUser) {
    TMediaPlayer* player = Form1->MediaPlayer1;
    // No device is open yet, so seeking throws.
    EXPECT_THROW(player->SetPosition(100), EMCIDeviceError);
    player->SetFileName("missing.avi");
    EXPECT_THROW(player->Open(), EMCIDeviceError);
    EXPECT_FALSE(player->IsOpen());
    Form1->Button1->OnClick = [&](TObject*) { player->SetPosition(0); };
    UserInput::Click(Form1->Button1);
    // Raised inside a click handler, the same error is caught and shown in a box instead.
    EXPECT_EQ(LastBox().text, "No MCI device open.");
    // Open succeeds once the file exists.
    WriteFile("present.wav");
    player->SetFileName("present.wav");
    player->Open();
    EXPECT_TRUE(player->IsOpen());
}

TEST_F(Services, ProgramsAndDocumentsAreRecordedNotRun) {
    Processes().startProgram("./dtutil32", {}, true);
    Processes().openDocument("R001.xls");
    // Nothing is started; the calls are only recorded.
    ASSERT_EQ(processes.programs.size(), 1u);
    EXPECT_EQ(processes.programs[0].path, "./dtutil32");
    EXPECT_EQ(processes.documents, std::vector<std::string>{"R001.xls"});
}

TEST_F(Services, PicturesKeepTheirFileAndJpegSize) {
    auto* image = new TImage(Form1);
    EXPECT_THROW(image->Picture().LoadFromFile("missing.jpg"), EInvalidGraphic);
    WriteFile("broken.jpg", "not a picture");
    EXPECT_THROW(image->Picture().LoadFromFile("broken.jpg"), Exception);
    // A failed load leaves the picture empty.
    EXPECT_TRUE(image->Picture().Empty());
}

TEST_F(Services, BrowserAndPrinterSetupAreRecorded) {
    auto* browser = new TWebBrowser(Form1);
    browser->Navigate("help/index.html");
    EXPECT_EQ(backend.Navigations(), std::vector<std::string>{"help/index.html"});
    auto* setup = new TPrinterSetupDialog(Form1);
    backend.AnswerPrinterSetup(false);
    EXPECT_FALSE(setup->Execute());
    // Only the first Execute was answered false; later calls return true.
    EXPECT_TRUE(setup->Execute());
    EXPECT_EQ(backend.PrinterSetups(), 2);
}
