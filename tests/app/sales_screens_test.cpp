// The sales window with a document of two lines, its help panel and its note printed to a file, drawn
// through Qt on the offscreen platform.
#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

#include "app/qt_shots.h"
#include "platform/sys/files.h"
#include "shell/creation_order.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"
#include "stock/sales_note_layout.h"
#include "stock/sales_window.h"
#include "support/table_rows.h"

namespace {

// The header row in tavo5.DB and the two line rows in tavo4.DB share the document number S000001
// (M1 in the header, M8 in each line), which ties them together.
TEST(SalesScreens, DocumentWithLinesAndItsHelp) {
    ScreensApp qt;
    ScreensFolder folder;
    // Set before the windows are made and reset to empty at the end so that later tests start
    // without it.
    SetProgramFolder(TAVO_BINARY_DIR "/dist");
    AddRow("tavo5.DB", {{"M1", "S000001"}, {"M2", "¥1,250.00"}, {"M3", "甲建筑公司"}});
    AddRow("tavo4.DB", {{"M7", "G1"},
                        {"M9", "2024-03-05"},
                        {"M1", "钢管"},
                        {"M2", "Φ48"},
                        {"M10", 100},
                        {"M4", 600},
                        {"M3", "M"},
                        {"M5", 2},
                        {"M6", 1200},
                        {"M8", "S000001"}});
    AddRow("tavo4.DB", {{"M7", "K1"},
                        {"M9", "2024-03-05"},
                        {"M1", "扣件"},
                        {"M10", 50},
                        {"M4", 50},
                        {"M3", "个"},
                        {"M5", 1},
                        {"M6", 50},
                        {"M8", "S000001"}});
    {
        QtBackend backend;
        TApplication application;
        application.Title = kApplicationTitle;
        CreateSplash();
        CreateWindows();
        Form2->Show();
        // Table3 goes to its first record and the close-up handler runs as if a person had picked
        // that entry, which fills the document shown in the shot.
        Form5->Table3->First();
        Form5->DBLookupComboBox1CloseUp(Form5);
        Form5->Show();
        QImage shot = Shot(backend, Form5, "sales_document");
        EXPECT_GT(Colours(shot), 10);
        Form5->SpeedButton4Click(Form5);
        QImage help = Shot(backend, Form5, "sales_help");
        EXPECT_GT(Colours(help), 10);
        Form5->Button4Click(Form5);

        // The settings name is set before printing; the PDF is expected to hold it followed by
        // 销售单, as 华达租赁销售单.
        Form16->Edit1->SetText("华达租赁");
        const QString pdf = QString::fromStdString(folder.File("note.pdf"));
        // The print-to-file target is chosen before BitBtn2Click, so the note goes into note.pdf
        // in the test folder.
        ChoosePdf(backend, pdf.toStdString());
        Form5->BitBtn2Click(Form5);
        // The size bound only shows that more than a stub was written; the texts checked below
        // show what it holds.
        EXPECT_TRUE(QFile(pdf).size() > 10000);
        for (const char* part : {"华达租赁销售单", "S000001", "1200"}) // the PDF gives its texts back
            EXPECT_NE(PdfText(pdf.toStdString()).find(part), std::string::npos) << part;
        Form4->pageCount = 0; // as the print buttons set it
        EXPECT_GT(Colours(PagePicture(Form4->QuickRep1, "print_sales_note")), 10);
        Form5->Close();
    }
    // Puts the program folder back to empty so later tests do not run in dist.
    SetProgramFolder("");
}

} // namespace
