// The price-list window and the catalogue editor shown through Qt on the offscreen platform: drawn at
// their sizes with the lists, the grid of the chosen list and the help panels, and not blank.
#include <QApplication>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "contracts/catalogue_window.h"
#include "contracts/price_list_window.h"
#include "platform/db/table.h"
#include "platform/sys/files.h"
#include "shell/creation_order.h"
#include "shell/main_window.h"

namespace {

void AddItem(const char* code, const char* name, const char* unit, double rent) {
    TTable table;
    table.SetTableName("tavo.DB");
    table.Open();
    table.Append();
    table.FieldByName("M2")->SetAsString(code);
    table.FieldByName("M1")->SetAsString(name);
    table.FieldByName("M4")->SetAsString(unit);
    table.FieldByName("M5")->SetAsFloat(rent);
    table.FieldByName("M13")->SetAsString("0");
    table.Post();
}

TEST(CatalogueScreens, PriceListsAndCatalogueEditorAreDrawn) {
    ScreensApp qt;
    ScreensFolder folder;
    AddItem("G1", "钢管", "米", 0.015);
    AddItem("K1", "直角扣件", "个", 0.01);
    AddItem("P3012", "钢模板", "平米", 0.2);
    // The buttons' pictures, from the program folder the build lays out.
    const std::filesystem::path dist = std::filesystem::path(TAVO_BINARY_DIR) / "dist";
    for (const char* picture : {"button_ok.png", "button_close.png"})
        std::filesystem::copy(dist / picture, std::filesystem::path(folder.Path()) / picture);
    SetProgramFolder(folder.Path());
    {
        QtBackend backend;
        TApplication application;
        application.Title = kApplicationTitle;
        CreateSplash();
        CreateWindows();

        Form41->Show();
        QImage lists = Shot(backend, Form41, "price_list_window");
        EXPECT_GT(Colours(lists), 10);
        Form41->SpeedButton4Click(Form41);
        EXPECT_NE(Shot(backend, Form41, "price_list_window_help"), lists);
        Form41->Button3Click(Form41);

        Form41->BitBtn4Click(Form41);
        QImage editor = Shot(backend, Form3, "catalogue_window");
        EXPECT_EQ(editor.width(), Form3->ClientWidth());
        EXPECT_GT(Colours(editor), 20);
        Form3->SpeedButton4Click(Form3);
        EXPECT_NE(Shot(backend, Form3, "catalogue_window_help"), editor);
        Form3->Button1Click(Form3);
        Form3->Hide();
    }
    SetProgramFolder("");
}

} // namespace
