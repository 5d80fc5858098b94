// The contract register and the termination window shown through Qt on the offscreen platform: drawn at
// their sizes with their lists, and not blank.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "contracts/contract_register_window.h"
#include "contracts/termination_window.h"
#include "platform/sys/files.h"
#include "shell/creation_order.h"
#include "shell/main_window.h"
#include "support/table_rows.h"

namespace {

// Seeds two rows into tavo3.DB, builds the program's windows under a Qt backend, then opens Form23
// from Form2 and Form31 from Form23, capturing each with Shot. Each capture must match the
// window's client width and give Colours above ten; Form23's height is checked too.
TEST(RegisterWindows, RegisterAndTerminationAreDrawn) {
    ScreensApp qt;
    ScreensFolder folder;
    SetProgramFolder(TAVO_BINARY_DIR "/dist"); // the button pictures
    AddRow("tavo3.DB", {{"M1", "HT-001"},
                        {"M2", "甲建筑公司"},
                        {"M4", "东大街1号"},
                        {"M6", "2024-03-05"},
                        {"M14", "2024-04-30"},
                        {"M11", "是"},
                        {"M15", 0},
                        {"M20", "租出合同"}});
    // Unlike the first row, this one has an empty M20 and no M14 or M11.
    AddRow("tavo3.DB", {{"M1", "HT-002"},
                        {"M2", "乙工程队"},
                        {"M5", "5551234"},
                        {"M6", "2024-04-01"},
                        {"M15", 0},
                        {"M20", ""}});
    {
        // The inner braces end the backend and application before the program folder is reset.
        QtBackend backend;
        TApplication application;
        application.Title = kApplicationTitle;
        CreateSplash();
        CreateWindows();
        // Picks the second row's key, the one with the empty M20.
        Form2->Edit1->SetText("HT-002");
        Form2->PanelC();

        Form2->SpeedButton9Click(Form2);
        QImage shot = Shot(backend, Form23, "contract_register");
        EXPECT_EQ(shot.width(), Form23->ClientWidth());
        EXPECT_EQ(shot.height(), Form23->ClientHeight());
        EXPECT_GT(Colours(shot), 10);

        Form23->Button6Click(Form23);
        QImage termination = Shot(backend, Form31, "termination_window");
        EXPECT_EQ(termination.width(), Form31->ClientWidth());
        EXPECT_GT(Colours(termination), 10);
        Form31->SpeedButton3Click(Form31);
        // This capture is taken but not checked.
        Shot(backend, Form31, "termination_window_help");
        // Windows close in the reverse of the order they opened.
        Form31->Close();
        Form23->Close();
    }
    SetProgramFolder("");
}

} // namespace
