// The holiday note of the holiday window: its pages with the footer under the last row, the window
// styles around a preview, and the HTML sheet with its maker cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "contracts/contract_details_window.h"
#include "contracts/current_contract.h"
#include "platform/db/table.h"
#include "platform/sys/text.h"
#include "platform/vcl/activation.h"
#include "platform/vcl/user_input.h"
#include "settlement/holiday_note_print.h"
#include "settlement/holiday_window.h"
#include "settlement/settlement_window.h"
#include "shell/login_window.h"
#include "shell/settings_window.h"
#include "support/app_fixture.h"
#include "support/report_texts.h"
#include "support/sheet_file.h"

namespace {

using Strings = std::vector<std::string>;

// The contract that RentOut writes on every line and that SetUp makes current, so it is the number
// printed in the note header and in the sheet.
const char* const kContract = "HT001";

// Each test starts from the main window, with a company name, a phone number and a current
// customer and contract that every note and sheet below shows.
class HolidayNoteTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Edit1's text becomes the print title's prefix, as in 华达租赁假期报停单, and an empty Edit1
        // leaves just 假期报停单. Edit2's text is the phone shown under every page and in the sheet's
        // last row.
        Form16->Edit1->SetText("华达租赁");
        Form16->Edit2->SetText("0571-1");
        // The customer and contract come back in the header labels as 客户名称：客户&甲 and 合 同 号：HT001.
        Current->Set("客户&甲", kContract);
        Form1->Show();
    }

    // Equipment out on 2024-05-01, one group of each name; the note of the default period (yesterday and
    // today) then lists one line per name and the total line.
    static void RentOut(const Strings& names) {
        TTable lines;
        lines.SetTableName("tavo21.DB");
        lines.Open();
        // One out line per name, coded G0, G1 and so on, each with 4 pieces and 10 m at a daily
        // rent of 0.5. Over the two-day default period each line comes to 10 × 0.5 × 2 = 10, so
        // the total line reads items × 10.
        for (size_t i = 0; i < names.size(); ++i) {
            lines.Append();
            lines.FieldByName("M1")->SetAsString("G" + std::to_string(i));
            lines.FieldByName("M2")->SetAsString(names[i]);
            lines.FieldByName("M4")->SetAsString("米");
            lines.FieldByName("M6")->SetAsFloat(0.5);
            lines.FieldByName("M8")->SetAsDateTime(EncodeDate(2024, 5, 1));
            lines.FieldByName("M10")->SetAsString(kContract);
            lines.FieldByName("M16")->SetAsFloat(4);
            lines.FieldByName("M17")->SetAsFloat(10);
            lines.FieldByName("M18")->SetAsInteger(1);
            lines.Post();
        }
    }
    // Names 钢管1 up to 钢管count. A count of 0 gives no names, so RentOut writes nothing.
    static Strings Items(int count) {
        Strings names;
        for (int i = 1; i <= count; ++i)
            names.push_back("钢管" + std::to_string(i));
        return names;
    }
    // The window opened for the contract, with the default period added when there are lines.
    static void OpenNote(bool withPeriod) {
        UserInput::Click(Form1->BitBtn3);
        if (withPeriod) UserInput::Click(Form14->SpeedButton1);
    }

    // Deletes records until the table is empty. The cases of one test share the fixture, so this
    // clears the lines left by the previous case.
    static void Empty(const char* file) {
        TTable table;
        table.SetTableName(file);
        table.Open();
        while (!table.IsEmpty())
            table.Delete();
    }
};

TEST_F(HolidayNoteTest, PagesPlaceTheFooterUnderTheirLastRow) {
    struct Case {
        int items;
        const char* company;
        const char* title;
        // The total line counts as a row. A page holds at most 35, so 35 items plus the total make
        // pages of 35 and 1, while 34 items plus the total fit on one page of 35.
        std::vector<int> rowsOnPage; // the rows each page places its footer under
    } cases[] = {
        {35, "华达租赁", "华达租赁假期报停单", {35, 1}},
        {34, "", "假期报停单", {35}},
        {0, "华达租赁", "华达租赁假期报停单", {1}}, // no period: the total line alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        // Both tables are cleared so that no case sees the lines or entries of the one before it.
        Empty("tavo21.DB");
        Empty("tavojr.DB");
        RentOut(Items(c.items));
        Form16->Edit1->SetText(c.company);
        // Set to a value no case expects, so the check below proves the print writes its own page
        // count here.
        Form49->pageCount = 7;
        OpenNote(c.items > 0);
        // BitBtn2 prints. The window is then hidden so the next case opens it again through Form1.
        UserInput::Click(Form14->BitBtn2);
        Form14->Hide();

        const ReportDocument& doc = backend.Prints().back();
        EXPECT_EQ(doc.paper, ReportPaper::A4);
        EXPECT_EQ(doc.orientation, ReportOrientation::Portrait);
        ASSERT_EQ(doc.pages.size(), c.rowsOnPage.size());
        EXPECT_EQ(Form49->pageCount, static_cast<int>(c.rowsOnPage.size()));
        for (size_t p = 0; p < doc.pages.size(); ++p) {
            const ReportPage& page = doc.pages[p];
            const int rows = c.rowsOnPage[p];
            EXPECT_EQ(Text(page, "QRLabel1").text, c.title);
            EXPECT_EQ(Text(page, "QRLabel4").text + Text(page, "QRLabel14").text, "客户名称：客户&甲");
            EXPECT_EQ(Text(page, "QRLabel15").text + Text(page, "QRLabel34").text, "合 同 号：HT001");
            // The print date is today, 2024-05-07. The default period therefore runs from
            // 2024-05-06 to 2024-05-07, which is two days.
            EXPECT_EQ(Text(page, "QRLabel11").text + Text(page, "QRSysData1").text, "打印时间：2024-05-07");
            EXPECT_EQ(Text(page, "QRSysData2").text.rfind("10:00:", 0), 0u); // the run's time of day
            for (const char* signature : {"QRLabel12", "QRLabel13"})
                EXPECT_EQ(Text(page, signature).top, rows * 25 + 150) << signature;
            for (const char* phone : {"QRLabel31", "QRLabel40"})
                EXPECT_EQ(Text(page, phone).top, rows * 25 + 185) << phone;
            EXPECT_EQ(Text(page, "QRLabel40").text, "0571-1");
            EXPECT_EQ(Texts(page, "QuickRep1.M2").size(), static_cast<size_t>(rows));
        }
        const ReportPage& last = doc.pages.back();
        EXPECT_EQ(Texts(last, "QuickRep1.M2").back(), "合计");
        // With no items the total still prints, as 0.
        EXPECT_EQ(Texts(last, "QuickRep1.M7").back(), c.items ? std::to_string(c.items * 10) : "0");
    }
    // Every row on the first case's first page counts the two days of the default period.
    EXPECT_EQ(Texts(backend.Prints()[0].pages[0], "QuickRep1.M16"), Strings(35, "2"));
    const Strings captions = {"名称",     "规格",     "起始日期", "截至日期", "天数",
                              "在租件数", "在租数量", "单位",     "日租金",   "金额"};
    const char* const fields[] = {"M2", "M3", "M8", "M14", "M16", "M11", "M5", "M4", "M6", "M7"};
    // Each column caption is checked against the field it heads, one pair at a time.
    for (size_t i = 0; i < captions.size(); ++i)
        EXPECT_EQ(Texts(backend.Prints()[0].pages[0], std::string("QuickRep1.") + fields[i] + ".caption"),
                  Strings{captions[i]});
    // Printing never opens a preview.
    EXPECT_TRUE(backend.Previews().empty());
}

TEST_F(HolidayNoteTest, APreviewTakesTheStayOnTopStyleAndGivesItBack) {
    RentOut(Items(1));
    OpenNote(true);
    std::vector<TFormStyle> during;
    // Records both windows' styles while the preview is showing. They step down to normal during
    // the preview and return to stay-on-top afterwards.
    backend.OnPreview = [&](const ReportDocument&) { during = {Form1->FormStyle(), Form14->FormStyle()}; };
    UserInput::Click(Form14->BitBtn1);
    ASSERT_EQ(backend.Previews().size(), 1u);
    EXPECT_EQ(during, (std::vector<TFormStyle>{fsNormal, fsNormal}));
    EXPECT_EQ(Form1->FormStyle(), fsStayOnTop);
    EXPECT_EQ(Form14->FormStyle(), fsStayOnTop);
    EXPECT_EQ(Texts(backend.Previews()[0].pages[0], "QuickRep1.M2"), (Strings{"钢管1", "合计"}));

    // However the preview ends.
    backend.OnPreview = [](const ReportDocument&) { throw std::runtime_error("preview failed"); };
    // A preview that throws shows its message with a full stop added, and both styles still come
    // back.
    UserInput::Click(Form14->BitBtn1);
    EXPECT_EQ(LastBox().text, "preview failed.");
    EXPECT_EQ(Form1->FormStyle(), fsStayOnTop);
    EXPECT_EQ(Form14->FormStyle(), fsStayOnTop);
}

TEST_F(HolidayNoteTest, TheSheetListsTheNoteWithItsMaker) {
    // The angle brackets and ampersand in this name check the sheet's HTML escaping, which turns
    // them into &lt;, &amp; and &gt;.
    RentOut({"扣件<A&B>"});
    {
        TTable lines; // a size (规格) that reads as a number goes out marked as a text
        lines.SetTableName("tavo21.DB");
        lines.Open();
        lines.Edit();
        // This edits the first record, the one just written. As a text that reads as a number,
        // 0012 goes into a TextCell rather than a plain Cell.
        lines.FieldByName("M3")->SetAsString("0012");
        lines.Post();
    }
    Form51->Table1->Append();
    // The name added to Form51's table becomes the maker cell, escaped as 制表：李&amp;四.
    Form51->Table1->FieldByName("Name")->SetAsString("李&四");
    Form51->Table1->Post();
    OpenNote(true);
    const std::filesystem::path sheet = Folder() / "报停.xls";
    // Queues this path as the save dialog's answer for the export that follows.
    ChooseFile(sheet.string());
    UserInput::Click(Form14->BitBtn3);

    ASSERT_EQ(backend.FileDialogs().size(), 1u);
    EXPECT_EQ(backend.FileDialogs()[0].title, "保存");
    EXPECT_EQ(backend.FileDialogs()[0].filter, "Excl文件(*.xls)|*.xls");
    // With no file chosen before, the dialog proposes R001.
    EXPECT_EQ(backend.FileDialogs()[0].fileName, "R001");
    const auto heading = [](int width, const char* text) {
        return "<td width='" + std::to_string(width) + "' align='center' valign='bottom'>" + text + "</td>";
    };
    // The sheet's title omits the company name that the printed title carries.
    std::string expected = MarkedSheetStart();
    expected += "<tr><td colspan=10 height=30 align='center' valign='center' "
                "style='font-size:20px'>假期报停单</td></tr>"
                "<tr><td colspan=10 height=20>客户名称：客户&amp;甲 </td> </tr>"
                "  <tr><td colspan=10 height=20>合同号：HT001</td></tr></table>"
                "<table cellspacing=0 bordercolordark=#FFFFFF width='92%' bordercolorlight=#000000 border=1 "
                "align='center' cellpadding='2'><tr style='color:FFFFFF'>";
    expected += heading(92, "名称") + heading(80, "规格") + heading(85, "起始日期") +
                heading(85, "截至日期") + heading(58, "天数") + heading(90, "件数") + heading(135, "数量") +
                heading(28, "单位") + heading(85, "日租金") + heading(135, "金额") + "</tr>";
    // The sheet shows full dates rather than day numbers: 2 days, 4 pieces, 10 m at 0.5, and an
    // amount of 10.
    expected += "<tr>" + Cell("left", "扣件&lt;A&amp;B&gt;") + TextCell("left", "0012") +
                Cell("left", "2024-05-06") + Cell("left", "2024-05-07") + Cell("right", "2") +
                Cell("right", "4") + Cell("right", "10") + Cell("right", "米") + Cell("right", "0.5") +
                Cell("right", "10") + "</tr>";
    // In the total row only the amount cell is filled.
    expected += "<tr>" + Cell("left", "合计") + Cell("left", "") + Cell("left", "") + Cell("left", "") +
                Cell("right", "") + Cell("right", "") + Cell("right", "") + Cell("right", "") +
                Cell("right", "") + Cell("right", "10") + "</tr></table>";
    expected +=
        "<table width='92%' border='0' align='center'>"
        "<tr><td colspan=9 height=22 valign='bottom'>出租方（盖章/签字）：　　　　　　　　"
        "承租方（盖章/签字）：　　　　　　　　</td><td colspan=1 valign='bottom'>制表：李&amp;四</td></tr>"
        "<tr><td colspan=10 height=30 valign='bottom'>联系电话：0571-1</td> </tr></table>" +
        kSheetEnd;
    // The HTML is written to disk in GBK.
    EXPECT_EQ(FileBytes(sheet), Utf8ToGbk(expected));
    // The written sheet is then handed to the desktop to open.
    EXPECT_EQ(processes.documents, Strings{sheet.string()});
}

// Gnumeric reads the sheet as a table, cell for cell. Some readings are its own: a run of ideographic
// blanks becomes one, and it ignores the text mark, so a text that reads as a number loses its leading
// zeros and one that reads as a formula is computed (so no 规格 here).
TEST_F(HolidayNoteTest, GnumericReadsTheSheetsCells) {
    RentOut({"扣件<A&B>"});
    Form16->Edit1->SetText("");
    OpenNote(true);
    const std::filesystem::path sheet = Folder() / "报停.xls";
    ChooseFile(sheet.string());
    UserInput::Click(Form14->BitBtn3);
    const std::optional<SheetRows> cells = GnumericCells(sheet);
    if (!cells) GTEST_SKIP() << "Gnumeric's ssconvert is not installed";
    const std::string blank;
    // With no name added to Form51's table, the maker cell reads 制表：管理员. Dates come back as
    // 2024/05/06.
    const SheetRows expected = {
        {"假期报停单", blank, blank, blank, blank, blank, blank, blank, blank, blank},
        {"客户名称：客户&甲", blank, blank, blank, blank, blank, blank, blank, blank, blank},
        {"合同号：HT001", blank, blank, blank, blank, blank, blank, blank, blank, blank},
        {"名称", "规格", "起始日期", "截至日期", "天数", "件数", "数量", "单位", "日租金", "金额"},
        {"扣件<A&B>", blank, "2024/05/06", "2024/05/07", "2", "4", "10", "米", "0.5", "10"},
        {"合计", blank, blank, blank, blank, blank, blank, blank, blank, "10"},
        {"出租方（盖章/签字）：　承租方（盖章/签字）：", blank, blank, blank, blank, blank, blank, blank,
         blank, "制表：管理员"},
        {"联系电话：0571-1", blank, blank, blank, blank, blank, blank, blank, blank, blank},
    };
    ASSERT_EQ(cells->size(), expected.size());
    for (size_t row = 0; row < expected.size(); ++row)
        EXPECT_EQ((*cells)[row], expected[row]) << "row " << row + 1;
}

TEST_F(HolidayNoteTest, TheOpenedSheetComesUpInFrontUntilThePersonComesBack) {
    OpenNote(false);
    const auto styles = [] { return std::vector<TFormStyle>{Form1->FormStyle(), Form14->FormStyle()}; };
    const std::vector<TFormStyle> onTop{fsStayOnTop, fsStayOnTop}, steppedBack{fsNormal, fsNormal};
    ASSERT_TRUE(Form1->Visible() && Form14->Visible());
    ASSERT_EQ(styles(), onTop);
    ChooseFile((Folder() / "报停.xls").string());
    UserInput::Click(Form14->BitBtn3);
    ASSERT_EQ(processes.documents.size(), 1u);
    // Opening the sheet steps both windows down to normal so the spreadsheet program can come to
    // the front.
    EXPECT_EQ(styles(), steppedBack);
    // The first activation restores stay-on-top, and a second one leaves it as it is.
    ProgramActivated(); // back from the spreadsheet program
    EXPECT_EQ(styles(), onTop);
    ProgramActivated();
    EXPECT_EQ(styles(), onTop);

    // The desktop cannot open it: nothing to step back for.
    struct NoOpener : RecordedProcesses {
        // Records the path like the default service but reports that the document could not be
        // opened.
        bool openDocument(const std::string& path) override {
            RecordedProcesses::openDocument(path);
            return false;
        }
    } noOpener;
    SetProcessService(&noOpener);
    ChooseFile((Folder() / "报停2.xls").string());
    UserInput::Click(Form14->BitBtn3);
    // The recording service is put back before the checks, so the rest of the test uses it again.
    SetProcessService(&processes);
    EXPECT_EQ(noOpener.documents.size(), 1u);
    EXPECT_EQ(styles(), onTop);
}

TEST_F(HolidayNoteTest, TheDialogProposesTheLastChosenFile) {
    OpenNote(false);
    const std::string first = (Folder() / "报停.xls").string();
    ChooseFile(first);
    UserInput::Click(Form14->BitBtn3);
    ChooseFile((Folder() / "报停2.xls").string());
    UserInput::Click(Form14->BitBtn3);
    ASSERT_EQ(backend.FileDialogs().size(), 2u);
    EXPECT_EQ(backend.FileDialogs()[0].fileName, "R001");
    // The second dialog proposes the full path chosen the first time rather than R001.
    EXPECT_EQ(backend.FileDialogs()[1].fileName, first);
}

TEST_F(HolidayNoteTest, AnUnwritablePathGivesAMessageAndOpensNothing) {
    OpenNote(false);
    const std::string path = (Folder() / "无此文件夹" / "报停.xls").string();
    ChooseFile(path);
    // The message box's answer is queued before the click that raises it.
    AnswerBox("无法写入文件“" + path + "”，请确认文件没有被其它程序打开，且文件夹可以写入。", IDOK);
    UserInput::Click(Form14->BitBtn3);
    EXPECT_EQ(LastBox().text, "无法写入文件“" + path + "”，请确认文件没有被其它程序打开，且文件夹可以写入。");
    EXPECT_TRUE(processes.documents.empty());
    // No file is left behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
