// The report engine: rows per page from the geometry, page items on every page at their current place,
// the page-start and print events, empty reports, paper sizes, and fields read without moving the cursor.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/db/db_fixture.h"
#include "platform/report/ruled_table.h"
#include "support/headless_test.h"
#include "support/report_texts.h"

namespace {

class ReportTest : public HeadlessTest {
protected:
    // Every test starts with an empty lines table that the report reads.
    void SetUp() override {
        HeadlessTest::SetUp();
        CreateTable(LinesDef(), (Folder() / "lines.DB").string());
        Open(lines, "lines.DB");
        // The first two values are the top and bottom margins in millimetres; the ruled-table test
        // shows the third is the left margin.
        report.Margins = {30, 24.87, 8, 6};
        report.DataSet = &lines;
    }

    void Open(TTable& table, const std::string& name) {
        table.SetDatabaseName(Folder().string());
        table.SetTableName(name);
        table.Open();
    }

    // Appends rows L1, L2, … all dated 2024-03-05, then returns to the first row so a layout
    // starts at L1.
    static void Fill(TTable& table, int count) {
        for (int i = 1; i <= count; ++i) {
            table.Append();
            table.FieldByName("M1")->SetAsString("L" + std::to_string(i));
            table.FieldByName("M8")->SetAsString("2024-03-05");
            table.Post();
        }
        table.First();
    }

    TTable lines;
    TQuickRep report{nullptr, "QuickRep1"};
};

TEST_F(ReportTest, RowsPerPageFollowTheGeometry) {
    // The expected counts agree with this arithmetic for A4, 1123 high. With a 24.87 mm bottom,
    // rows end at 1029, and a 30 mm top (113) plus a 25 header puts the first row at 138, so (1029
    // − 138) / 25 = 35.6 gives 35 rows. For 40 mm: 151 + 48 = 199, then (1010 − 199) / 26 = 31.2
    // gives 31.
    struct Case {
        double topMm;
        int headerHeight, rowHeight, rows;
        std::vector<int> perPage;
    } cases[] = {
        {30, 25, 25, 0, {0}},
        {30, 25, 25, 35, {35}},
        {30, 25, 25, 36, {35, 1}},
        {30, 25, 25, 71, {35, 35, 1}},
        {31, 25, 25, 36, {35, 1}},
        {30, 24, 25, 36, {35, 1}},
        // A two-line header 48 high under a 40 mm margin, rows of 26, a 30 mm bottom margin.
        {40, 48, 26, 40, {31, 9}},
    };
    int file = 0;
    for (const Case& c : cases) {
        // Each case gets its own table file, so rows from one case never add to the next.
        const std::string name = "rows" + std::to_string(++file) + ".DB";
        CreateTable(LinesDef(name), (Folder() / name).string());
        TTable rows;
        Open(rows, name);
        // Zero rows still yield one page, because by default an empty report prints one page.
        Fill(rows, c.rows);
        TQuickRep r(nullptr, "R");
        // Only the 40 mm case uses a 30 mm bottom margin.
        r.Margins = {c.topMm, c.topMm == 40 ? 30 : 24.87, 8, 6};
        r.DataSet = &rows;
        BuildRuledTable(r, {{"编号", "M1", ReportAlignment::Left, 0}}, c.headerHeight, c.rowHeight);
        ReportDocument doc = r.Layout();
        std::vector<int> perPage;
        for (const ReportPage& page : doc.pages)
            perPage.push_back(static_cast<int>(Texts(page, "R.M1").size()));
        EXPECT_EQ(perPage, c.perPage) << c.topMm << "mm, rows " << c.rows;
    }
    Fill(lines, 1);
    BuildRuledTable(report, {{"编号", "M1", ReportAlignment::Left, 0}}, 25, 25);
    EXPECT_EQ(Text(report.Layout().pages[0], "QuickRep1.M1").top, 138)
        << "the first row under the header at 113";
}

TEST_F(ReportTest, PageItemsAndHeaderRepeatOnEveryPageWhereStartPagePutsThem) {
    Fill(lines, 40);
    BuildRuledTable(report,
                    {{"编号", "M1", ReportAlignment::Left, 100}, {"日期", "M8", ReportAlignment::Left, 0}},
                    25, 25);
    // Labels with no band parent are page items, placed on every page at their own Top.
    TQRLabel* title = report.AddLabel(nullptr, "Title", 0, 45, 794, 22, "租赁出库单");
    TQRLabel* footer = report.AddLabel(nullptr, "Footer", 30, 1045, 70, 17, "出租方：");
    TQRLabel* pageNo = report.AddLabel(nullptr, "PageNo", 600, 92, 100, 17, "");
    int pages = 0, runs = 0;
    // BeforePrint resets the counter at each Layout, so a second run numbers its pages from 1
    // again.
    report.BeforePrint = [&](TObject*) { ++runs, pages = 0; };
    report.OnStartPage = [&](TObject*) {
        ++pages;
        // Moving the footer here shows the engine reads a page item's position after OnStartPage:
        // page 1 gets 101 and page 2 gets 102.
        footer->Top = 100 + pages;
        pageNo->Caption = "第" + std::to_string(pages) + "页 共2页";
    };
    ReportDocument doc = report.Layout();
    ASSERT_EQ(doc.pages.size(), 2u);
    for (int p = 0; p < 2; ++p) {
        const ReportPage& page = doc.pages[p];
        EXPECT_EQ(Text(page, "Title").top, 45);
        EXPECT_EQ(Text(page, "Title").text, "租赁出库单");
        EXPECT_EQ(Text(page, "Footer").top, 101 + p) << "moved before the page was placed";
        EXPECT_EQ(Text(page, "PageNo").text, "第" + std::to_string(p + 1) + "页 共2页");
        EXPECT_EQ(Texts(page, "QuickRep1.M1.caption"), std::vector<std::string>{"编号"});
        EXPECT_EQ(Text(page, "QuickRep1.M1.caption").top, 113);
        // Rules: above and under the header, under every row, and three vertical ones per band row.
        const int rows = p == 0 ? 35 : 5;
        // Page 1 has 2 + 35 + 3 × 36 = 145 rules and page 2 has 2 + 5 + 3 × 6 = 25; the extra band
        // row is the header.
        EXPECT_EQ(page.lines.size(), static_cast<size_t>(2 + rows + 3 * (rows + 1)));
    }
    // The second page continues at row 36.
    EXPECT_EQ(Texts(doc.pages[1], "QuickRep1.M1").front(), "L36");
    // The layout's own texts are kept and a second run starts its events anew.
    EXPECT_EQ(title->Top, 45);
    report.Layout();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(pages, 2);
}

TEST_F(ReportTest, FieldsReadTheRowLaidOutWithoutMovingTheCursor) {
    Fill(lines, 3);
    // The cursor is on L2 before layout; it has to stay there and fire no AfterScroll.
    lines.Next(); // on L2
    int scrolls = 0;
    lines.AfterScroll = [&](TDataSet*) { ++scrolls; };
    TTable other;
    Open(other, "lines.DB");
    // Contract reads this other table's current row, L3, not the row being laid out.
    other.Last();
    BuildRuledTable(report, {{"编号", "M1", ReportAlignment::Left, 0}}, 25, 25);
    // Its parent is nullptr, so it is a page item and prints once per page.
    auto* contract = report.Add<TQRDBText>(nullptr, "Contract", 30, 80, 200, 17);
    contract->DataSet = &other;
    contract->DataField = "M1";
    auto* date = report.Add<TQRDBText>(report.Detail, "Date", 300, 0, 80, 25);
    date->DataField = "M8";
    // OnPrint may rewrite the text: 2024-03-05 loses its first two characters and prints as
    // 24-03-05.
    date->OnPrint = [](const TQRDBText*, std::string& value) {
        value = value.size() > 2 ? value.substr(2) : value;
    };

    ReportDocument doc = report.Layout();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(Texts(doc.pages[0], "QuickRep1.M1"), (std::vector<std::string>{"L1", "L2", "L3"}));
    EXPECT_EQ(Texts(doc.pages[0], "Date"), (std::vector<std::string>{"24-03-05", "24-03-05", "24-03-05"}));
    EXPECT_EQ(Texts(doc.pages[0], "Contract"), std::vector<std::string>{"L3"})
        << "another data set's current row";
    EXPECT_EQ(lines.RecNo(), 2);
    EXPECT_EQ(lines.FieldByName("M1")->AsString(), "L2");
    EXPECT_EQ(scrolls, 0);
}

TEST_F(ReportTest, EmptyReportsPrintOnePageOnlyWhenAsked) {
    BuildRuledTable(report, {{"编号", "M1", ReportAlignment::Left, 0}}, 25, 25);
    report.AddLabel(nullptr, "Title", 0, 45, 794, 22, "租赁出库单");
    ReportDocument doc = report.Layout();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(Texts(doc.pages[0], "Title").size(), 1u);
    EXPECT_TRUE(Texts(doc.pages[0], "QuickRep1.M1").empty());

    // With PrintIfEmpty off, an empty report has no pages, and Preview and Print hand nothing to
    // the backend.
    report.PrintIfEmpty = false;
    EXPECT_TRUE(report.Layout().pages.empty());
    report.Preview();
    report.Print();
    EXPECT_TRUE(backend.Previews().empty());
    EXPECT_TRUE(backend.Prints().empty());
}

TEST_F(ReportTest, ATableOfGivenWidthsIsRuledToItsOwnWidth) {
    Fill(lines, 1);
    // A 20 mm left margin puts the band at 76 px.
    report.Margins = {30, 30, 20, 5};
    BuildRuledTable(report,
                    {{"名称", "M1", ReportAlignment::Left, 343}, {"日期", "M8", ReportAlignment::Left, 300}},
                    24, 26);
    const ReportPage page = report.Layout().pages.at(0);
    EXPECT_EQ(report.BandLeft(), 76);
    // The rules lie at the top margin 113, under the 24-high header at 137 and under the 26-high
    // row at 163. Each runs to 76 + 343 + 300 = 719.
    const std::vector<ReportLine> horizontal{{76, 113, 719, 113}, {76, 137, 719, 137}, {76, 163, 719, 163}};
    for (const ReportLine& rule : horizontal)
        EXPECT_NE(std::find(page.lines.begin(), page.lines.end(), rule), page.lines.end()) << rule.y1;
    // The vertical rule on the row's right edge.
    EXPECT_NE(std::find(page.lines.begin(), page.lines.end(), ReportLine{719, 137, 719, 163}),
              page.lines.end());
    // The second column starts after the 343 px first one, with its text inset by 2.
    EXPECT_EQ(Text(page, "QuickRep1.M8").left, 76 + 343 + 2);
}

TEST_F(ReportTest, PaperSizesAndOrientation) {
    struct Case {
        ReportPaper paper;
        ReportOrientation orientation;
        int width, height;
    } cases[] = {
        {ReportPaper::A4, ReportOrientation::Portrait, 794, 1123},
        {ReportPaper::A4, ReportOrientation::Landscape, 1123, 794},
        {ReportPaper::B5, ReportOrientation::Portrait, 688, 971},
    };
    for (const Case& c : cases) {
        report.PaperSize = c.paper;
        report.Orientation = c.orientation;
        ReportDocument doc = report.Layout();
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(doc.pages[0].width, c.width);
        EXPECT_EQ(doc.pages[0].height, c.height);
        EXPECT_EQ(doc.pages[0].orientation, c.orientation);
        EXPECT_EQ(doc.paper, c.paper);
    }
    // Both values agree with mm × 96 / 25.4 rounded: 113.39 gives 113 and 117.17 gives 117, and 20
    // mm gives 75.59, rounded to the 76 BandLeft shows.
    EXPECT_EQ(TQuickRep::MmToPixels(30), 113);
    EXPECT_EQ(TQuickRep::MmToPixels(31), 117);
}

TEST_F(ReportTest, PreviewAndPrintHandThePagesToTheBackend) {
    Fill(lines, 2);
    BuildRuledTable(report, {{"编号", "M1", ReportAlignment::Left, 0}}, 25, 25);
    auto* time = report.Add<TQRSysData>(nullptr, "Time", 480, 72, 230, 17);
    time->Text = "打印时间：";
    report.ReportTitle = "租赁出库单";
    report.Preview();
    report.Print();
    ASSERT_EQ(backend.Previews().size(), 1u);
    ASSERT_EQ(backend.Prints().size(), 1u);
    // Preview and print receive equal documents.
    EXPECT_EQ(backend.Previews()[0], backend.Prints()[0]);
    EXPECT_EQ(backend.Prints()[0].title, "租赁出库单");
    // The system-data item prints its Text followed by the date and time.
    EXPECT_EQ(Texts(backend.Prints()[0].pages[0], "Time"),
              std::vector<std::string>{"打印时间：2024-05-07 10:00:00"});

    // Once the printer fails, Print throws and adds no print to the backend's list.
    backend.FailPrinter("Printer selected is not valid");
    EXPECT_THROW(report.Print(), Exception);
    EXPECT_EQ(backend.Prints().size(), 1u);
}

} // namespace
