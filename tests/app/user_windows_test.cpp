// The permission and password recovery windows shown through Qt on the offscreen platform: drawn at their
// sizes, with the password panel and the help, and not blank.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "platform/sys/files.h"
#include "shell/creation_order.h"
#include "shell/main_window.h"
#include "shell/password_recovery_window.h"
#include "shell/permission_window.h"

namespace {

TEST(UserWindows, PermissionAndRecoveryWindowsAreDrawn) {
    // QApplication keeps the argc and argv it is given for its whole life, so both are static and
    // outlive qt.
    static int argc = 1;
    static char program[] = "test_app";
    static char* argv[] = {program, nullptr};
    QApplication qt(argc, argv);
    ScreensFolder folder;
    {
        QtBackend backend;
        TApplication application;
        application.Title = kApplicationTitle;
        CreateSplash();
        CreateWindows();

        Form53->Show();
        QImage grid = Shot(backend, Form53, "permission_window");
        EXPECT_EQ(grid.width(), 651);
        EXPECT_EQ(grid.height(), 449);
        EXPECT_GT(Colours(grid), 10);
        Form53->SpeedButton10Click(Form53);
        QImage password = Shot(backend, Form53, "permission_window_password");
        // The password panel must change the picture; an identical image would mean SpeedButton10
        // drew nothing new.
        EXPECT_NE(password, grid);
        Form53->Button2Click(Form53);
        Form53->SpeedButton4Click(Form53);
        // The help picture is only saved for a person to look at; nothing about it is checked.
        Shot(backend, Form53, "permission_window_help");
        Form53->Close();

        Form55->Show();
        QImage recovery = Shot(backend, Form55, "password_recovery_window");
        EXPECT_EQ(recovery.width(), 357);
        EXPECT_EQ(recovery.height(), 242);
        EXPECT_GT(Colours(recovery), 20);
        // The recovery window's picture has to be loaded, not just its frame.
        EXPECT_FALSE(Form55->Image1->Picture().Empty());
    }
}

} // namespace
