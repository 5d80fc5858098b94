// The manual settlement sheet with lines and its printed first page through Qt on the offscreen platform
// (pictures written to the build folder for a person to look at).
#include <QImage>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "platform/sys/files.h"
#include "settlement/settlement_fixture.h"
#include "settlement/sheet_print_layout.h"
#include "shell/creation_order.h"
#include "shell/settings_window.h"

namespace {

void WriteSheetLine(const char* name, const char* size, double quantity, double amount, double compensation) {
    TTable lines;
    lines.SetTableName("tavo2.DB");
    lines.Open();
    lines.Append();
    lines.FieldByName("M10")->SetAsString("C1");
    lines.FieldByName("M1")->SetAsString("GG6");
    lines.FieldByName("M2")->SetAsString(name);
    lines.FieldByName("M3")->SetAsString(size);
    lines.FieldByName("M4")->SetAsString("米");
    lines.FieldByName("M14")->SetAsString("2024-03-01");
    lines.FieldByName("M8")->SetAsString("2024-03-10");
    lines.FieldByName("M11")->SetAsFloat(quantity / 6);
    lines.FieldByName("M5")->SetAsFloat(quantity);
    lines.FieldByName("M6")->SetAsFloat(0.02);
    lines.FieldByName("M7")->SetAsFloat(amount);
    lines.FieldByName("M13")->SetAsFloat(compensation);
    lines.FieldByName("M12")->SetAsFloat(compensation ? quantity * compensation : 0);
    lines.Post();
}

TEST(SheetScreens, TheSheetWithLinesAndItsPrintedPage) {
    ScreensApp qt;
    ScreensFolder folder;
    SetProgramFolder(TAVO_BINARY_DIR "/dist");
    WriteContract({"C1", "否", ""});
    WriteSheetLine("钢管", "6米", 600, 108, 0);
    WriteSheetLine("钢管", "3米", 300, 54, 0);
    WriteSheetLine("扣件", "丢失", 3, 0, 50);
    {
        QtBackend backend;
        TApplication application;
        CreateSplash();
        CreateWindows();
        Form16->Edit1->SetText("华达");
        Form2->Edit1->SetText("C1");
        Form2->PanelC();
        UserInput::Click(Form2->SpeedButton6);
        UserInput::Click(Form1->RadioButton1);
        UserInput::Click(Form1->Button1);
        EXPECT_GT(Colours(Shot(backend, Form1, "settlement_sheet")), 8);

        // 打印 to the print-to-file output, then its first page as the Qt renderer draws it.
        ChoosePdf(backend, folder.File("sheet.pdf"));
        UserInput::Click(Form1->Button5);
        for (const char* part : {"华达租赁结算单", "C1", "6米", "108"}) // the PDF gives its texts back
            EXPECT_NE(PdfText(folder.File("sheet.pdf")).find(part), std::string::npos) << part;
        const QImage page = PagePicture(Form7->QuickRep1, "print_settlement_sheet", QSize(688, 971));
        EXPECT_GT(Colours(page), 2);
        Form1->Hide();
    }
}

} // namespace
