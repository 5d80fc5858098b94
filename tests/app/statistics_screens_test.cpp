// The statistics workbench after 开始统计, its help popup and both reports, shown through Qt on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "platform/sys/files.h"
#include "shell/creation_order.h"
#include "shell/main_window.h"
#include "stats/rent_breakdown_window.h"
#include "stats/statistics_help_window.h"
#include "stats/statistics_window.h"
#include "stats/unreturned_quantities_window.h"
#include "support/table_rows.h"

namespace {

TEST(StatisticsScreens, WorkbenchAfterAPassAndItsHelp) {
    ScreensApp qt;
    ScreensFolder folder;
    SetProgramFolder(TAVO_BINARY_DIR "/dist");
    // Two contracts, HT-001 and HT-002, each get one line in tavo21.DB: kind 1 (M18), 100 units
    // (M17), dated 2024-03-10, five days after the contract date.
    for (const auto& [number, customer] : {std::pair{"HT-001", "甲建筑公司"}, std::pair{"HT-002", "乙工程队"}}) {
        AddRow("tavo3.DB", {{"M1", number}, {"M2", customer}, {"M6", "2024-03-05"}, {"M11", "否"},
                            {"M15", 0}, {"M20", "租出合同"}});
        AddRow("tavo21.DB", {{"M1", "G1"}, {"M2", "钢管"}, {"M6", 0.1}, {"M8", "2024-03-10"}, {"M10", number},
                             {"M18", 1}, {"M17", 100}});
    }
    {
        QtBackend backend;
        TApplication application;
        application.Title = kApplicationTitle;
        CreateSplash();
        CreateWindows();
        // HT-001 is entered and PanelC runs before SpeedButton10 opens the statistics window for
        // it.
        Form2->Edit1->SetText("HT-001");
        Form2->PanelC();
        Form2->SpeedButton10Click(Form2);
        // BitBtn6 and then BitBtn5 make one pass; statisticsDone equal to 1 is the sign that the
        // pass ran.
        Form27->BitBtn6Click(Form27);
        Form27->BitBtn5Click(Form27);
        EXPECT_EQ(Form27->statisticsDone, 1);
        QImage shot = Shot(backend, Form27, "statistics_workbench");
        EXPECT_GT(Colours(shot), 10);
        // The help, rent breakdown and unreturned quantities windows are each shot in turn, each
        // report being left through its BitBtn1 before the next one opens.
        Form27->BitBtn2Click(Form27);
        QImage help = Shot(backend, Form32, "statistics_help");
        EXPECT_EQ(help.width(), 477);
        EXPECT_GT(Colours(help), 5);
        Form27->Button4Click(Form27);
        QImage rent = Shot(backend, Form26, "rent_breakdown");
        EXPECT_EQ(rent.width(), 792);
        EXPECT_GT(Colours(rent), 5);
        Form26->BitBtn1Click(Form26);
        Form27->Button5Click(Form27);
        Form28->RadioButton1->SetChecked(true);
        QImage still = Shot(backend, Form28, "unreturned_quantities");
        EXPECT_EQ(still.width(), 792);
        Form28->BitBtn1Click(Form28);
        Form27->BitBtn1Click(Form27);
    }
    // Resets the program folder so later tests do not inherit dist.
    SetProgramFolder("");
}

} // namespace
