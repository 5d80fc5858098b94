// The return fee dialog shown through Qt on the offscreen platform, filled from a line with a remark, and
// its help panel.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "contracts/document_window.h"
#include "contracts/fee_dialog.h"
#include "data/ship_tables.h"
#include "platform/sys/files.h"
#include "settlement/settlement_window.h"
#include "shell/creation_order.h"
#include "shell/main_window.h"
#include "support/movement_fixture.h"
#include "support/temp_data_dir.h"

namespace {

// The test changes the process's current folder, so it keeps the old one in previous and restores
// it after the Qt objects are gone.
TEST(FeeDialogScreen, ReturnDialogIsDrawn) {
    ScreensApp qt;
    TempDataDir folder;
    const std::string previous = GetCurrentDir();
    MakeShippedTables(folder.Path());
    SetCurrentDir(folder.Path());
    // The shipped tables go into the temporary folder first; the movement fixture is written only
    // once that folder is current.
    WriteMovementFixture();
    {
        // The inner block destroys the backend and application before the old folder is restored
        // below.
        QtBackend backend;
        TApplication application;
        CreateSplash();
        CreateWindows();
        Form2->SetWidth(800);
        Form2->Edit1->SetText("HT'1");
        Form2->PanelC();
        Form19->PrepareForCurrentContract();
        // One return line (M18 -1) of contract HT'1 in document HT'1-1, carrying a remark in M19,
        // is appended and posted before the dialog opens.
        Form1->Table5->Append();
        Form1->Table5->FieldByName("M1")->SetAsString("GG6");
        Form1->Table5->FieldByName("M2")->SetAsString("钢管");
        Form1->Table5->FieldByName("M4")->SetAsString("米");
        Form1->Table5->FieldByName("M19")->SetAsString("修理费|12.5米");
        Form1->Table5->FieldByName("M10")->SetAsString("HT'1");
        Form1->Table5->FieldByName("M18")->SetAsInteger(-1);
        Form1->Table5->FieldByName("M20")->SetAsString("HT'1-1");
        Form1->Table5->Post();

        // The return window's SpeedButton10 must show Form37. More than 8 colours means the dialog
        // is not blank, and after BitBtn1 the help view needs more than 4.
        Form19->SpeedButton10Click(Form19);
        ASSERT_TRUE(Form37->Visible());
        const QImage shot = Shot(backend, Form37, "fee_dialog_return");
        EXPECT_EQ(shot.width(), Form37->ClientWidth());
        EXPECT_GT(Colours(shot), 8);
        Form37->BitBtn1Click(Form37);
        EXPECT_GT(Colours(Shot(backend, Form37, "fee_dialog_return_help")), 4);
        Form37->Close();
    }
    SetCurrentDir(previous);
}

} // namespace
