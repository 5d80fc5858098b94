// The start-up windows shown through Qt on the offscreen platform: the splash, the login window and the
// main window are drawn (pictures written to the build folder for a person to look at) and are not blank.
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "contracts/contract_details_window.h"
#include "platform/sys/files.h"
#include "shell/creation_order.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/password_prompt.h"
#include "shell/settings_window.h"
#include "shell/splash_window.h"

namespace {

TEST(StartupScreens, SplashLoginAndMainWindowAreDrawn) {
    ScreensApp qt;
    ScreensFolder folder;
    {
        QtBackend backend;
        TApplication application;
        application.Title = kApplicationTitle;
        CreateSplash();
        CreateWindows();

        ASSERT_TRUE(FileExists(ProgramFolder() + kSplashPicture))
            << "the pictures lie beside the test program";
        QImage splash = Shot(backend, Form34, "startup_splash");
        EXPECT_EQ(splash.width(), 486);
        EXPECT_EQ(splash.height(), 288);
        EXPECT_GT(Colours(splash), 50);

        // Shown by its creation, then handed over by the splash once its bar is full.
        ASSERT_TRUE(Form51->Visible());
        Form34->Image2->SetWidth(140);
        Form34->Timer1Timer(Form34);
        QImage login = Shot(backend, Form51, "startup_login");
        EXPECT_EQ(login.width(), 355);
        EXPECT_EQ(login.height(), 236);
        EXPECT_GT(Colours(login), 20);
        EXPECT_FALSE(Form51->Image1->Picture().Empty());
        EXPECT_FALSE(Form51->Image5->Picture().Empty());
        auto* users = qobject_cast<QComboBox*>(backend.WidgetOf(Form51->DBLookupComboBox1));
        ASSERT_NE(users, nullptr);
        EXPECT_EQ(users->currentText().toStdString(), "管理员");
        EXPECT_EQ(users->count(), 1);

        // As the login reveals it.
        Form2->SetBounds(0, 0, 800, 592);
        QImage main = Shot(backend, Form2, "startup_main_window");
        EXPECT_GT(main.width(), 700);
        EXPECT_GT(Colours(main), 20);

        // The windows most users meet first, for a person to compare with their layouts.
        for (auto [window, name] : {std::pair<TForm*, const char*>{Form15, "startup_contract_details"},
                                    {Form16, "startup_settings"},
                                    {Form24, "startup_password_prompt"}}) {
            window->Show();
            EXPECT_GT(Colours(Shot(backend, window, name)), 5) << name;
            window->Hide();
        }

        // Columns no window sized are as wide as their titles at least: 详细信息's titles are whole.
        auto* details = qobject_cast<QTableView*>(backend.WidgetOf(Form15->DBGrid1));
        ASSERT_NE(details, nullptr);
        for (int i = 0; i < details->model()->columnCount(); ++i) {
            QString title = details->model()->headerData(i, Qt::Horizontal).toString();
            QFont font = details->model()->headerData(i, Qt::Horizontal, Qt::FontRole).value<QFont>();
            EXPECT_GE(details->horizontalHeader()->sectionSize(i),
                      QFontMetrics(font).horizontalAdvance(title) + 4)
                << title.toStdString();
        }

        // Resized and maximised, the panels follow the window: the status bar stays at the bottom.
        QWidget* status = backend.WidgetOf(Form2->StatusBar1);
        ASSERT_NE(status, nullptr);
        auto statusAtBottom = [&](const char* when) {
            QCoreApplication::processEvents();
            EXPECT_EQ(status->geometry().bottom() + 1, status->parentWidget()->height()) << when;
            EXPECT_EQ(status->width(), status->parentWidget()->width()) << when;
        };
        Form2->SetBounds(0, 0, 1024, 700);
        statusAtBottom("resized");
        Form2->SetWindowState(wsMaximized);
        statusAtBottom("maximised");
        auto* list = qobject_cast<QTreeWidget*>(backend.WidgetOf(Form2->ListView2));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->header()->sectionViewportPosition(1) + list->header()->sectionSize(1),
                  list->viewport()->width())
            << "内容 fills the rest of the list";
    }
}

} // namespace
