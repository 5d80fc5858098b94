// The help window with its start page, the About box, the video window and the rent-out window's line grid,
// shown through Qt on the offscreen platform (pictures written to the build folder for a person to look at).
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTextBrowser>
#include <QToolButton>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "contracts/document_window.h"
#include "data/ship_tables.h"
#include "platform/sys/files.h"
#include "shell/about_box.h"
#include "shell/creation_order.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/video_window.h"
#include "support/headless_test.h"
#include "support/temp_data_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(HelpScreens, HelpAboutVideoAndLineGridAreDrawn) {
    ScreensApp qt;
    TempDataDir folder;
    std::string previous = GetCurrentDir();
    MakeShippedTables(folder.Path());
    // The help pages and the program icon are copied from the build's dist folder into the
    // temporary folder, which then becomes both the current folder and the program folder.
    const fs::path dist = fs::path(TAVO_BINARY_DIR) / "dist";
    fs::copy(dist / "help", fs::path(folder.Path()) / "help",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy(dist / "program_icon.jpg", fs::path(folder.Path()) / "program_icon.jpg");
    SetCurrentDir(folder.Path());
    SetProgramFolder(folder.Path());
    // Until it is reset to nullptr at the end, the process service is the recorder, so programs
    // the windows start are only listed in processes.programs.
    RecordedProcesses processes;
    SetProcessService(&processes);
    {
        QtBackend backend;
        TApplication application;
        application.Title = kApplicationTitle;
        CreateSplash();
        CreateWindows();

        ShowHelp();
        QImage help = Shot(backend, Form9, "help_window");
        EXPECT_EQ(help.width(), Form9->ClientWidth());
        // qobject_cast yields null unless the help browser is a QTextBrowser, and the assertion
        // stops the test before that pointer is used.
        auto* browser = qobject_cast<QTextBrowser*>(backend.WidgetOf(Form9->CppWebBrowser1));
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(browser->toPlainText().contains(QString::fromUtf8("目录")));
        EXPECT_GT(browser->height(), 450) << "the browser fills the window below the buttons";
        EXPECT_EQ(processes.programs.size(), 1u) << "the videos are missing here";

        Form8->Show();
        QImage about = Shot(backend, Form8, "about_box");
        // The About box is expected at exactly 404 pixels wide, not at a size read from the form.
        EXPECT_EQ(about.width(), 404);
        EXPECT_FALSE(Form8->Image1->Picture().Empty());
        auto* link = qobject_cast<QLabel*>(backend.WidgetOf(Form8->Label3));
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->font().underline());

        Form45->Show();
        Shot(backend, Form45, "video_window");
        // Each tool button under the media player counts 1 when it is visible within the video
        // window and enabled. Exactly 2 must count.
        int shownButtons = 0;
        for (QToolButton* button : backend.WidgetOf(Form45->MediaPlayer1)->findChildren<QToolButton*>())
            shownButtons += button->isVisibleTo(backend.WidgetOf(Form45)) && button->isEnabled();
        EXPECT_EQ(shownButtons, 2) << "Play and Pause only";

        // The rent-out window is only pictured here. Nothing about it is checked.
        Form18->Show();
        Shot(backend, Form18, "rent_out_line_grid");
    }
    // The settings are undone in reverse order, after the backend and application have been
    // destroyed.
    SetProcessService(nullptr);
    SetProgramFolder("");
    SetCurrentDir(previous);
}

} // namespace
