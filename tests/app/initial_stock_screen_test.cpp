// The initial-stock window with the general list's items, and its help, shown through Qt on the offscreen
// platform.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "platform/sys/files.h"
#include "settlement/settlement_window.h"
#include "shell/creation_order.h"
#include "shell/main_window.h"
#include "stock/initial_stock_window.h"
#include "support/table_rows.h"

namespace {

TEST(InitialStockScreen, ItemsAndHelp) {
    ScreensApp qt;
    ScreensFolder folder;
    // The program folder points at the build's dist folder until the end of the test, where it is
    // reset to empty.
    SetProgramFolder(TAVO_BINARY_DIR "/dist");
    // Three items are added to tavo.DB, each with M13 "0" and no mz. Only the first two set Mcs
    // and Msl.
    AddRow("tavo.DB", {{"M2", "G1"},
                       {"M1", "钢管"},
                       {"M3", "Φ48"},
                       {"M4", "米"},
                       {"M10", 6.0},
                       {"M13", "0"},
                       {"Mcs", 1200},
                       {"Msl", 7200}});
    AddRow("tavo.DB",
           {{"M2", "K1"}, {"M1", "直角扣件"}, {"M4", "个"}, {"M13", "0"}, {"Mcs", 5000}, {"Msl", 5000}});
    AddRow(
        "tavo.DB",
        {{"M2", "P3012"}, {"M1", "钢模板"}, {"M3", "300×1200"}, {"M4", "平米"}, {"M8", 0.36}, {"M13", "0"}});
    {
        QtBackend backend;
        TApplication application;
        application.Title = kApplicationTitle;
        CreateSplash();
        CreateWindows();
        Form2->Show();
        // The filter keeps rows whose m2 is not '*', whose m13 is '0' and whose mz is null or 0,
        // which the three added rows meet.
        Form1->Table1->SetFilter("m2<>'*' and m13='0' and (mz is null or mz=0)");
        Form46->Show();
        QImage items = Shot(backend, Form46, "initial_stock");
        EXPECT_EQ(items.width(), Form46->ClientWidth());
        EXPECT_GT(Colours(items), 10);
        Form46->SpeedButton4Click(Form46);
        // The help shot must differ from the items shot; Button1 is pressed before the window
        // closes.
        EXPECT_NE(Shot(backend, Form46, "initial_stock_help"), items);
        Form46->Button1Click(Form46);
        Form46->Close();
    }
    SetProgramFolder("");
}

} // namespace
