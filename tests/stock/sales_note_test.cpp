// The sales note from the sales window: its page texts and places, the total and signatures under each
// page's last row, no page without lines, the title, and a total of its own that the box shows only
// while the note runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/db/database.h"
#include "shell/settings_window.h"
#include "stock/sales_note_layout.h"
#include "stock/sales_window.h"
#include "support/app_fixture.h"
#include "support/table_rows.h"

namespace {

using Texts = std::vector<std::string>;

// Each document's lines are stored with only a name, an amount equal to the line's index and the
// document number, so the page layout depends on the line count alone.
class SalesNoteTest : public AppTest {
protected:
    // Documents of 10, 32, 33, 64 and no lines, then one with a negative amount.
    void PrepareFolder() override {
        // These counts cover S000001 to S000005 in order, so Pick(0) to Pick(4) reach them; the
        // fifth has no lines at all.
        const int lineCounts[] = {10, 32, 33, 64, 0};
        TWriteBatch batch(TDatabase::ForDirectory(Folder().string()));
        TTable lines;
        lines.SetTableName("tavo4.DB");
        lines.Open();
        for (int d = 0; d < 5; ++d) {
            const std::string number = "S00000" + std::to_string(d + 1);
            AddRow("tavo5.DB", {{"M1", number}, {"M2", "0.00"}, {"M3", "客户" + number}});
            for (int i = 1; i <= lineCounts[d]; ++i) {
                lines.Append();
                lines.FieldByName("M1")->SetAsString("钢管");
                lines.FieldByName("M6")->SetAsFloat(i);
                lines.FieldByName("M8")->SetAsString(number);
                lines.Post();
            }
        }
        lines.Close();
        // S000006 stores a header total of 70, which is the sum of its two positive amounts (20 +
        // 50), with the −5 return line left out.
        AddRow("tavo5.DB", {{"M1", "S000006"}, {"M2", "¥70.00"}, {"M3", "甲公司"}});
        // Each line has quantity 2 and a price of half the amount, so price × quantity gives the
        // stored amount back.
        for (const auto& [name, amount] : {std::pair{"钢管", 20.0}, {"扣件", 50.0}, {"退货", -5.0}})
            AddRow("tavo4.DB", {{"M7", "G1"},
                                {"M1", name},
                                {"M2", "Φ48"},
                                {"M3", "根"},
                                {"M4", 2.0},
                                {"M5", amount / 2},
                                {"M6", amount},
                                {"M8", "S000006"}});
    }
    void SetUp() override {
        AppTest::SetUp();
        Form16->Edit1->SetText("华达租赁");
        Form5->Show();
    }

    // The argument is an index into the customer list, not a document number, so Pick(5) picks
    // S000006.
    static void Pick(int document) { Form5->DBLookupComboBox1->UserPick(document); }
    // This returns the first text with that name and throws when there is none, so a missing label
    // fails the test with its name.
    static const ReportText& Text(const ReportPage& page, const std::string& name) {
        auto it = std::find_if(page.texts.begin(), page.texts.end(),
                               [&](const ReportText& t) { return t.name == name; });
        if (it == page.texts.end()) throw std::runtime_error("no text " + name);
        return *it;
    }
    // This collects every text with that name in page order; for a column field that is one entry
    // per printed row.
    static Texts All(const ReportPage& page, const std::string& name) {
        Texts out;
        for (const ReportText& t : page.texts)
            if (t.name == name) out.push_back(t.text);
        return out;
    }
};

// The expected tops follow 141 + 26 × (rows + 1), with the signatures 31 below the total: 10 rows
// give 427 and 458, and 1 row gives 193 and 224.
TEST_F(SalesNoteTest, TotalAndSignaturesStandUnderEachPagesLastRow) {
    struct Page {
        size_t rows;
        int total, signatures;
    };
    const struct {
        int document;
        std::vector<Page> pages;
    } cases[] = {
        {0, {{10, 427, 458}}},
        {1, {{32, 999, 1030}}},
        {2, {{32, 999, 1030}, {1, 193, 224}}},
        {3, {{32, 999, 1030}, {32, 999, 1030}}},
        {4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        Pick(c.document);
        // Previews pile up across the cases, so the count is taken before each click and only the
        // newest preview is checked.
        const size_t previews = backend.Previews().size();
        UserInput::Click(Form5->BitBtn1);
        if (c.pages.empty()) {
            EXPECT_EQ(backend.Previews().size(), previews) << "no page without lines";
            continue;
        }
        ASSERT_EQ(backend.Previews().size(), previews + 1);
        const ReportDocument& note = backend.Previews().back();
        ASSERT_EQ(note.pages.size(), c.pages.size());
        for (size_t p = 0; p < c.pages.size(); ++p) {
            SCOPED_TRACE(p);
            const ReportPage& page = note.pages[p];
            EXPECT_EQ(All(page, "QuickRep1.M1").size(), c.pages[p].rows);
            for (const char* name : {"QRLabel6", "QRLabel7", "QRLabel8", "QRLabel9"})
                EXPECT_EQ(Text(page, name).top, c.pages[p].total) << name;
            for (const char* name : {"QRLabel10", "QRLabel11", "QRLabel12"})
                EXPECT_EQ(Text(page, name).top, c.pages[p].signatures) << name;
        }
        // The page count on Form4 must match the pages the preview received.
        EXPECT_EQ(Form4->pageCount, static_cast<int>(c.pages.size()));
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SalesNoteTest, PageShowsTheDocumentAtItsPlaces) {
    // Edit3 is typed before printing, and the check at the end shows that printing writes this
    // customer name into the stored header.
    Pick(5);
    Form5->Edit3->SetText("乙公司");
    UserInput::Click(Form5->BitBtn2);
    ASSERT_EQ(backend.Prints().size(), 1u);
    const ReportDocument& note = backend.Prints()[0];
    // The document title stays fixed, while the printed heading is the company name from the
    // settings followed by the kind of document.
    EXPECT_EQ(note.title, "出库单");
    EXPECT_EQ(note.paper, ReportPaper::A4);
    ASSERT_EQ(note.pages.size(), 1u);
    const ReportPage& page = note.pages[0];

    const struct {
        const char* name;
        const char* text;
        int left, top, size;
    } texts[] = {
        {"QRLabel1", "华达租赁销售单", 80, 54, 16},
        {"QRLabel2", "客户名称：", 77, 88, 12},
        {"QRDBText1", "乙公司", 161, 88, 12},
        {"QRLabel3", "单 据 号:", 77, 112, 12},
        {"QRDBText2", "S000006", 161, 112, 12},
        {"QRLabel4", "时间：", 322, 112, 10},
        {"QRSysData1", "2024-05-07", 362, 112, 10},
        {"QRSysData2", "10:00:00", 442, 112, 10},
        {"QRLabel5", "单位：元", 645, 112, 10},
        {"QRLabel6", "合    计：", 80, 26 * 4 + 141, 12},
        {"QRLabel7", "￥70.00", 165, 26 * 4 + 141, 12},
        {"QRLabel8", "大写：", 332, 26 * 4 + 141, 12},
        {"QRLabel9", "柒拾元整", 384, 26 * 4 + 141, 12},
        {"QRLabel10", "会计：", 80, 26 * 4 + 172, 12},
        {"QRLabel11", "保管：", 204, 26 * 4 + 172, 12},
        {"QRLabel12", "经手人：", 340, 26 * 4 + 172, 12},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        const ReportText& printed = Text(page, t.name);
        EXPECT_EQ(printed.text, t.text);
        EXPECT_EQ(printed.left, t.left);
        EXPECT_EQ(printed.top, t.top);
        EXPECT_EQ(printed.font.size, t.size);
    }
    EXPECT_TRUE(Text(page, "QRLabel1").font.bold && Text(page, "QRLabel1").font.underline);
    EXPECT_EQ(Text(page, "QRLabel1").width, 638);

    // Columns: left edges from 76 (plus the text's padding), the numbers right-aligned; rows from 162.
    const struct {
        const char* field;
        const char* caption;
        int left;
        ReportAlignment alignment;
    } columns[] = {{"M1", "品名", 76, ReportAlignment::Left},   {"M2", "规格", 192, ReportAlignment::Left},
                   {"M3", "单位", 304, ReportAlignment::Left},  {"M4", "数量", 381, ReportAlignment::Right},
                   {"M5", "单价", 492, ReportAlignment::Right}, {"M6", "金额", 575, ReportAlignment::Right}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.field);
        const std::string name = std::string("QuickRep1.") + c.field;
        EXPECT_EQ(Text(page, name + ".caption").text, c.caption);
        EXPECT_EQ(Text(page, name + ".caption").top, 132);
        // A field text is expected 2 to the right of its column's left edge.
        EXPECT_EQ(Text(page, name).left, c.left + 2);
        EXPECT_EQ(Text(page, name).top, 162);
        EXPECT_EQ(Text(page, name).alignment, c.alignment);
    }
    EXPECT_EQ(All(page, "QuickRep1.M1"), (Texts{"钢管", "扣件", "退货"}));
    // The negative amount is printed as it stands, with no sign dropped or total applied.
    EXPECT_EQ(All(page, "QuickRep1.M6")[2], "-5");
    EXPECT_EQ(StoredRow("tavo5.DB", "M1", "S000006")["M3"], "乙公司");
}

TEST_F(SalesNoteTest, TitleIsTheKindAloneWithoutACompanyName) {
    Pick(5);
    // An empty company name leaves only the kind as the title.
    Form16->Edit1->SetText("");
    UserInput::Click(Form5->BitBtn1);
    ASSERT_EQ(backend.Previews().size(), 1u);
    EXPECT_EQ(Text(backend.Previews()[0].pages[0], "QRLabel1").text, "销售单");
}

TEST_F(SalesNoteTest, TheTotalBoxShowsTheNotesTotalOnlyWhileItRuns) {
    Pick(5);
    // The line cursor is put on the last line so that the test can show it returns there after the
    // note.
    Form5->Table1->Last();
    Form5->Edit2->SetText("100");
    std::string shownDuringPreview;
    // The hook runs while the preview is shown, so it records the total box at that moment instead
    // of after the note has finished.
    backend.OnPreview = [&](const ReportDocument&) { shownDuringPreview = Form5->Edit2->Text(); };
    UserInput::Click(Form5->BitBtn1);
    EXPECT_EQ(shownDuringPreview, "￥70.00");
    EXPECT_EQ(Form5->Edit2->Text(), "100");
    EXPECT_EQ(Form5->Table1->FieldByName("M1")->AsString(), "退货") << "the line cursor goes back";
    EXPECT_EQ(StoredRow("tavo5.DB", "M1", "S000006")["M2"], "¥70.00") << "the header's total is left alone";

    // The failed print still puts the earlier value back in the total box, and it brings up
    // exactly one exception box, because the preview before it raised none.
    backend.FailPrinter("Printer selected is not valid");
    UserInput::Click(Form5->BitBtn2);
    EXPECT_EQ(Form5->Edit2->Text(), "100") << "also when the printer fails";
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].kind, BoxKind::Exception);
}

} // namespace
