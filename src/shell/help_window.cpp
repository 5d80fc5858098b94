// The help window and the help command.
#include "shell/help_window.h"

#include "common/please_wait.h"
#include "platform/sys/files.h"
#include "platform/sys/process.h"
#include "platform/vcl/layout.h"
#include "shell/about_box.h"
#include "shell/video_window.h"

TForm9* Form9 = nullptr;

namespace {
// Bare file names: they are looked up in the current directory, which ShowHelp sets to the program
// folder before the window is shown.
const char* const kTutorial1 = "演示教程1.avi";
const char* const kTutorial2 = "演示教程2.avi";
} // namespace

TForm9::TForm9(TComponent* owner) : TForm(owner) {
    Name = "Form9";
    SetCaption("帮助");
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetBounds(0, 0, 800, 599);

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 0, 0, 792, 35);
    Panel1->SetAlign(alTop);
    Button6 = NewControl<TButton>(this, Panel1, "Button6", 8, 5, 90, 25, "演示教程1");
    Button7 = NewControl<TButton>(this, Panel1, "Button7", 104, 5, 90, 25, "演示教程2");
    Button3 = NewControl<TButton>(this, Panel1, "Button3", 200, 5, 75, 25, "关于");
    Button1 = NewControl<TButton>(this, Panel1, "Button1", 281, 5, 75, 25, "关闭");
    CppWebBrowser1 = NewControl<TWebBrowser>(this, this, "CppWebBrowser1", 0, 35, 792, 530);
    CppWebBrowser1->SetAlign(alClient);

    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button6->OnClick = [this](TObject* s) { Button6Click(s); };
    Button7->OnClick = [this](TObject* s) { Button7Click(s); };
}

void TForm9::Button1Click(TObject*) {
    Hide();
}

void TForm9::Button3Click(TObject*) {
    Form8->Show();
}

void TForm9::Button6Click(TObject*) {
    PlayTutorial(kTutorial1);
}

void TForm9::Button7Click(TObject*) {
    PlayTutorial(kTutorial2);
}

void TForm9::PlayTutorial(const std::string& fileName) {
    // A missing video only shows a message; the video window is not opened.
    if (!FileExists(fileName)) {
        ShowMessage("文件未找到！");
        return;
    }
    // The player belongs to the video window Form45, which must already exist; its file name is
    // set before Open, and the window is shown before playing starts.
    TMediaPlayer* player = Form45->MediaPlayer1;
    player->SetFileName(fileName);
    Form45->Show();
    player->Open();
    player->Play();
}

void ShowHelp() {
    const std::string folder = ProgramFolder();
    // Setting the current directory first makes the tutorial names and the archive name below
    // resolve in the program folder.
    SetCurrentDir(folder);
    Form9->CppWebBrowser1->Navigate(folder + kHelpStartPage);
    Form9->Show();
    // Only the first video is tested: when it is present nothing is unpacked, even if the second
    // one is missing.
    if (FileExists(kTutorial1)) return;
    // The archiver runs on its own; a missing archive or archiver is tried again next time.
    PleaseWait("  正在解压教程，请稍等...", [&] {
        // The archiver is started with the e command and the archive name, from the com folder
        // under the program folder, while the please-wait message is up.
        Processes().startProgram(folder + "com/compr", {"e", "演示教程.zip"}, false);
    });
}
