// The stock window after a summary and the purchase and stock-take registers with a line each, shown
// through Qt on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "platform/sys/files.h"
#include "shell/creation_order.h"
#include "shell/main_window.h"
#include "stock/purchases_window.h"
#include "stock/stock_take_window.h"
#include "stock/stock_window.h"
#include "support/table_rows.h"

namespace {

TEST(StockRegisterScreens, PurchasesAndStockTake) {
    ScreensApp qt;
    ScreensFolder folder;
    SetProgramFolder(TAVO_BINARY_DIR "/dist");
    // One purchase row: 600 units at 2000 each give the 1,200,000 total in Jr, which the purchases
    // window is expected to show as 1,200,000.00.
    AddRow("tavogj.DB", {{"Bh", "G1"},
                         {"Rq", "2024-03-05"},
                         {"Mc", "钢管"},
                         {"Gg", "Φ48"},
                         {"Js", 100},
                         {"Sl", 600},
                         {"Dw", "M"},
                         {"Dj", 2000},
                         {"Jr", 1200000}});
    // Two stock items in tavo.DB, G1 with unit price 2000 and 500 in Mcs, and K1 with 2000 in Mcs;
    // the summary below is expected to leave four records in Table1.
    AddRow("tavo.DB", {{"M1", "钢管"},
                       {"M2", "G1"},
                       {"M3", "Φ48"},
                       {"M4", "M"},
                       {"M10", 6.0},
                       {"M11", 2000.0},
                       {"M13", "0"},
                       {"Mcs", 500.0}});
    AddRow("tavo.DB", {{"M1", "扣件"}, {"M2", "K1"}, {"M4", "个"}, {"M13", "0"}, {"Mcs", 2000.0}});
    // One stock-take row for K1 of type 盘亏, 5 units, so the stock-take register has a line to
    // draw.
    AddRow("tavopd.DB", {{"Bh", "K1"},
                         {"Rq", "2024-03-05"},
                         {"Mc", "扣件"},
                         {"Js", 5},
                         {"Sl", 5},
                         {"Dw", "个"},
                         {"Lx", "盘亏"}});
    {
        QtBackend backend;
        TApplication application;
        application.Title = kApplicationTitle;
        CreateSplash();
        CreateWindows();
        // The main window is shown before the stock window, which is then summarised through
        // BitBtn1.
        Form2->Show();
        Form44->Show();
        Form44->BitBtn1Click(Form44);
        EXPECT_EQ(Form44->Table1->RecordCount(), 4);
        EXPECT_GT(Colours(Shot(backend, Form44, "stock_window")), 10);
        Form44->BitBtn4Click(Form44);
        EXPECT_EQ(Form47->Edit2->Text(), "1,200,000.00");
        EXPECT_GT(Colours(Shot(backend, Form47, "purchases")), 10);
        Form47->Close();
        Form44->BitBtn5Click(Form44);
        EXPECT_GT(Colours(Shot(backend, Form48, "stock_take")), 10);
        Form48->Close();
    }
    // Resets the program folder so later tests do not inherit dist.
    SetProgramFolder("");
}

} // namespace
