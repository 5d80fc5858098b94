// The backup window shown through Qt on the offscreen platform, in menu mode (with its help) and as the
// exit prompt; the clean-data and deleted-contracts dialogs.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "platform/sys/files.h"
#include "shell/backup_window.h"
#include "shell/clean_data_window.h"
#include "shell/creation_order.h"
#include "shell/deleted_contracts_window.h"
#include "shell/main_window.h"
#include "support/table_rows.h"

namespace {

// Each window is drawn offscreen and shot, and more than 10 colours in a shot is taken as a sign
// that it was really painted.
TEST(BackupWindows, BothModesAndTheDataDialogsAreDrawn) {
    ScreensApp qt;
    ScreensFolder folder;
    AddRow("tavo3.DB", {{"M1", "DEL-004"},
                        {"M2", "甲公司分部"},
                        {"M4", "东大街1号"},
                        {"M5", "5551234"},
                        {"M6", "2024-02-02"},
                        {"M14", "2024-04-30"},
                        {"M15", 1},
                        {"M20", "租出合同"}});
    // Both contracts have M15 at 1, outside the M15<1 that marks a live contract, so Form30's list
    // has rows to draw.
    AddRow("tavo3.DB", {{"M1", "DEL-005"}, {"M2", "乙工程队"}, {"M6", "2024-03-01"}, {"M15", 1}, {"M20", "租入合同"}});
    {
        // The inner block ends the backend and the application before the folder and the Qt app go
        // away.
        QtBackend backend;
        TApplication application;
        application.Title = kApplicationTitle;
        CreateSplash();
        CreateWindows();

        Form20->ShowMenuMode();
        Form20->Edit1->SetText("/home/user/岚石租赁数据备份/tavo.de");
        Form20->Show();
        QImage menu = Shot(backend, Form20, "backup_window_menu");
        // A shot as wide as the client area shows that the shot covers the whole client area of
        // the window.
        EXPECT_EQ(menu.width(), Form20->ClientWidth());
        EXPECT_GT(Colours(menu), 10);
        // The help opened here is shot, then Button7 is clicked before the window switches to exit
        // mode.
        Form20->SpeedButton4Click(Form20);
        Shot(backend, Form20, "backup_window_help");
        Form20->Button7Click(Form20);
        Form20->ShowExitMode();
        QImage prompt = Shot(backend, Form20, "backup_window_exit");
        EXPECT_GT(Colours(prompt), 10);
        Form20->Hide();

        Form33->Edit1->SetText("abc");
        Form33->Show();
        EXPECT_GT(Colours(Shot(backend, Form33, "clean_data_window")), 10);
        Form33->Hide();
        Form30->OpenList();
        Form30->Show();
        EXPECT_GT(Colours(Shot(backend, Form30, "deleted_contracts_window")), 10);
        Form30->Hide();
    }
}

} // namespace
