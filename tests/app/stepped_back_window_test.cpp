// A window that stays on top steps back for an exported file the desktop opens. When the desktop opens no
// window of its own, the program never stops being the active one: the person's next click or key in one
// of its windows brings it back on top, without taking it off the screen; a click into a message box
// leaves it behind the box.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "app/fixture_program.h"
#include "billing/return_status_window.h"
#include "platform/vcl/user_input.h"
#include "support/headless_test.h"

namespace {

struct WorkInWindow {
    const char* name;
    std::function<void(QWidget* window)> act;
};

const WorkInWindow kActs[] = {
    {"click", [](QWidget* window) { QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5)); }},
    {"key", [](QWidget* window) { QTest::keyClick(window, Qt::Key_Shift); }},
};

// The file dialog takes the file's name and saves.
void SaveAs(const std::string& path) {
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(path));
        static_cast<QDialog*>(dialog)->accept();
    });
}

// A message box of the program's own, answered by a click on 确定.
void MessageClickedAway() {
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
    });
    Application->MessageBox("已导出。", "提示信息", MB_OK);
}

TEST(SteppedBackWindow, ComesBackOnTopWhenThePersonWorksInTheProgram) {
    for (const WorkInWindow& act : kActs) {
        SCOPED_TRACE(act.name);
        FixtureProgram program;
        RecordedProcesses desktop; // opens the file and shows no window
        SetProcessService(&desktop);
        bool checked = false;
        // The return situation is shown modally once the please-wait popup let the loop run.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!Form13->Visible()) return;
            poll.stop();
            QWidget* window = program.backend().WidgetOf(Form13);
            ASSERT_NE(window, nullptr);
            const auto onTop = [&] {
                return Form13->FormStyle() == fsStayOnTop && (window->windowFlags() & Qt::WindowStaysOnTopHint);
            };
            ASSERT_TRUE(onTop());
            SaveAs(GetCurrentDir() + "/退还情况.xls");
            UserInput::Click(Form13->BitBtn10);
            ASSERT_EQ(desktop.documents.size(), 1u);
            EXPECT_FALSE(onTop()) << "stepped back for the file";
            MessageClickedAway();
            EXPECT_FALSE(onTop()) << "behind the box";
            act.act(window);
            EXPECT_TRUE(onTop());
            EXPECT_TRUE(window->isVisible()) << "never taken off the screen";
            checked = true;
            Form13->Close();
        });
        poll.start(20);
        UserInput::Click(Form2->SpeedButton1);
        EXPECT_TRUE(checked);
        SetProcessService(nullptr);
    }
}

} // namespace
