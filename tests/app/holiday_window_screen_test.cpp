// The holiday suspension window shown through Qt on the offscreen platform: both grids filled, at its
// size, and not blank; its note printed to the print-to-file output, the first page drawn as a picture.
#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "contracts/contract_details_window.h"
#include "platform/db/table.h"
#include "platform/sys/files.h"
#include "settlement/holiday_note_print.h"
#include "settlement/holiday_window.h"
#include "settlement/settlement_window.h"
#include "shell/creation_order.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"

namespace {

// Appends and posts one rent-out row (M18 1) to tavo21.DB for contract HT001, dated 2024-04-01,
// with the given code, name and quantity in M17.
void AddRentOut(const char* code, const char* name, double quantity) {
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    lines.Append();
    lines.FieldByName("M1")->SetAsString(code);
    lines.FieldByName("M2")->SetAsString(name);
    lines.FieldByName("M3")->SetAsString("φ48");
    lines.FieldByName("M4")->SetAsString("米");
    lines.FieldByName("M6")->SetAsFloat(0.012);
    lines.FieldByName("M8")->SetAsDateTime(EncodeDate(2024, 4, 1));
    lines.FieldByName("M10")->SetAsString("HT001");
    lines.FieldByName("M17")->SetAsFloat(quantity);
    lines.FieldByName("M18")->SetAsInteger(1);
    lines.Post();
}

TEST(HolidayWindowScreen, BothGridsAreDrawn) {
    ScreensApp qt;
    ScreensFolder folder;
    {
        QtBackend backend;
        TApplication application;
        application.Title = kApplicationTitle;
        CreateSplash();
        CreateWindows();
        // Both lines are stored before the windows read them; the customer and contract are set
        // before BitBtn3 is clicked, and then SpeedButton1 opens Form14.
        AddRentOut("G1", "钢管", 1200);
        AddRentOut("K1", "扣件", 3500);
        Form1->Edit1->SetText("宏达建筑工程有限公司");
        Form1->Edit3->SetText("HT001");
        Form1->BitBtn3->Click();
        Form14->SpeedButton1Click(Form14);
        QImage shot = Shot(backend, Form14, "holiday_window");
        // The shot must be exactly 792×559 and hold more than 20 colours, and Form14's Table1 must
        // hold 3 records.
        EXPECT_EQ(shot.width(), 792);
        EXPECT_EQ(shot.height(), 559);
        EXPECT_GT(Colours(shot), 20);
        EXPECT_EQ(Form14->Table1->RecordCount(), 3);
        Form14->SpeedButton4Click(Form14);
        Shot(backend, Form14, "holiday_window_help");
        Form14->Button2Click(Form14);

        // The names set in Form16 are filled in before printing; ChoosePdf sends the next print to
        // note.pdf in the temporary folder.
        Form16->Edit1->SetText("华达租赁");
        Form16->Edit2->SetText("0571-88886666");
        const QString pdf = QString::fromStdString(folder.File("note.pdf"));
        ChoosePdf(backend, pdf.toStdString());
        Form14->BitBtn2->Click();
        EXPECT_TRUE(QFile(pdf).size() > 10000);
        // Every listed text must appear in the text read back from the PDF, and the streamed part
        // names the one missing.
        for (const char* part : {"HT001", "宏达建筑工程有限公司", "φ48", "1200", "3500"}) // the PDF gives its texts back
            EXPECT_NE(PdfText(pdf.toStdString()).find(part), std::string::npos) << part;
        QImage page = PagePicture(Form49->QuickRep1, "print_holiday_note");
        EXPECT_GT(DarkPixels(page, QRect(250, 40, 300, 30)), 100) << "the title";
        EXPECT_GT(DarkPixels(page, QRect(30, 138, 700, 75)), 300) << "the header and two lines";
        // The label box starts below three 25-pixel rows from 138, plus 12: 138 + 75 + 12 = 225.
        EXPECT_GT(DarkPixels(page, QRect(30, 3 * 25 + 138 + 12, 60, 20)), 20) << "出租方：";
        Form14->Hide();
    }
}

} // namespace
