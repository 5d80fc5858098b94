// A rent-out note printed through Qt on the offscreen platform to the print-to-file output, and its first
// page drawn as a picture (written to the build folder for a person to look at) that is not blank and
// shows its Chinese texts in the Song face; the PDF gives its texts back.
#include <QFile>
#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "billing/bill_layouts.h"
#include "contracts/note_printing.h"
#include "contracts/rent_out_note_layout.h"
#include "contracts/return_subtotal_layout.h"
#include "platform/sys/files.h"
#include "settlement/settlement_window.h"
#include "shell/creation_order.h"
#include "shell/settings_window.h"

namespace {

TEST(NotePrintScreens, RentOutNotePrintsToFileWithChineseText) {
    ScreensApp qt;
    ScreensFolder folder;
    {
        QtBackend backend;
        TApplication application;
        CreateSplash();
        CreateWindows();
        Form16->Edit1->SetText("华达租赁");
        Form16->Edit2->SetText("0571-88886666");
        for (int i = 1; i <= 40; ++i) {
            LineTables->RentOutLines().Append();
            LineTables->RentOutLines().FieldByName("M2")->SetAsString("钢管");
            LineTables->RentOutLines().FieldByName("M3")->SetAsString("Φ48×3.5");
            LineTables->RentOutLines().FieldByName("M8")->SetAsString("2024-05-07");
            LineTables->RentOutLines().FieldByName("M16")->SetAsString(std::to_string(i * 10));
            LineTables->RentOutLines().FieldByName("M17")->SetAsString(std::to_string(i * 60));
            LineTables->RentOutLines().FieldByName("M4")->SetAsString("米");
            LineTables->RentOutLines().FieldByName("M6")->SetAsString("0.01");
            LineTables->RentOutLines().Post();
        }

        // 打印机设置 chose the print-to-file output.
        const QString pdf = QString::fromStdString(folder.File("note.pdf"));
        ChoosePdf(backend, pdf.toStdString());
        NotePrintSource source;
        source.caption = "出租单";
        source.customer = "张三建筑公司";
        source.documentNumber = "C001-1";
        PrintRentOutNote(source);
        QFile printed(pdf);
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
        EXPECT_TRUE(printed.read(4) == "%PDF");
        EXPECT_GT(printed.size(), 10000);
        const std::string text = PdfText(pdf.toStdString());
        for (const char* part : {"华达租赁租赁出库单", "C001-1", "Φ48×3.5", "2024-05-07", "400", "0571-88886666"})
            EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;

        QImage page = PagePicture(Form6->QuickRep1, "print_rent_out_note");
        EXPECT_GT(DarkPixels(page, QRect(250, 40, 300, 30)), 100) << "the title";
        EXPECT_GT(DarkPixels(page, QRect(30, 1020, 60, 20)), 20) << "出租方：";
        // The other layouts, empty: header block and footer at 150 and 185.
        for (auto [report, name] :
             {std::pair<TQuickRep*, const char*>{Form17->QuickRep3, "print_return_note"},
              {Form40->QuickRep3, "print_return_note_subtotals"},
              {Form6->QuickRep2, "print_balance_sheet"}}) {
            QImage empty = PagePicture(report, name);
            EXPECT_GT(DarkPixels(empty, QRect(30, 140, 100, 60)), 20) << name << ": the footer";
        }

        QFont song(ReportFontFamily("宋体"));
        EXPECT_EQ(QFontInfo(song).family(), "AR PL UMing CN");
        EXPECT_TRUE(QRawFont::fromFont(song).supportsCharacter(QChar(0x79DF))); // 租
    }
}

} // namespace
