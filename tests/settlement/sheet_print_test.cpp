// 打印预览 and 打印 of the manual sheet: the pages of the 租赁结算单, the footer under each page's last line,
// the page numbers and totals, the line limit of the preview, and the total the commands store.
#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "platform/sys/numbers.h"
#include "settlement/sheet_fixture.h"
#include "settlement/sheet_print_layout.h"
#include "shell/settings_window.h"

namespace {

// Helpers that store lines of C1 straight into the lines table and read a previewed page's texts
// back by their names.
class SheetPrintTest : public SheetTest {
protected:
    // n lines of C1, each 1.00 of rent.
    static void WriteLines(int n) {
        TTable lines;
        lines.SetTableName("tavo2.DB");
        lines.Open();
        TWriteBatch batch(lines.Database());
        for (int i = 0; i < n; ++i) {
            lines.Append();
            lines.FieldByName("M10")->SetAsString("C1");
            lines.FieldByName("M2")->SetAsString("钢管");
            lines.FieldByName("M7")->SetAsFloat(1);
            lines.Post();
        }
        // Without the refresh the sheet would not show the lines just stored when the print
        // commands read it.
        Sheet().Refresh();
    }
    // Returns the first text of that name; a missing name records a failure that does not stop the
    // test, and returns an empty text.
    static std::string Text(const ReportPage& page, const std::string& name) {
        for (const ReportText& text : page.texts)
            if (text.name == name) return text.text;
        ADD_FAILURE() << name << " not printed";
        return {};
    }
    // Same lookup as Text, giving the text's top position, or 0 after recording a failure.
    static int Top(const ReportPage& page, const std::string& name) {
        for (const ReportText& text : page.texts)
            if (text.name == name) return text.top;
        ADD_FAILURE() << name << " not printed";
        return 0;
    }
    // Each printed line puts one QuickRep1.M2 text on its page, so counting them gives the page's
    // line count.
    static int Rows(const ReportPage& page) {
        int rows = 0;
        for (const ReportText& text : page.texts)
            rows += text.name == "QuickRep1.M2";
        return rows;
    }
};

TEST_F(SheetPrintTest, PagesOf28LinesWithTheFooterUnderTheLastLine) {
    Form16->Edit1->SetText("华达");
    struct Page {
        int rows, totalTop;
    };
    struct Case {
        int lines;
        std::vector<Page> pages;
        const char* total;
        const char* capitals;
    };
    // The footer sits 25 below each line above it: 160 with no line, 160 + 5 × 25 = 285, 160 + 28
    // × 25 = 860. The 29th line starts page two at 160 + 25 = 185.
    const Case cases[] = {
        {0, {{0, 160}}, "￥0.00", "零元整"},
        {5, {{5, 285}}, "￥5.00", "伍元整"},
        {28, {{28, 860}}, "￥28.00", "贰拾捌元整"},
        {29, {{28, 860}, {1, 185}}, "￥29.00", "贰拾玖元整"},
    };
    // Lines stay stored from case to case, so each case adds only the difference from the last
    // one. The cases must therefore rise in line count.
    int written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        WriteLines(c.lines - written);
        written = c.lines;
        UserInput::Click(Form1->Button3);
        // Each click adds a document, and back() is the one just made.
        const ReportDocument& document = backend.Previews().back();
        EXPECT_EQ(document.paper, ReportPaper::B5);
        ASSERT_EQ(document.pages.size(), c.pages.size());
        for (size_t p = 0; p < c.pages.size(); ++p) {
            const ReportPage& page = document.pages[p];
            EXPECT_EQ(Rows(page), c.pages[p].rows);
            EXPECT_EQ(Text(page, "QRLabel1"), "华达租赁结算单");
            EXPECT_EQ(Text(page, "QRLabel5"), std::to_string(p + 1));
            EXPECT_EQ(Text(page, "QRLabel8"), std::to_string(c.pages.size()));
            for (const char* footer : {"QRLabel11", "QRDBText3", "QRLabel12", "QRLabel13"})
                EXPECT_EQ(Top(page, footer), c.pages[p].totalTop) << footer;
            // The two signature labels sit one step of 22 below the footer row.
            for (const char* signature : {"QRLabel14", "QRLabel15"})
                EXPECT_EQ(Top(page, signature), c.pages[p].totalTop + 22) << signature;
            EXPECT_EQ(Text(page, "QRDBText1"), "客户甲");
            EXPECT_EQ(Text(page, "QRDBText3"), c.total);
            EXPECT_EQ(Text(page, "QRLabel13"), c.capitals);
        }
        // Previewing also writes the total into the window and into C1's stored sheet total.
        EXPECT_EQ(Form1->Edit2->Text(), c.total);
        EXPECT_EQ(StoredTotal(), c.total);
    }
    EXPECT_EQ(StoredLines(), 29);
}

TEST_F(SheetPrintTest, ThePreviewStopsAbove2800LinesWhilePrintingDoesNot) {
    // 2800 lines at 28 a page fill exactly 100 pages.
    WriteLines(2800);
    UserInput::Click(Form1->Button3);
    ASSERT_EQ(backend.Previews().size(), 1u);
    EXPECT_EQ(backend.Previews().back().pages.size(), 100u);

    // The 2801st line would need a 101st page, so the preview refuses and adds no document.
    WriteLines(1);
    UserInput::Click(Form1->Button3);
    EXPECT_EQ(LastBox().text, "超过页数限制！");
    EXPECT_EQ(backend.Previews().size(), 1u);
    EXPECT_EQ(Form1->Edit2->Text(), "￥2,801.00") << "the total is stored all the same";
    EXPECT_EQ(StoredTotal(), "￥2,801.00");

    // Button5 prints without that limit.
    UserInput::Click(Form1->Button5);
    ASSERT_EQ(backend.Prints().size(), 1u);
    EXPECT_EQ(backend.Prints().back().pages.size(), 101u);
}

TEST_F(SheetPrintTest, ALossLinePrintsItsCompensationAndThePreviewLetsTheWindowStepBack) {
    // A 丢失 line of 3 pieces at a compensation of 50: it prints no rent, and 3 × 50 = 150 is
    // payable.
    TypeCell(kSheetCode, "AB01");
    TypeCell(kSheetSize, "丢失");
    TypeCell(kSheetCompensation, "50");
    TypeCell(kSheetQuantity, "3");
    std::vector<TFormStyle> during;
    // Records the window's style while the preview is up. It is normal only during the preview and
    // back to stay-on-top after it, so the preview can come in front.
    backend.OnPreview = [&](const ReportDocument&) { during.push_back(Form1->FormStyle()); };
    UserInput::Click(Form1->Button3);
    EXPECT_EQ(during, std::vector<TFormStyle>{fsNormal});
    EXPECT_EQ(Form1->FormStyle(), fsStayOnTop);
    const ReportPage& page = backend.Previews().back().pages.at(0);
    EXPECT_EQ(Text(page, "QuickRep1.M7"), "0");
    EXPECT_EQ(Text(page, "QuickRep1.M13"), "50");
    EXPECT_EQ(Text(page, "QuickRep1.payable"), "150") << "3 lost at 50 each";
    EXPECT_EQ(Text(page, "QRDBText2"), "C1");
    EXPECT_EQ(Text(page, "QRDBText3"), "￥150.00");
    EXPECT_EQ(Text(page, "QRLabel13"), "壹佰伍拾元整");
}

} // namespace
