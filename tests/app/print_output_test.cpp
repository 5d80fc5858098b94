// Printing through Qt on the offscreen platform to "打印到文件(PDF)": the notes read back from their PDF
// files with every character, a failed print says why in Chinese and the next print works (also through a
// preview), the question where each print to a file goes, and the message when there is nothing to print to.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <memory>

#include "app/print_measures.h"
#include "app/qt_shots.h"
#include "support/file_size_limit.h"
#include "billing/bill_layouts.h"
#include "contracts/note_printing.h"
#include "contracts/rent_out_note_layout.h"
#include "contracts/rent_out_subtotal_layout.h"
#include "contracts/return_subtotal_layout.h"
#include "platform/db/table.h"
#include "platform/sys/text.h"
#include "platform/vcl/printer_error.h"
#include "settlement/holiday_note_print.h"
#include "settlement/settlement_window.h"
#include "settlement/sheet_print_layout.h"
#include "shell/creation_order.h"
#include "shell/settings_window.h"
#include "stock/sales_note_layout.h"

namespace {

const char* const kRemark = "修理费-弯曲|5根";
const char* const kSpec = "Φ48*3.5";
const char* const kLongSpec = "Φ48*3.5*6m"; // ten characters: the length tells a 6 m pipe from a 3 m one

void AddLine(TTable& lines, const char* quantityField, const char* remark) {
    lines.Append();
    lines.FieldByName("M2")->SetAsString("钢管");
    lines.FieldByName("M3")->SetAsString(kSpec);
    lines.FieldByName("M4")->SetAsString("米");
    lines.FieldByName("M6")->SetAsString("0.012");
    lines.FieldByName("M8")->SetAsString("2026-03-05");
    lines.FieldByName(quantityField)->SetAsString("1234.5");
    lines.FieldByName("M19")->SetAsString(remark);
    lines.Post();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The program with every window, printing to PDF files in a folder of the test.
class PrintOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateSplash();
        CreateWindows();
        Form16->Edit1->SetText("华达租赁");
        Form16->Edit2->SetText("0571-88886666");
    }
    std::string File(const std::string& name) { return folder.File(name); }
    // Prints the return note of one line to the chosen file; false with the failure's text.
    bool PrintReturnNoteTo(const std::string& file, std::string& failure) {
        ChoosePdf(backend, file);
        try {
            PrintReturnNote(ReturnSource());
            return true;
        } catch (const EPrinter& error) {
            failure = error.what();
            return false;
        }
    }
    // In the preview about to open: 打印; the save dialog that comes is answered apart.
    static void PrintFromPreviewSoon() {
        QTimer::singleShot(0, [] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(preview, nullptr);
            for (QAction* action : preview->findChildren<QAction*>())
                if (action->text() == QString::fromUtf8("打印")) return action->trigger();
            ADD_FAILURE() << "no 打印 in the preview";
        });
    }
    static NotePrintSource ReturnSource() {
        NotePrintSource source;
        source.caption = "退租单";
        source.customer = "张三建筑公司";
        source.documentNumber = "HT2026001-2";
        return source;
    }

    ScreensApp qt;
    ScreensFolder folder;
    QtBackend backend;
    TApplication application;
    std::string asked;
};

TEST_F(PrintOutputTest, NotesAndBalanceSheetReadBackWhole) {
    AddLine(LineTables->RentOutLines(), "M17", "");
    AddLine(LineTables->ReturnLines(), "M5", kRemark);

    ChoosePdf(backend, File("rent_out.pdf"));
    NotePrintSource rentOut;
    rentOut.caption = "出租单";
    rentOut.customer = "张三建筑公司";
    rentOut.documentNumber = "HT2026001-1";
    PrintRentOutNote(rentOut);
    ChoosePdf(backend, File("return.pdf"));
    PrintReturnNote(ReturnSource());
    ChoosePdf(backend, File("return_subtotals.pdf"));
    NotePrintSource subtotals = ReturnSource();
    subtotals.subtotalView = true;
    subtotals.subtotalRows = &LineTables->ReturnLines();
    PrintReturnNote(subtotals);

    TTable balance;
    balance.SetTableName("bkwt.db");
    balance.Open();
    balance.Append();
    balance.FieldByName("M2")->SetAsString("钢管");
    balance.FieldByName("M3")->SetAsString(kSpec);
    balance.FieldByName("wtsl")->SetAsString("1234.5");
    balance.Post();
    Form6->QuickRep2->DataSet = &balance;
    Form6->QRLabel19->Caption = "华达租赁退还情况";
    Form6->QRLabel33->Caption = "HT2026001";
    Form6->pageCount = 0;
    ChoosePdf(backend, File("balance.pdf"));
    Form6->QuickRep2->Print();

    struct Case {
        const char* file;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"rent_out.pdf", {"华达租赁租赁出库单", "HT2026001-1", kSpec, "1234.5", "0571-88886666"}},
        {"return.pdf", {"华达租赁租赁退库单", "HT2026001-2", kSpec, "1234.5", kRemark}},
        {"return_subtotals.pdf", {"华达租赁租赁退库单", "HT2026001-2", kSpec, kRemark}},
        {"balance.pdf", {"HT2026001", kSpec, "1234.5"}},
    };
    for (const Case& c : cases) {
        const std::string text = PdfText(File(c.file));
        for (const std::string& part : c.texts)
            EXPECT_TRUE(Contains(text, part)) << c.file << " lacks " << part << ":\n" << text;
    }

    // The remark fits its cell on both return notes, as the Song face draws it.
    for (TQuickRep* note : {Form17->QuickRep3, Form40->QuickRep3}) {
        note->DataSet = &LineTables->ReturnLines();
        const ReportDocument layout = note->Layout(); // kept for the loop: its pages are looped over
        for (const ReportText& cell : layout.pages.at(0).texts)
            if (cell.text == kRemark) {
                EXPECT_LE(DrawnWidth(cell), cell.width) << note->Name;
            }
    }
    PagePicture(Form17->QuickRep3, "print_return_note_remark");
}

// A large figure for a cell of the layout: its column's caption tells a count of days or pieces or a
// quantity; any other column takes the amount given.
std::string Large(const TQuickRep& report, const TQRDBText& cell, const std::string& amount) {
    for (const TQRPrintable* item : report.ColumnHeader->Items())
        if (auto* caption = dynamic_cast<const TQRLabel*>(item);
            caption && caption->Name == cell.Name + ".caption") {
            if (Contains(caption->Caption, "天数")) return "36500";
            if (Contains(caption->Caption, "件数")) return "99999";
            if (Contains(caption->Caption, "数量")) return "99999.999";
        }
    return amount;
}

// Every layout that prints figures, filled with large ones: each figure is printed whole inside its own cell,
// smaller where it must be; on the manual sheet, whose widths are given, one too wide even at 6 points keeps
// its leading digits and loses its end. On the bills every column title and a ten-character 规格 stand
// whole in their cells too.
TEST_F(PrintOutputTest, EveryFigureIsPrintedWholeInItsCell) {
    struct Case {
        TQuickRep* report;
        const char* rows; // the table file of its rows, none: the layout's own table
        const char* picture = nullptr;
        bool givenWidths = false;
        bool feeRemarks = false; // a return's fee remark stands whole in 备注
        bool wholeTexts = false; // a bill: titles and 规格 whole
    };
    const Case cases[] = {
        {Form6->QuickRep1, "tavo21.DB"},
        {Form39->QuickRep1, "tavo21t.DB"},
        {Form17->QuickRep3, "tavo21.DB", nullptr, false, true},
        {Form40->QuickRep3, "tavo21t.DB", nullptr, false, true},
        {Form6->QuickRep2, "bkwt.db"},
        {Form49->QuickRep1, "tavojrt.DB"},
        {Form4->QuickRep1, nullptr},
        {Form7->QuickRep1, nullptr, nullptr, true},
        {Form17->QuickRep1.report, "tavo2t.DB", "print_bill_deduction_large", false, true, true},
        {Form38->QuickRep1.report, "tavo2t.DB", nullptr, false, true, true},
        {Form17->QuickRep4.report, "tavo2t.DB", "print_bill_cumulative_large", false, true, true},
        {Form17->QuickRep2.report, "tavo2t.DB", "print_bill_landscape_large", false, true, true},
        {Form38->QuickRep2.report, "tavo2t.DB", nullptr, false, true, true},
        {Form50->QuickRep4.report, "tavo2t.DB", "print_bill_straight_large", false, true, true},
    };
    // A line rent, a total and a quantity in the columns of amounts and prices.
    const char* const values[] = {"1234567.891", "123456789.12", "99999.999"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report->Owner()->Name + "." + c.report->Name);
        const ReportRows bound(c.report, c.rows);
        TTable* const rows = bound.Table();
        ASSERT_NE(rows, nullptr);
        for (const char* value : values) {
            rows->Append();
            for (TQRPrintable* item : c.report->Detail->Items())
                if (auto* cell = dynamic_cast<TQRDBText*>(item); cell && cell->Figure)
                    rows->FieldByName(cell->DataField)->SetAsString(Large(*c.report, *cell, value));
                else if (cell && LowerCase(cell->DataField) == "m19")
                    rows->FieldByName(cell->DataField)->SetAsString(kRemark);
                else if (cell && LowerCase(cell->DataField) == "m3")
                    rows->FieldByName(cell->DataField)->SetAsString(c.wholeTexts ? kLongSpec : kSpec);
            rows->Post();
        }
        const ReportPage page = c.report->Layout().pages.at(0);
        const std::string pdf = File(c.report->Owner()->Name + c.report->Name + ".pdf");
        ChoosePdf(backend, pdf);
        c.report->Print();
        const std::vector<PdfWord> words = PdfWords(pdf);
        int figures = 0, remarks = 0, titles = 0;
        for (const ReportText& text : page.texts) {
            const bool title = text.name.ends_with(".caption") || text.name.ends_with(".group");
            if (c.wholeTexts && (title || text.text == kLongSpec)) {
                titles += title;
                EXPECT_LE(DrawnWidth(text), text.width) << text.name << " " << text.text;
                EXPECT_TRUE(StandsInCell(words, text)) << text.name << " " << text.text;
            }
            if (c.feeRemarks && text.text == kRemark) {
                ++remarks;
                EXPECT_LE(DrawnWidth(text), text.width) << text.name;
            }
            if (!text.figure || text.text.empty()) continue;
            ++figures;
            const bool fits = DrawnWidth(text) <= text.width;
            if (c.givenWidths && !fits) {
                EXPECT_EQ(text.font.size, 6) << text.name << " " << text.text;
                EXPECT_EQ(text.alignment, ReportAlignment::Left) << text.name << " " << text.text;
            } else {
                EXPECT_TRUE(fits) << text.name << " " << text.text << " at " << text.font.size;
                EXPECT_GE(text.font.size, 6) << text.name;
                EXPECT_TRUE(StandsInCell(words, text)) << text.name << " " << text.text;
            }
        }
        EXPECT_GE(figures, 9) << "figures printed";
        EXPECT_EQ(remarks, c.feeRemarks ? 3 : 0);
        if (c.wholeTexts) {
            EXPECT_GE(titles, 10) << "column titles printed";
        }
        if (c.picture)
            PagePicture(c.report, c.picture, page.width > page.height ? QSize(1123, 794) : QSize(794, 1123));
    }

    // At the floor: the sheet's 日租金 holds a line rent at 6 points exactly, its 赔付额 no total.
    const ReportPage sheet = Form7->QuickRep1->Layout().pages.at(0);
    const ReportText& rent = *std::find_if(sheet.texts.begin(), sheet.texts.end(), [](const ReportText& t) {
        return t.name == "QuickRep1.M6" && t.text == "1234567.891";
    });
    EXPECT_EQ(rent.font.size, 6);
    EXPECT_EQ(rent.alignment, ReportAlignment::Right);
    const ReportText& total = *std::find_if(sheet.texts.begin(), sheet.texts.end(), [](const ReportText& t) {
        return t.name == "QuickRep1.M13" && t.text == "123456789.12";
    });
    EXPECT_EQ(total.font.size, 6);
    EXPECT_EQ(total.alignment, ReportAlignment::Left);
    const std::vector<PdfWord> words = PdfWords(File("Form7QuickRep1.pdf"));
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const PdfWord& w) {
        return w.text == total.text && std::abs(w.left - total.left * 0.75) < 0.5;
    })) << "the total begins at its cell's left edge";
}

// A failed print says why, writes nothing, and the next print to a good file works.
TEST_F(PrintOutputTest, AFailedPrintIsToldAndTheNextOneWorks) {
    AddLine(LineTables->ReturnLines(), "M5", kRemark);
    const std::string missing = File("无此文件夹/return.pdf");
    struct Case {
        PrinterChoice choice;
        std::string failure;
    };
    PrinterChoice toMissingFolder, toNoSuchPrinter;
    toMissingFolder.pdfFile = QString::fromStdString(missing);
    toNoSuchPrinter.printerName = "不存在的打印机";
    const Case cases[] = {
        {toMissingFolder, "无法写入文件“" + missing + "”，请重新打印并另选保存位置！"},
        {toNoSuchPrinter, "打印失败，请检查打印机后重新打印！"},
    };
    for (const Case& c : cases) {
        backend.SetChoice(c.choice);
        if (!c.choice.pdfFile.isEmpty()) AnswerPdfFile(backend, missing);
        try {
            PrintReturnNote(ReturnSource());
            ADD_FAILURE() << "printed to " << c.failure;
        } catch (const EPrinter& error) {
            EXPECT_EQ(error.what(), c.failure);
        }
        EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));
        std::string failure;
        const std::string good = File("good.pdf");
        QFile::remove(QString::fromStdString(good));
        EXPECT_TRUE(PrintReturnNoteTo(good, failure)) << failure;
        EXPECT_TRUE(Contains(PdfText(good), kRemark));
    }

    // Nothing to print to: no printer on the system and no file chosen.
    backend.SetPrinterList([] { return QStringList(); });
    backend.SetChoice(PrinterChoice());
    try {
        PrintReturnNote(ReturnSource());
        ADD_FAILURE() << "printed without a printer";
    } catch (const EPrinter& error) {
        EXPECT_STREQ(error.what(), "没有可用的打印机，请先在“打印机设置”中选择打印机或“打印到文件(PDF)”！");
    }
}

// A print whose file cannot be written whole (the disk fills up after 8 KB of it) says so in Chinese and
// leaves no file, neither the chosen one nor a temporary one, printed at once or from a preview; a file
// there before stays as it was. With room again the same print is whole.
TEST_F(PrintOutputTest, APrintToAFullDiskIsToldAndLeavesNoFile) {
    AddLine(LineTables->ReturnLines(), "M5", kRemark);
    const QString prints = QString::fromStdString(File("prints"));
    ASSERT_TRUE(QDir().mkpath(prints));
    const std::string file = File("prints/退租单.pdf");
    auto print = [&](bool fromPreview) {
        ChoosePdf(backend, file);
        if (fromPreview) PrintFromPreviewSoon();
        try {
            fromPreview ? PreviewReturnNote(ReturnSource()) : PrintReturnNote(ReturnSource());
        } catch (const EPrinter& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    for (const bool fromPreview : {false, true}) {
        SCOPED_TRACE(fromPreview ? "from a preview" : "at once");
        std::string failure;
        {
            FileSizeLimit full(8 * 1024);
            failure = print(fromPreview);
        }
        EXPECT_EQ(failure, "无法写入文件“" + file + "”，请重新打印并另选保存位置！");
        EXPECT_EQ(QDir(prints).entryList(QDir::Files | QDir::Hidden).size(), 0);

        EXPECT_EQ(print(fromPreview), "");
        EXPECT_TRUE(Contains(PdfText(file), kRemark));
        EXPECT_EQ(QDir(prints).entryList(QDir::Files | QDir::Hidden), QStringList{"退租单.pdf"});

        // Over the whole file: the failed print leaves it as it was.
        QFile whole(QString::fromStdString(file));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray before = whole.readAll();
        whole.close();
        WhenInFront<QMessageBox>(backend, [](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QString::fromUtf8("是")) b->click();
        });
        {
            FileSizeLimit full(8 * 1024);
            failure = print(fromPreview);
        }
        EXPECT_EQ(failure, "无法写入文件“" + file + "”，请重新打印并另选保存位置！");
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        EXPECT_EQ(whole.readAll(), before);
        whole.close();
        EXPECT_EQ(QDir(prints).entryList(QDir::Files | QDir::Hidden), QStringList{"退租单.pdf"});
        QFile::remove(QString::fromStdString(file));
    }
}

// With the PDF choice every print asks where: the save dialog proposes the document number and the print's
// title in the folder printed to last, so two prints in a row leave two files; a name that exists is
// replaced only after 是 (否 asks again), and 取消 prints nothing and says nothing.
TEST_F(PrintOutputTest, EveryPrintToAFileAsksWhere) {
    AddLine(LineTables->ReturnLines(), "M5", kRemark);
    const QString prints = QString::fromStdString(File("prints"));
    ASSERT_TRUE(QDir().mkpath(prints));
    const std::string chosen = File("设置.pdf"), first = File("prints/甲.pdf");
    const std::string proposedName = "HT2026001-2 租赁退库单.pdf";
    PrinterChoice choice;
    choice.pdfFile = QString::fromStdString(chosen);
    backend.SetChoice(choice);

    std::string proposed;
    AnswerPdfFile(backend, first, &proposed);
    PrintReturnNote(ReturnSource());
    EXPECT_EQ(proposed, File(proposedName)) << "in the folder 打印机设置 chose";
    // The second print asks too, from the folder used last; 取消 there prints nothing and says nothing.
    bool told = false;
    std::unique_ptr<QTimer> watch(WhenInFront<QMessageBox>(backend, [&told](QMessageBox* box) {
        told = true;
        box->close();
    }));
    AnswerPdfFile(backend, "", &proposed);
    PrintReturnNote(ReturnSource());
    watch.reset();
    EXPECT_FALSE(told);
    EXPECT_EQ(proposed, File("prints/" + proposedName));
    EXPECT_EQ(QDir(prints).entryList(QDir::Files).size(), 1);
    AnswerPdfFile(backend, proposed);
    PrintReturnNote(ReturnSource());
    for (const std::string& file : {first, proposed})
        EXPECT_TRUE(Contains(PdfText(file), kRemark)) << file;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(chosen)));

    // 甲.pdf chosen again: 否 asks where again (取消 there leaves the file as it was); 是 replaces it.
    QFile old(QString::fromStdString(first));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    auto readFirst = [&] {
        QFile now(QString::fromStdString(first));
        return now.open(QIODevice::ReadOnly) ? now.read(4).toStdString() : std::string();
    };
    for (const char* answer : {"否", "是"}) {
        SCOPED_TRACE(answer);
        asked.clear();
        std::string askedAgain;
        AnswerPdfFile(backend, first);
        WhenInFront<QMessageBox>(backend, [&, answer](QMessageBox* box) {
            asked = box->text().toStdString();
            if (std::string(answer) == "否") AnswerPdfFile(backend, "", &askedAgain);
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QString::fromUtf8(answer)) b->click();
        });
        PrintReturnNote(ReturnSource());
        EXPECT_EQ(asked, "文件“" + first + "”已存在，是否覆盖？");
        EXPECT_EQ(askedAgain, std::string(answer) == "否" ? first : "");
        EXPECT_EQ(readFirst(), std::string(answer) == "是" ? "%PDF" : "old");
    }
    EXPECT_EQ(QDir(prints).entryList(QDir::Files).size(), 2);
}

// Printing from a preview to a file asks where as every print does: the file chosen is written and kept
// for the next print; 取消 leaves the preview open and prints nothing; a print that fails there is told once
// the preview has closed, and the next print works.
TEST_F(PrintOutputTest, PrintingFromAPreview) {
    AddLine(LineTables->ReturnLines(), "M5", kRemark);
    const QString folderOfPrints = QString::fromStdString(File("prints"));

    std::string failure;
    EXPECT_FALSE(PrintReturnNoteTo(File("无此文件夹/a.pdf"), failure));
    ASSERT_TRUE(QDir().mkpath(folderOfPrints));
    const QString first = folderOfPrints + "/first.pdf";
    PrintFromPreviewSoon();
    AnswerPdfFile(backend, first.toStdString());
    PreviewReturnNote(ReturnSource());
    EXPECT_TRUE(Contains(PdfText(first.toStdString()), kRemark));
    EXPECT_EQ(backend.Choice().pdfFile, first) << "the file chosen is kept";

    // To a file: the save dialog proposes the note's name beside the last file; 取消 leaves the preview open.
    std::string proposed;
    PrintFromPreviewSoon();
    WhenInFront<QFileDialog>(backend, [&proposed](QFileDialog* dialog) {
        proposed = dialog->selectedFiles().value(0).toStdString();
        dialog->reject();
        QTimer::singleShot(0, [] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(preview, nullptr) << "the preview stays after 取消";
            preview->close();
        });
    });
    PreviewReturnNote(ReturnSource());
    EXPECT_EQ(proposed, folderOfPrints.toStdString() + "/HT2026001-2 租赁退库单.pdf");
    EXPECT_EQ(QDir(folderOfPrints).entryList(QDir::Files).size(), 1);

    // The folder goes while the save dialog closes: the print fails and is told after the preview.
    const QString second = folderOfPrints + "/second.pdf";
    PrintFromPreviewSoon();
    WhenInFront<QFileDialog>(backend, [second, folderOfPrints](QFileDialog* dialog) {
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(second);
        QObject::connect(dialog, &QDialog::accepted, [folderOfPrints] { QDir(folderOfPrints).removeRecursively(); });
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog checks the name as its 保存 does
    });
    try {
        PreviewReturnNote(ReturnSource());
        ADD_FAILURE() << "the failed print from the preview was not told";
    } catch (const EPrinter& error) {
        EXPECT_EQ(error.what(), "无法写入文件“" + second.toStdString() + "”，请重新打印并另选保存位置！");
    }
    EXPECT_FALSE(QFile::exists(second));
    const std::string good = File("good.pdf");
    EXPECT_TRUE(PrintReturnNoteTo(good, failure)) << failure;
    EXPECT_TRUE(Contains(PdfText(good), kRemark));
}

} // namespace
