// Preview and print of the rent-out and return notes: the layout by the subtotal view, the titles, the
// number in 合并显示, the line being typed left first by the buttons, stay-on-top during a preview, and the
// pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "billing/bill_layouts.h"
#include "contracts/current_contract.h"
#include "contracts/document_window.h"
#include "contracts/note_printing.h"
#include "contracts/rent_out_note_layout.h"
#include "contracts/rent_out_subtotal_layout.h"
#include "contracts/return_subtotal_layout.h"
#include "shell/settings_window.h"
#include "support/app_fixture.h"
#include "support/document_fixture.h"
#include "support/exact_rows.h"
#include "support/report_texts.h"

namespace {

using Strings = std::vector<std::string>;

// Fixture for the note tests: it fills the company name and phone that the notes print, makes
// contract C001 current, and filters the shared line tables by direction so each window sees only
// its own lines.
class NotePrintingTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Edit1 is prefixed to every note title ("华达租赁" + "租赁出库单") and Edit2 is the phone printed
        // in QRLabel40 and QRLabel5; an empty Edit1 leaves just the bare title.
        Form16->Edit1->SetText("华达租赁");
        Form16->Edit2->SetText("0571-88886666");
        // C001 is the number the notes print in merged mode (displayMode 2), in place of the
        // document number C001-1 that Source supplies.
        Current->Set("", "C001");
        // Each window shows its direction's lines, as the document windows filter them.
        LineTables->RentOutLines().SetFilter("M18 <> -1");
        LineTables->RentOutLines().SetFiltered(true);
        LineTables->ReturnLines().SetFilter("M18 = -1");
        LineTables->ReturnLines().SetFiltered(true);
    }

    // Appends `count` posted lines whose pieces (M16) run 1..count, so a test can tell from M16
    // which line landed on which page; all lines share one date and, by default, the name 钢管.
    static void AddLines(TTable& lines, int count, const std::string& name = "钢管") {
        for (int i = 1; i <= count; ++i) {
            lines.Append();
            // The table is picked out by address; only return lines get M18 = -1, which the
            // ReturnLines filter from SetUp requires, so a line added without it would not show in
            // the return table.
            if (&lines == &LineTables->ReturnLines()) lines.FieldByName("M18")->SetAsString("-1");
            lines.FieldByName("M2")->SetAsString(name);
            lines.FieldByName("M8")->SetAsString("2024-05-07");
            lines.FieldByName("M16")->SetAsString(std::to_string(i));
            lines.Post();
        }
    }

    // Every test's note carries customer 张三 and document number C001-1; the other fields keep
    // their defaults (plain view, display mode 0, no subtotal table) unless a test sets them.
    static NotePrintSource Source(TForm* window, const std::string& caption) {
        NotePrintSource source;
        source.window = window;
        source.caption = caption;
        source.customer = "张三";
        source.documentNumber = "C001-1";
        return source;
    }

    // Counts the rows actually written to tavo21.DB through a separate table, so a line still in
    // insert state in the window's table is not counted.
    static int StoredLines() {
        TTable stored;
        stored.SetTableName("tavo21.DB");
        stored.Open();
        return stored.RecordCount();
    }
};

// 36 lines split as 35 + 1. Footer tops follow rows × 25 + 150 for QRLabel12/13 and rows × 25 +
// 185 for QRLabel31/40: page 1 gives 35 × 25 + 150 = 1025 and 1060, page 2 gives 1 × 25 + 150 =
// 175 and 210.
TEST_F(NotePrintingTest, RentOutNoteOfTwoPages) {
    AddLines(LineTables->RentOutLines(), 36);
    // The stale 9 has to be replaced by the real count, 2, as checked at the end.
    Form6->pageCount = 9;
    PreviewRentOutNote(Source(Form18, "出租单"));

    ASSERT_EQ(backend.Previews().size(), 1u);
    const ReportDocument& doc = backend.Previews()[0];
    EXPECT_EQ(doc.title, "租赁出库单");
    ASSERT_EQ(doc.pages.size(), 2u);
    const int footer[2][2] = {{1025, 1060}, {175, 210}};
    const size_t rows[2] = {35, 1};
    for (int p = 0; p < 2; ++p) {
        const ReportPage& page = doc.pages[p];
        EXPECT_EQ(page.width, 794);
        EXPECT_EQ(Text(page, "QRLabel1").text, "华达租赁租赁出库单");
        EXPECT_TRUE(Text(page, "QRLabel1").font.bold);
        EXPECT_EQ(Text(page, "QRLabel1").font.size, 14);
        EXPECT_EQ(Text(page, "QRLabel4").text + Text(page, "QRLabel14").text, "客户名称：张三");
        EXPECT_EQ(Text(page, "QRLabel15").text + Text(page, "QRLabel34").text, "单 据 号：C001-1");
        EXPECT_EQ(Text(page, "QRLabel11").text, "打印时间：2024-05-07 10:00:00");
        EXPECT_EQ(Text(page, "QRLabel5").text, "单位 ：元");
        EXPECT_EQ(Text(page, "QRLabel12").top, footer[p][0]);
        EXPECT_EQ(Text(page, "QRLabel13").top, footer[p][0]);
        EXPECT_EQ(Text(page, "QRLabel31").top, footer[p][1]);
        EXPECT_EQ(Text(page, "QRLabel40").top, footer[p][1]);
        EXPECT_EQ(Text(page, "QRLabel40").text, "0571-88886666");
        EXPECT_EQ(Texts(page, "QuickRep1.M2").size(), rows[p]);
        EXPECT_EQ(Texts(page, "QuickRep1.M8.caption"), Strings{"出库日期"});
    }
    // In the plain rent-out layout the first line sits at 138; the subtotal layout starts it at
    // 142.
    EXPECT_EQ(Text(doc.pages[0], "QuickRep1.M2").top, 138);
    // Only the 36th line spills onto page two.
    EXPECT_EQ(Texts(doc.pages[1], "QuickRep1.M16"), Strings{"36"});
    EXPECT_EQ(Form6->pageCount, 2);
}

// The subtotal table holds 3 rows (two lines plus 小计), while each window table holds 1, so the row
// count shows which source was printed. Each case also names the layout's pageCount that must be
// the only one set to 1. Captions 出租单 and 退租单 become 出库单 and 退库单, while 借入单 and 返还单 are kept.
TEST_F(NotePrintingTest, LayoutAndTitleFollowTheWindow) {
    TTable subtotals;
    subtotals.SetTableName("tavo21t.DB");
    subtotals.Open();
    AddLines(subtotals, 2);
    AddLines(subtotals, 1, "小计");
    AddLines(LineTables->RentOutLines(), 1);
    AddLines(LineTables->ReturnLines(), 1);

    struct Case {
        bool rentOut, subtotalView;
        const char* caption;
        const char* company;
        int* pageCount;
        const char* titleLabel;
        const char* title;
        size_t rows;
    } cases[] = {
        {true, false, "出租单", "华达租赁", &Form6->pageCount, "QRLabel1", "华达租赁租赁出库单", 1},
        {true, false, "借入单", "", &Form6->pageCount, "QRLabel1", "租赁借入单", 1},
        {true, true, "出租单", "", &Form39->pageCount, "QRLabel1", "租赁出库单", 3},
        {false, false, "退租单", "华达租赁", &Form17->pageCount, "QRLabel35", "华达租赁租赁退库单", 1},
        {false, true, "返还单", "华达租赁", &Form40->pageCount, "QRLabel35", "华达租赁租赁返还单", 3},
        {false, false, "返还单", "", &Form17->pageCount, "QRLabel35", "租赁返还单", 1},
    };
    for (const Case& c : cases) {
        // All four counters are cleared each round so the sum checked below proves that exactly
        // one layout ran.
        Form6->pageCount = Form39->pageCount = Form40->pageCount = Form17->pageCount = 0;
        Form16->Edit1->SetText(c.company);
        // The cast gives both branches of the conditional a common pointer type.
        NotePrintSource source = Source(c.rentOut ? static_cast<TForm*>(Form18) : Form19, c.caption);
        source.subtotalView = c.subtotalView;
        source.subtotalRows = &subtotals;
        c.rentOut ? PrintRentOutNote(source) : PrintReturnNote(source);

        // at(0) fails the test outright if the print produced no page.
        const ReportPage& page = backend.Prints().back().pages.at(0);
        EXPECT_EQ(Text(page, c.titleLabel).text, c.title) << c.caption;
        EXPECT_EQ(*c.pageCount, 1) << c.title << ": the layout that ran";
        EXPECT_EQ(Form6->pageCount + Form39->pageCount + Form40->pageCount + Form17->pageCount, 1);
        // Rent-out notes name their rows QuickRep1, return notes QuickRep3; substr(0, 10) keeps
        // the prefix with its dot, e.g. "QuickRep1.".
        const std::string names = c.rentOut ? "QuickRep1.M2" : "QuickRep3.M2";
        EXPECT_EQ(Texts(page, names).size(), c.rows) << c.title;
        // In the subtotal view the 小计 row comes last, after the line rows.
        if (c.subtotalView) {
            EXPECT_EQ(Texts(page, names).back(), "小计");
        }
        // The columns keep their captions for rent-in documents.
        EXPECT_EQ(Texts(page, names.substr(0, 10) + "M8.caption"),
                  Strings{c.rentOut ? "出库日期" : "退库日期"});
    }
    // The return notes' own texts.
    const ReportPage& plainReturn = backend.Prints()[3].pages[0];
    // Prints()[3] is the fourth case, the plain 退租单 note with 1 row: its footer is at 1 × 25 + 150
    // = 175 and 1 × 25 + 185 = 210.
    EXPECT_EQ(Text(plainReturn, "QRLabel89").text, "制表：");
    EXPECT_EQ(Text(plainReturn, "QRLabel89").top, 1 * 25 + 150);
    EXPECT_EQ(Text(plainReturn, "QRLabel86").top, 1 * 25 + 185);
    EXPECT_EQ(Texts(plainReturn, "QuickRep3.M5.caption"), Strings{" 数量"});
    // Prints()[4] is the subtotal 返还单 with 3 rows, so its footer label sits at 3 × 25 + 150 = 225.
    const ReportPage& subtotalReturn = backend.Prints()[4].pages[0];
    EXPECT_EQ(Text(subtotalReturn, "QRLabel25").text, "单位：元");
    EXPECT_EQ(Text(subtotalReturn, "QRLabel5").text, "0571-88886666");
    EXPECT_EQ(Text(subtotalReturn, "QRLabel49").top, 3 * 25 + 150);
    EXPECT_EQ(Text(backend.Prints()[2].pages[0], "QuickRep1.M2").top, 142);
}

// Modes 0 and 1 print the document number C001-1; mode 2 prints the current contract C001. The
// rent-out note shows it in QRLabel34, the return note in QRLabel80.
TEST_F(NotePrintingTest, NumberIsTheContractOnlyInMergedMode) {
    const char* expected[] = {"C001-1", "C001-1", "C001"};
    for (int mode = 0; mode < 3; ++mode) {
        NotePrintSource source = Source(Form18, "出租单");
        source.displayMode = mode;
        PrintRentOutNote(source);
        EXPECT_EQ(Text(backend.Prints().back().pages[0], "QRLabel34").text, expected[mode]) << mode;
        source = Source(Form19, "退租单");
        source.displayMode = mode;
        PrintReturnNote(source);
        EXPECT_EQ(Text(backend.Prints().back().pages[0], "QRLabel80").text, expected[mode]) << mode;
    }
}

// NoteSourceOf reads the window's controls: Label1 as caption, Label6 as customer, Label7 as
// document number, RadioGroup1's index as display mode (2 gives the contract C001) and CheckBox1
// as the subtotal view (only the 小计 row is printed).
TEST_F(NotePrintingTest, TheWindowsShowWhatIsPrinted) {
    TTable subtotals;
    subtotals.SetTableName("tavo21t.DB");
    subtotals.Open();
    AddLines(subtotals, 1, "小计");
    Form16->Edit1->SetText("");
    Form18->Label1->SetCaption("借入单");
    Form18->Label6->SetCaption("李四");
    Form18->Label7->SetCaption("C002-3");
    Form18->RadioGroup1->SetItemIndex(2);
    Form18->CheckBox1->SetChecked(true);
    PrintRentOutNote(NoteSourceOf(*Form18, &subtotals));
    const ReportPage& page = backend.Prints().back().pages.at(0);
    EXPECT_EQ(Text(page, "QRLabel1").text, "租赁借入单");
    EXPECT_EQ(Text(page, "QRLabel14").text, "李四");
    EXPECT_EQ(Text(page, "QRLabel34").text, "C001");
    EXPECT_EQ(Texts(page, "QuickRep1.M2"), Strings{"小计"});

    Form19->Label1->SetCaption("退租单");
    Form19->Label6->SetCaption("李四");
    Form19->Label7->SetCaption("C002-1");
    // With no subtotal table and the return window's controls left at their defaults, the number
    // stays C002-1 and the plain return layout is used.
    PrintReturnNote(NoteSourceOf(*Form19, nullptr));
    const ReportPage& back = backend.Prints().back().pages.at(0);
    EXPECT_EQ(Text(back, "QRLabel35").text, "租赁退库单");
    EXPECT_EQ(Text(back, "QRLabel80").text, "C002-1");
    EXPECT_EQ(Text(back, "QRLabel89").text, "制表：") << "the plain return note";
}

// A line that is appended but not posted stays in insert state through a subtotal-view preview and
// is not written, and the note shows only the subtotal rows.
TEST_F(NotePrintingTest, TheSubtotalViewCommitsNothing) {
    TTable subtotals;
    subtotals.SetTableName("tavo21t.DB");
    subtotals.Open();
    AddLines(subtotals, 1, "小计");
    LineTables->RentOutLines().Append();
    LineTables->RentOutLines().FieldByName("M2")->SetAsString("钢管");
    NotePrintSource source = Source(Form18, "出租单");
    source.subtotalView = true;
    source.subtotalRows = &subtotals;
    PreviewRentOutNote(source);
    EXPECT_EQ(LineTables->RentOutLines().State(), dsInsert);
    EXPECT_EQ(StoredLines(), 0);
    EXPECT_EQ(Texts(backend.Previews().back().pages[0], "QuickRep1.M2"), Strings{"小计"});
}

// During each preview only the previewing window drops to fsNormal while the other stays on top;
// both are back on top afterwards. The hook records Form18 then Form19 per preview, giving four
// entries.
TEST_F(NotePrintingTest, APreviewLiftsStayOnTopForItsTime) {
    std::vector<TFormStyle> during;
    backend.OnPreview = [&](const ReportDocument&) {
        during.push_back(Form18->FormStyle());
        during.push_back(Form19->FormStyle());
    };
    Form18->SetFormStyle(fsStayOnTop);
    Form19->SetFormStyle(fsStayOnTop);
    PreviewRentOutNote(Source(Form18, "出租单"));
    PreviewReturnNote(Source(Form19, "退租单"));
    EXPECT_EQ(during, (std::vector<TFormStyle>{fsNormal, fsStayOnTop, fsStayOnTop, fsNormal}));
    EXPECT_EQ(Form18->FormStyle(), fsStayOnTop);
    EXPECT_EQ(Form19->FormStyle(), fsStayOnTop);
}

// 40 lines make pages of 35 + 5. Printing from inside the preview and printing directly give
// documents equal to the preview, and the stale pageCount of 5 has no effect: page two's footer is
// at 5 × 25 + 150 = 275.
TEST_F(NotePrintingTest, PrintingFromThePreviewOrAfterItGivesTheSamePages) {
    AddLines(LineTables->RentOutLines(), 40);
    backend.PrintFromPreview(true);
    PreviewRentOutNote(Source(Form18, "出租单"));
    backend.PrintFromPreview(false);
    Form6->pageCount = 5;
    PrintRentOutNote(Source(Form18, "出租单"));
    ASSERT_EQ(backend.Prints().size(), 2u);
    EXPECT_EQ(backend.Prints()[0], backend.Previews()[0]);
    EXPECT_EQ(backend.Prints()[1], backend.Previews()[0]);
    EXPECT_EQ(Text(backend.Prints()[1].pages[1], "QRLabel12").top, 5 * 25 + 150);
}

// When the printer cannot be opened, the exception reaches the user as an exception box with a
// trailing period added, and nothing is printed.
TEST_F(NotePrintingTest, APrinterThatCannotBeOpenedPrintsNothing) {
    backend.FailPrinter("Printer selected is not valid");
    // Run as user input so the exception ends in a box instead of escaping the test.
    UserInput::Dispatch([] { PrintReturnNote(Source(Form19, "退租单")); });
    EXPECT_EQ(LastBox().kind, BoxKind::Exception);
    EXPECT_EQ(LastBox().text, "Printer selected is not valid.");
    EXPECT_TRUE(backend.Prints().empty());
}

// The print buttons of the windows opened on contract HT'1 (customer 甲公司).
class NoteButtonsTest : public DocumentTest {
protected:
    void WriteLines() override {
        WriteMovementLine("HT'1", 1, 1, "2024-04-01");
        WriteMovementLine("HT'1", 1, 2, "2024-04-05", 12.5);
        WriteMovementLine("HT'1", 1, 2, "2024-04-05");
        WriteMovementLine("HT'1", -1, 1, "2024-04-10");
    }
    // Collects the text of every item with that name across all pages, in page order.
    static Strings Column(const ReportDocument& document, const std::string& name) {
        Strings out;
        for (const ReportPage& page : document.pages)
            for (const ReportText& t : page.texts)
                if (t.name == name) out.push_back(t.text);
        return out;
    }
};

// BitBtn1 previews and BitBtn2 prints. The window drops stay-on-top only while the preview is
// shown, and the printed note equals the previewed one. The return window's print button prints
// HT'1-1.
TEST_F(NoteButtonsTest, PreviewAndPrintTheShownDocument) {
    Form16->Edit1->SetText("华达租赁");
    TFormStyle during = fsStayOnTop;
    backend.OnPreview = [&](const ReportDocument&) { during = Form18->FormStyle(); };
    InWindow(kDocumentWindows[0], [&] {
        ASSERT_EQ(Form18->Label7->Caption(), "HT'1-2");
        UserInput::Click(Form18->BitBtn1);
        EXPECT_EQ(during, fsNormal);
        EXPECT_EQ(Form18->FormStyle(), fsStayOnTop);
        UserInput::Click(Form18->BitBtn2);
        EXPECT_EQ(Form18->FormStyle(), fsStayOnTop);
    });
    ASSERT_EQ(backend.Previews().size(), 1u);
    ASSERT_EQ(backend.Prints().size(), 1u);
    const ReportDocument& note = backend.Previews()[0];
    EXPECT_EQ(backend.Prints()[0], note);
    EXPECT_EQ(Column(note, "QRLabel1"), Strings{"华达租赁租赁出库单"});
    EXPECT_EQ(Column(note, "QRLabel14"), Strings{"甲公司"});
    EXPECT_EQ(Column(note, "QRLabel34"), Strings{"HT'1-2"});
    EXPECT_EQ(Column(note, "QuickRep1.M8"), (Strings{"2024-04-05", "2024-04-05"}))
        << "the shown document's lines";

    InWindow(kDocumentWindows[1], [&] { UserInput::Click(Form19->BitBtn2); });
    const ReportDocument& back = backend.Prints().back();
    EXPECT_EQ(Column(back, "QRLabel35"), Strings{"华达租赁租赁退库单"});
    EXPECT_EQ(Column(back, "QRLabel80"), Strings{"HT'1-1"});
    EXPECT_EQ(Column(back, "QuickRep3.M8"), Strings{"2024-04-10"});
    EXPECT_TRUE(Boxes().empty());
}

// The print buttons leave the line being typed first, as every command does: a changed line is stored and
// completed, an untouched new one dropped, nothing written in browse state; the note shows what is stored.
TEST_F(NoteButtonsTest, TheLineBeingTypedIsLeftBeforeThePlainNote) {
    // Grid column indexes: the code column and the pieces column.
    enum { kCode = 0, kPieces = 4 };
    struct Case {
        const char* what;
        std::function<void()> act;
        size_t added;
        Strings pieces;
    } cases[] = {
        {"browsing: nothing is written", [] {}, 0, {"", ""}},
        {"a changed line is stored",
         [] {
             DBGridInput::ClickCell(Form18->DBGrid2, 0, kPieces);
             DBGridInput::TypeText(Form18->DBGrid2, "7");
         },
         0,
         {"7", ""}},
        {"an untouched new line is dropped", [] { UserInput::Click(Form18->SpeedButton1); }, 0, {"7", ""}},
        {"a typed new line is stored",
         [] {
             UserInput::Click(Form18->SpeedButton1); // 添加
             DBGridInput::ClickCell(Form18->DBGrid2, 2, kCode);
             DBGridInput::TypeText(Form18->DBGrid2, "GG6");
         },
         1,
         {"7", "", "0"}},
    };
    // The cases share one window's data in order: the 7 typed in the second case is still stored
    // in the later ones, and the fourth case's new line is completed with pieces 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows are counted in the file before each case, so `added` is measured per case.
        const size_t before = ExactRows("tavo21.DB").size();
        InWindow(kDocumentWindows[0], [&] {
            c.act();
            UserInput::Click(Form18->BitBtn2);
            // After printing, the table is back in browse, whether the line was stored or dropped.
            EXPECT_EQ(LineTables->RentOutLines().State(), dsBrowse);
        });
        EXPECT_EQ(ExactRows("tavo21.DB").size(), before + c.added);
        ASSERT_FALSE(backend.Prints().empty());
        EXPECT_EQ(Column(backend.Prints().back(), "QuickRep1.M16"), c.pieces);
    }
    EXPECT_TRUE(Boxes().empty());
}

// A line the folder refuses to store stops the command: the exception box, no note, the window on top.
TEST_F(NoteButtonsTest, ALineThatCannotBeStoredPrintsNothing) {
    // The return lines' BeforePost is swapped for one that throws, which makes the store fail.
    TTable& lines = LineTables->ReturnLines();
    InWindow(kDocumentWindows[1], [&] {
        DBGridInput::ClickCell(Form19->DBGrid1, 0, 4);
        DBGridInput::TypeText(Form19->DBGrid1, "3");
        // The old handler is put back right after the click, so only this store is refused.
        const auto held = lines.BeforePost;
        lines.BeforePost = [](TDataSet*) { throw Exception("记录被锁定"); };
        UserInput::Click(Form19->BitBtn1);
        lines.BeforePost = held;
        EXPECT_EQ(LastBox().kind, BoxKind::Exception);
        // The exception box shows the message with a trailing period; no preview opens and the
        // window stays on top.
        EXPECT_EQ(LastBox().text, "记录被锁定.");
        EXPECT_EQ(Form19->FormStyle(), fsStayOnTop);
        EXPECT_TRUE(backend.Previews().empty());
    });
}

// With 显示小计 checked, the preview must contain the 小计 text from the subtotal view's rows.
TEST_F(NoteButtonsTest, TheSubtotalViewPrintsItsRows) {
    InWindow(kDocumentWindows[0], [&] {
        UserInput::Click(Form18->CheckBox1); // 显示小计
        UserInput::Click(Form18->BitBtn1);
    });
    ASSERT_EQ(backend.Previews().size(), 1u);
    Strings texts;
    for (const ReportText& t : backend.Previews()[0].pages.at(0).texts)
        texts.push_back(t.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "小计"), texts.end()) << "the view's rows, not an empty note";
}

} // namespace
