// The workbench's reports driven as a user: 租赁费明细统计 in its three layouts over priced lines (class
// words, apportioned shares, the period, the stops before anything is emptied) and 未退数量统计 over
// rent-out, return, loss and conversion lines; 生成Excel of the ticked rows of the list.
#include <set>

#include "contracts/change_locks.h"
#include "contracts/register_fixture.h"
#include "platform/sys/text.h"
#include "shell/settings_window.h"
#include "stats/rent_breakdown_window.h"
#include "stats/statistics_help_window.h"
#include "stats/statistics_window.h"
#include "stats/unreturned_quantities_window.h"
#include "support/sheet_file.h"

namespace {

// HT-001 (receivable 200, received 100) and HT-002 (receivable 0, received 50) ticked and priced;
// ab-005 ticked without lines; RI-003 priced but not ticked.
class RentBreakdownTest : public RegisterTest {
protected:
    // Runs the register fixture's preparation, then adds priced lines to tavo21, each of kind 1 in
    // M18 with its rent in M7, under item name M2 and contract M10.
    void PrepareFolder() override {
        RegisterTest::PrepareFolder();
        auto line = [](const char* contract, const char* name, const Variant& rent) {
            AddRow("tavo21.DB", {{"M2", name}, {"M10", contract}, {"M18", 1}, {"M7", rent}});
        };
        line("HT-001", "钢管", 100);
        line("HT-001", "木方", 26.544);
        // Both 钢管 lines of HT-001 add up in one row: 100 + 23.456 = 123.456, shown as 123.46.
        line("HT-001", "钢管", 23.456);
        line("HT-001", "模板扣件", 50);
        // A line with no rent counts as 0 and still gives its item a row.
        line("HT-001", "扣件", Variant());
        line("", "钢管", 1000); // deleted
        line("HT-002", "钢管", 40);
        line("RI-003", "钢管", 999);
    }
    // Ticks HT-001, HT-002 and ab-005 by a √ in m0 and gives the first two a receivable m9 and a
    // received m10; the expected shares below are rent × received / receivable, so HT-001's factor
    // is 100 / 200 = 0.5.
    void SetUp() override {
        RegisterTest::SetUp();
        Form27->CheckBox1->SetChecked(true);
        UserInput::Click(Form2->SpeedButton10);
        TQuery contracts;
        contracts.SetSQL("update tavo3 set m0='√' where m1 in ('HT-001','HT-002','ab-005')");
        contracts.ExecSQL();
        contracts.SetSQL("update tavo3 set m9=200, m10=100 where m1='HT-001'");
        contracts.ExecSQL();
        contracts.SetSQL("update tavo3 set m9=0, m10=50 where m1='HT-002'");
        contracts.ExecSQL();
        Form27->statisticsDone = 1; // the lines above stand for the last pass
    }
    // Clicks the workbench's Button4, which runs 租赁费明细统计 into Form26.
    static void Run() { UserInput::Click(Form27->Button4); }
    // The rows of a data set as "column|column|…" texts, in its order.
    static std::vector<std::string> Rows(TDataSet& set, std::initializer_list<const char*> columns) {
        // Walks the set from First to Eof, so the cursor ends past the last row; tests read
        // Current before calling Rows for that reason.
        std::vector<std::string> rows;
        for (set.First(); !set.Eof(); set.Next()) {
            std::string row;
            for (const char* column : columns)
                row += "|" + set.FieldByName(column)->AsString();
            // Every column is prefixed by a bar and substr(1) drops the first one, so columns a
            // and b give a|b.
            rows.push_back(row.substr(1));
        }
        return rows;
    }
    static std::string Current(TDataSet& set, const char* column) { return set.FieldByName(column)->AsString(); }
};

// The vertical layout is chosen at start-up and fills Query1 in DBGrid3. HT-001's 钢管 share is
// 123.456 × 100 / 200 = 61.728, shown 61.73, while HT-002's receivable of 0 gives 0 whatever was
// received.
TEST_F(RentBreakdownTest, VerticalLayoutAtStartUpPerContractAndItem) {
    EXPECT_TRUE(Form26->RadioButton2->Checked());
    Run();
    EXPECT_TRUE(Form26->Visible());
    EXPECT_TRUE(Form26->DBGrid3->Visible());
    EXPECT_FALSE(Form26->DBGrid1->Visible());
    EXPECT_FALSE(Form26->DBGrid2->Visible());
    EXPECT_EQ(Current(*Form26->Query1, "m1"), "HT-001") << "the workbench's current contract";
    EXPECT_EQ(Rows(*Form26->Query1, {"m1", "m12", "m16", "m15", "m13", "m14", "m11", "fys", "fss"}),
              (std::vector<std::string>{
                  "HT-001|甲公司|2024-03-05|2024-04-30|200|100|钢管|123.46|61.73",
                  "HT-001|甲公司|2024-03-05|2024-04-30|200|100|扣件|0|0",
                  "HT-001|甲公司|2024-03-05|2024-04-30|200|100|模板扣件|50|25",
                  "HT-001|甲公司|2024-03-05|2024-04-30|200|100|木方|26.54|13.27",
                  "HT-002|乙公司|2024-01-10||0|50|钢管|40|0",
              }))
        << "GBK name order; a receivable of 0 shares nothing; unticked and deleted lines count nowhere";
}

// Each contract's lines wherever they lie in the file: stored between another contract's lines, after a
// later number's, three of one name added up.
TEST_F(RentBreakdownTest, VerticalLayoutTakesEachContractsLinesWhereverStored) {
    // The added rows land after the prepared ones and interleave the two contracts; HT-002's 模板
    // sums 5 + 2.5 + 0.25 = 7.75 and its 钢管 40 + 0.5 = 40.5, while HT-001's single 模板 of 1 takes
    // its half share 0.5.
    TQuery more;
    more.SetSQL("insert into tavo21 (M2, M10, M7) values ('模板', 'HT-002', 5), ('模板', 'HT-001', 1), "
                "('模板', 'HT-002', 2.5), ('钢管', 'HT-002', 0.5), ('模板', 'HT-002', 0.25)");
    more.ExecSQL();
    Run();
    EXPECT_EQ(Rows(*Form26->Query1, {"m1", "m11", "fys", "fss"}),
              (std::vector<std::string>{"HT-001|钢管|123.46|61.73", "HT-001|扣件|0|0", "HT-001|模板|1|0.5",
                                        "HT-001|模板扣件|50|25", "HT-001|木方|26.54|13.27", "HT-002|钢管|40.5|0",
                                        "HT-002|模板|7.75|0"}));
}

// Sums go by class word: 钢管 takes 100 + 23.456 + 10 from 红钢管 = 133.456 (received 66.728), and the
// null-rent 扣件 gives 0 in m4/m5. The total row adds receivables 200 + 0, received 100 + 50 = 150,
// and 钢管 133.456 + 40 = 173.46.
TEST_F(RentBreakdownTest, SideBySideByClassWithATotalRow) {
    TQuery more;
    more.SetSQL("insert into tavo21 (M2, M10, M7) values ('红钢管', 'HT-001', 10)");
    more.ExecSQL();
    Run();
    UserInput::Click(Form26->RadioButton1);
    EXPECT_TRUE(Form26->Visible());
    EXPECT_TRUE(Form26->DBGrid1->Visible());
    EXPECT_FALSE(Form26->DBGrid3->Visible());
    // The side-by-side and summary layouts are read from Table1 rather than Query1.
    TTable& table = *Form26->Table1;
    EXPECT_EQ(Current(table, "m1"), "HT-001");
    EXPECT_EQ(Rows(table, {"m1", "m12", "m16", "m15", "m13", "m14", "m2", "m3", "m6", "m7", "m4", "m5", "m11"}),
              (std::vector<std::string>{
                  "HT-001|甲公司|2024-03-05|2024-04-30|200|100|133.46|66.73|50|25|0|0|",
                  "HT-002|乙公司|2024-01-10||0|50|40|0|||||",
                  "合计||||200|150|173.46|66.73|50|25|0|0|",
              }))
        << "two names with 钢管 add up; 模板扣件 goes to 模板; 木方 to no class";
}

// Each contract's row holds its own groups alone, whatever groups the contracts listed before and after
// it have: none, one, several, a class word twice; the total row sums the rows.
TEST_F(RentBreakdownTest, ByClassEachContractTakesItsOwnGroups) {
    struct Line {
        const char* contract;
        const char* name;
        double rent;
    };
    struct Case {
        const char* what;
        std::vector<Line> lines;
        std::vector<std::string> rows;
    };
    // Only ticked contracts with lines get a row; a class a contract lacks stays blank in its row
    // but reads 0 in the total row.
    const Case cases[] = {
        {"no ticked contract has lines", {{"RI-003", "钢管", 5}}, {"合计|0|0|0|0|0|0|0|0"}},
        {"one group", {{"HT-002", "钢管", 40}}, {"HT-002|0|50|40|0||||", "合计|0|50|40|0|0|0|0|0"}},
        {"several groups; a ticked contract without lines and an unticked one with lines between",
         {{"HT-001", "钢管", 10}, {"HT-001", "模板", 20}, {"HT-001", "扣件", 30}, {"RI-003", "钢管", 5},
          {"ab-005", "钢管", 7}},
         {"HT-001|200|100|10|5|20|10|30|15", "ab-005|70|35|7|3.5||||", "合计|270|135|17|8.5|20|10|30|15"}},
        {"a class word twice",
         {{"ab-005", "钢管", 7}, {"HT-001", "钢管", 10}, {"HT-001", "红钢管", 5}},
         {"HT-001|200|100|15|7.5||||", "ab-005|70|35|7|3.5||||", "合计|270|135|22|11|0|0|0|0"}},
    };
    TQuery change;
    // ab-005 gets receivable 70 and received 35, a factor of 0.5 too: 钢管 7 gives 3.5, and the
    // totals read 200 + 70 = 270 and 100 + 35 = 135.
    change.SetSQL("update tavo3 set m9=70, m10=35 where m1='ab-005'");
    change.ExecSQL();
    // SetChecked chooses the by-class layout without a click, and each Run in the loop then
    // produces the by-class table.
    Form26->RadioButton1->SetChecked(true);
    for (const Case& c : cases) {
        // Emptying tavo21 each round keeps one case's lines out of the next.
        change.SetSQL("delete from tavo21");
        change.ExecSQL();
        for (const Line& line : c.lines)
            AddRow("tavo21.DB", {{"M2", line.name}, {"M10", line.contract}, {"M18", 1}, {"M7", line.rent}});
        Run();
        EXPECT_EQ(Rows(*Form26->Table1, {"m1", "m13", "m14", "m2", "m3", "m6", "m7", "m4", "m5"}), c.rows) << c.what;
    }
}

// The summary sums each name over all ticked contracts: 钢管 123.456 + 40 = 163.46 with received
// 61.728 + 0; the total row gives 240 and 100 with an empty contract column.
TEST_F(RentBreakdownTest, SummaryByNameWithATotalRow) {
    Run();
    UserInput::Click(Form26->RadioButton3);
    EXPECT_TRUE(Form26->DBGrid2->Visible());
    EXPECT_FALSE(Form26->DBGrid3->Visible());
    EXPECT_FALSE(Form26->DBGrid1->Visible());
    EXPECT_EQ(Rows(*Form26->Table1, {"m1", "m11", "m2", "m3"}),
              (std::vector<std::string>{"|钢管|163.46|61.73", "|扣件|0|0", "|模板扣件|50|25", "|木方|26.54|13.27",
                                        "|合计|240|100"}));
}

TEST_F(RentBreakdownTest, ThePeriodIncludesBothEnds) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> contracts;
    };
    // HT-001 is dated 2024-03-05 and HT-002 2024-01-10; a date equal to either end is inside, and
    // an empty edit leaves that end open.
    const Case cases[] = {
        {"2024-3-5", "2024-3-5", {"HT-001", "合计"}},
        {"2024-1-10", "2024-3-4", {"HT-002", "合计"}},
        {"", "2024-1-9", {"合计"}},
        {"2024-1-11", "", {"HT-001", "合计"}},
    };
    Form26->RadioButton1->SetChecked(true);
    for (const Case& c : cases) {
        Form27->Edit3->SetText(c.from);
        Form27->Edit4->SetText(c.to);
        Run();
        EXPECT_EQ(Rows(*Form26->Table1, {"m1"}), c.contracts) << c.from << " to " << c.to;
    }
}

TEST_F(RentBreakdownTest, StopsBeforeEmptyingWhenNoPassOrTheGateRefuses) {
    Run();
    // The first run fills tavot.db; its row count is the baseline that each refused run below must
    // leave untouched.
    const int written = StoredRowCount("tavot.db");
    Form26->Hide();

    // With the edit lock set and the prompt dismissed, the gate refuses and the run ends before
    // tavot.db is emptied.
    Locks->editLock = 1;
    AnswerPrompt(std::nullopt);
    Run();
    EXPECT_FALSE(Form26->Visible()) << "the gate refused";
    EXPECT_EQ(StoredRowCount("tavot.db"), written);

    Locks->editLock = 0;
    TQuery untick;
    // Nothing ticked and no pass done: the run stops with a message before emptying anything, and
    // statisticsDone stays 0.
    untick.SetSQL("update tavo3 set m0=''");
    untick.ExecSQL();
    Form27->statisticsDone = 0;
    Run();
    EXPECT_EQ(BoxTexts().back(), "请选择要统计的账单！");
    EXPECT_EQ(Form27->statisticsDone, 0);
    EXPECT_FALSE(Form26->Visible());
    EXPECT_EQ(StoredRowCount("tavot.db"), written);
}

// BitBtn2 shows the help Panel1, Button2 hides it again, and BitBtn1 closes the window.
TEST_F(RentBreakdownTest, HelpPanelAndClose) {
    Run();
    EXPECT_FALSE(Form26->Panel1->Visible());
    UserInput::Click(Form26->BitBtn2);
    EXPECT_TRUE(Form26->Panel1->Visible());
    UserInput::Click(Form26->Button2);
    EXPECT_FALSE(Form26->Panel1->Visible());
    UserInput::Click(Form26->BitBtn1);
    EXPECT_FALSE(Form26->Visible());
}

// HT-001 (compensation 60 receivable, 30 received): 钢管 out, partly back, partly lost, one line dated
// in the future, with a fee line under its name on a rent-out and on a return; 扣件 out with an explicit
// nothing back; 模板 back in excess and the excess converted; 木方 never back. HT-002: 钢管 out with nothing
// back.
class StillOutTest : public RentBreakdownTest {
protected:
    // Calls the register fixture's preparation directly, so RentBreakdownTest's priced lines are
    // absent. The lambda writes quantity M17 and pieces M16 on kinds above 0, quantity M5 and
    // pieces M11 on kinds below 0, leaving the other pair null; every line carries M8 2030-01-01.
    void PrepareFolder() override {
        RegisterTest::PrepareFolder();
        auto line = [](const char* contract, const char* name, int kind, double out, double outPieces,
                       double back, double backPieces) {
            AddRow("tavo21.DB", {{"M2", name}, {"M10", contract}, {"M18", kind}, {"M8", "2030-01-01"},
                                 {"M17", kind > 0 ? Variant(out) : Variant()},
                                 {"M16", kind > 0 ? Variant(outPieces) : Variant()},
                                 {"M5", kind < 0 ? Variant(back) : Variant()},
                                 {"M11", kind < 0 ? Variant(backPieces) : Variant()}});
        };
        // 钢管 still out is 100 − 40 − 5 (the loss of kind −2) = 55, and pieces 50 − 20 − 2 = 28.
        line("HT-001", "钢管", 1, 100, 50, 0, 0);
        line("HT-001", "钢管", -1, 0, 0, 40, 20);
        line("HT-001", "钢管", -2, 0, 0, 5, 2);
        // These lines with mz set and a fee in M13 stand under 钢管 but are left out of the figures;
        // counting them would move 55 and 28.
        AddRow("tavo21.DB", {{"M2", "钢管"}, {"M10", "HT-001"}, {"M18", 1}, {"M8", "2030-01-01"}, {"M17", 1},
                             {"M16", 1}, {"M13", 300}, {"mz", 1}});
        AddRow("tavo21.DB", {{"M2", "钢管"}, {"M10", "HT-001"}, {"M18", -1}, {"M8", "2030-01-01"}, {"M5", 3},
                             {"M11", 2}, {"M13", 60}, {"mz", 1}});
        // 10.005 shows as 10.01, and the return of 0 after it leaves the whole amount out.
        line("HT-001", "扣件", 1, 10.005, 7, 0, 0);
        line("HT-001", "扣件", -1, 0, 0, 0, 0);
        // 模板: 20 out and 25 back, then a conversion of −5 and −2 takes off the excess, leaving 0
        // and 0.
        line("HT-001", "模板", 1, 20, 10, 0, 0);
        line("HT-001", "模板", -1, 0, 0, 25, 12);
        line("HT-001", "模板", -3, 0, 0, -5, -2);
        // 木方 has no return line at all, and the expected rows give it 0 still out, unlike 扣件 whose
        // explicit zero return leaves its full amount out.
        line("HT-001", "木方", 1, 3, 3, 0, 0);
        line("HT-002", "钢管", 1, 10, 5, 0, 0);
        line("HT-002", "钢管", -1, 0, 0, 0, 0);
        line("", "钢管", 1, 1000, 1000, 0, 0); // deleted
    }
    // Gives HT-001 the figures 60 and 30 in m12/m13 and clears its m9/m10, so the result columns
    // m13/m14 read 60 and 30 for it and nothing for HT-002.
    void SetUp() override {
        RentBreakdownTest::SetUp();
        TQuery compensation;
        compensation.SetSQL("update tavo3 set m12=60, m13=30, m9=null, m10=null where m1='HT-001'");
        compensation.ExecSQL();
    }
    // Button5 runs 未退数量统计 into Form28.
    static void Run() { UserInput::Click(Form27->Button5); }
};

TEST_F(StillOutTest, ThreeLayoutsOfQuantitiesAndPiecesStillOut) {
    EXPECT_EQ(Form28->Caption(), "未退数量统计");
    // Form28 has no Label1.
    EXPECT_EQ(Form28->Label1, nullptr);
    Run();
    EXPECT_TRUE(Form28->Visible());
    EXPECT_TRUE(Form28->DBGrid3->Visible());
    EXPECT_EQ(Current(*Form28->Query1, "m1"), "HT-001");
    EXPECT_EQ(Rows(*Form28->Query1, {"m1", "m13", "m14", "m11", "fgs", "fys"}),
              (std::vector<std::string>{"HT-001|60|30|钢管|28|55", "HT-001|60|30|扣件|7|10.01",
                                        "HT-001|60|30|模板|0|0", "HT-001|60|30|木方|0|0", "HT-002|||钢管|5|10"}))
        << "a loss counts as back, a conversion takes off the excess, no sum back is 0, fee lines are no "
           "equipment";

    // Side by side: 钢管 m2/m3 = 55/28, 模板 m6/m7 = 0/0, 扣件 m4 = 10.01 with m5 blank; the totals add
    // HT-002's 10 and 5 to give 65 and 33.
    UserInput::Click(Form28->RadioButton1);
    EXPECT_TRUE(Form28->DBGrid1->Visible());
    EXPECT_FALSE(Form28->DBGrid3->Visible());
    EXPECT_EQ(Current(*Form28->Table1, "m1"), "HT-001");
    EXPECT_EQ(Rows(*Form28->Table1, {"m1", "m13", "m14", "m2", "m3", "m6", "m7", "m4", "m5"}),
              (std::vector<std::string>{"HT-001|60|30|55|28|0|0|10.01|", "HT-002|||10|5||||",
                                        "合计|60|30|65|33|0|0|10.01|"}))
        << "扣件 has no pieces column";

    // The name summary lists pieces m3 before quantity m2.
    UserInput::Click(Form28->RadioButton3);
    EXPECT_TRUE(Form28->DBGrid2->Visible());
    EXPECT_EQ(Rows(*Form28->Table1, {"m11", "m3", "m2"}),
              (std::vector<std::string>{"钢管|33|65", "扣件|7|10.01", "模板|0|0", "木方|0|0"}))
        << "no total row";
}

// Running either report makes the other's data sets inactive, yet leaves the other window shown.
TEST_F(StillOutTest, EitherReportClosesTheOthersView) {
    RentBreakdownTest::Run();
    EXPECT_TRUE(Form26->Query1->Active());
    Run();
    EXPECT_FALSE(Form26->Query1->Active());
    EXPECT_FALSE(Form26->Table1->Active());
    RentBreakdownTest::Run();
    EXPECT_FALSE(Form28->Query1->Active());
    EXPECT_TRUE(Form28->Visible()) << "each window stays until its own 关    闭";
}

// A result window closed by 关    闭 or by its close box keeps none of its rows: its data sets are closed,
// and the next run shows the same figures again.
TEST_F(StillOutTest, AClosedResultWindowHoldsNoRows) {
    struct Report {
        TStatisticsResultWindow* window;
        TButton* run;
    };
    // Both result windows, each under three layouts and two ways of closing, make twelve runs.
    const Report reports[] = {{Form26, Form27->Button4}, {Form28, Form27->Button5}};
    for (const Report& report : reports) {
        TStatisticsResultWindow& window = *report.window;
        for (TRadioButton* layout : {window.RadioButton2, window.RadioButton1, window.RadioButton3}) {
            for (bool closeBox : {false, true}) {
                SCOPED_TRACE(window.Caption() + " " + layout->Caption() + (closeBox ? " close box" : " 关闭"));
                UserInput::Click(report.run);
                // The layout is clicked only when not already checked; the vertical layout shows
                // Query1, the other two Table1.
                if (!layout->Checked()) UserInput::Click(layout);
                TDataSet& shown = layout == window.RadioButton2 ? static_cast<TDataSet&>(*window.Query1)
                                                                 : static_cast<TDataSet&>(*window.Table1);
                const std::vector<std::string> rows = Rows(shown, {"m1", "m11"});
                ASSERT_FALSE(rows.empty());
                if (closeBox)
                    UserInput::CloseBox(&window);
                else
                    UserInput::Click(window.BitBtn1);
                EXPECT_FALSE(window.Visible());
                EXPECT_FALSE(window.Table1->Active());
                EXPECT_FALSE(window.Query1->Active());
                // The rerun keeps the layout chosen before the close and must give the same rows
                // as before it.
                UserInput::Click(report.run);
                EXPECT_TRUE(window.Visible());
                EXPECT_EQ(Rows(shown, {"m1", "m11"}), rows);
                UserInput::Click(window.BitBtn1);
            }
        }
    }
}

// The program folder renamed while the statistics windows are open: each action that needs the tables says
// once, in Chinese, that the folder was moved, and every window still closes; nothing is written.
TEST_F(StillOutTest, AMovedProgramFolderLeavesEveryWindowClosable) {
    // The forms visible before the reports open, apart from the workbench, are the only ones
    // allowed to stay shown at the end.
    std::set<TForm*> shownBefore; // the main window and what stands for the start-up
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (Screen->Forms(i)->Visible() && Screen->Forms(i) != Form27) shownBefore.insert(Screen->Forms(i));
    UserInput::Click(Form27->Button4);
    UserInput::Click(Form27->Button5);
    UserInput::Click(Form27->BitBtn2);
    ASSERT_TRUE(Form26->Visible() && Form28->Visible() && Form32->Visible());
    const size_t boxes = Boxes().size();
    // Renaming the program folder while the windows are open makes the later table access fail.
    const std::filesystem::path moved = Folder().string() + "-moved";
    std::filesystem::rename(Folder(), moved);
    // The destructor renames the folder back for the fixture to remove; Now first checks that the
    // moved path exists, so calling it twice does no harm.
    struct MovedBack { // for the fixture to remove, whatever the outcome
        const std::filesystem::path from, to;
        void Now() const {
            std::error_code ec;
            if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
        }
        ~MovedBack() { Now(); }
    } back{moved, Folder()};

    // Four actions follow the move, and the test expects three messages, one for each action the
    // tables refused.
    UserInput::Click(Form27->CheckBox5);      // 全选
    DBGridInput::ClickCell(Form27->DBGrid1, 1, 0); // a tick
    UserInput::Click(Form27->BitBtn5);        // 开始统计
    UserInput::Click(Form26->RadioButton1);   // a layout runs the report again
    auto saidSince = [&] {
        const std::vector<std::string> texts = BoxTexts();
        // Keeps only the message texts added after the count taken before the move.
        return std::vector<std::string>(texts.begin() + static_cast<long>(boxes), texts.end());
    };
    const std::string movedText = "程序所在的文件夹已被移动或改名，请关闭本程序后重新启动！";
    std::vector<std::string> said = saidSince();
    EXPECT_EQ(said, std::vector<std::string>(3, movedText)) << "once for each action the tables refused";

    UserInput::Click(Form26->BitBtn1);
    UserInput::Click(Form28->BitBtn1);
    UserInput::Click(Form27->BitBtn1);
    // Any other form the actions left shown is closed by its close box, so afterwards only the
    // forms seen before may be visible.
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TForm* form = Screen->Forms(i); !shownBefore.count(form) && form->Visible()) UserInput::CloseBox(form);
    for (int i = 0; i < Screen->FormCount(); ++i)
        EXPECT_TRUE(shownBefore.count(Screen->Forms(i)) || !Screen->Forms(i)->Visible()) << Screen->Forms(i)->Name;
    said = saidSince();
    EXPECT_EQ(said, std::vector<std::string>(3, movedText)) << "the closes write nothing";
    // Puts the folder back before reading tavo3, where RI-003's M0 must still be empty because the
    // ticks made after the move were never stored.
    back.Now();
    EXPECT_EQ(StoredRow("tavo3.DB", "M1", "RI-003")["M0"], "") << "nothing written";
}

// The row's cells; a text of the first five columns beginning with "=" marked as a text.
std::string SheetRow(const std::vector<std::string>& texts) {
    // Column 3, 是否终结, is centred, the other first five columns left and the rest right; a text
    // among the first five starting with = goes through TextCell.
    std::string row = "<tr>";
    for (size_t i = 0; i < texts.size(); ++i) {
        const char* align = i == 3 ? "center" : i < 5 ? "left" : "right";
        row += i < 5 && texts[i].starts_with("=") ? TextCell(align, texts[i]) : Cell(align, texts[i]);
    }
    return row + "</tr>";
}

std::string ExpectedSheet(const std::string& company, const std::vector<std::string>& rows) {
    std::string body;
    for (const std::string& row : rows)
        body += row;
    // The sheet's opening is built from the body it precedes.
    std::string s = SheetStartFor(body);
    s += "<tr><td colspan=13 height=35 align='center' valign='top' style='font-size:20px'>" + company +
         "报表统计</td></tr>";
    // The title row spans all 13 columns, and the unit line sits over the last eight of them.
    s += "<tr><td colspan=5 height=20></td><td align='right' colspan=8 height=20>单位：元</td></tr></table>";
    s += "<table cellspacing=0 bordercolordark=#FFFFFF width='92%' bordercolorlight=#000000 border=1 "
         "align='center' cellpadding='2'><tr style='color:FFFFFF'>";
    for (const char* title : {"合同号", "客户名称", "建账日期", "是否终结", "最后结算日期", "应收金额", "实收总额",
                              "应收租金", "实收租金", "应收赔偿", "实收赔偿", "其它应收（含赔偿）", "假期退费"})
        s += std::string("<td align='center' valign='bottom'>") + title + "</td>";
    s += "</tr>";
    return s + body + "</table>" + kSheetEnd;
}

// A customer name that reads as a formula goes out marked as a text.
TEST_F(RentBreakdownTest, SheetOfTheTickedRowsInTheListsFilter) {
    // The filter text 华建 becomes the title's prefix, and HT-006's customer name is set to a
    // formula so that it must go out as text with its quotes escaped.
    Form16->Edit1->SetText("华建");
    TQuery contracts;
    contracts.SetSQL("update tavo3 set m2='=HYPERLINK(\"http://x\",\"点我\")' where m1='HT-006'");
    contracts.ExecSQL();
    UserInput::Click(Form27->Button3);   // 全部: six fields, no totals
    UserInput::Click(Form27->CheckBox5); // every listed contract ticked
    UserInput::Click(Form27->CheckBox1); // only 否 stays: ab-005 (是) and HT-002 (no mark) leave the list
    Form27->Query1->First();
    UserInput::Click(Form27->BitBtn6); // HT-001 unticked
    // BitBtn7 writes the file chosen here and then opens it as a document.
    ChooseFile(Folder() / "R001.xls");
    UserInput::Click(Form27->BitBtn7);
    // Each expected row holds its five list texts followed by eight empty total cells, thirteen in
    // all.
    const std::vector<std::string> empty(8, "");
    auto row = [&](std::vector<std::string> texts) {
        texts.insert(texts.end(), empty.begin(), empty.end());
        return SheetRow(texts);
    };
    // The file must be the expected sheet in GBK bytes, holding only the ticked rows still in the
    // list.
    EXPECT_EQ(FileBytes(Folder() / "R001.xls"),
              Utf8ToGbk(ExpectedSheet("华建", {row({"RI-003", "丙_建材", "2024-02-01", "否", "2024-03-31"}),
                                                row({"HT-006", "=HYPERLINK(&quot;http://x&quot;,&quot;点我&quot;)",
                                                     "2024-06-01", "否", ""})})));
    EXPECT_EQ(processes.documents, std::vector<std::string>{(Folder() / "R001.xls").string()});
    EXPECT_TRUE(Form27->Query1->Eof()) << "the list's cursor stays at its end";
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

TEST_F(RentBreakdownTest, SheetAfterAPassCarriesTheTotals) {
    // BitBtn5 makes a statistics pass, after which the sheet carries the totals.
    UserInput::Click(Form27->BitBtn5);
    Form16->Edit1->SetText("");
    ChooseFile(Folder() / "after.xls");
    UserInput::Click(Form27->BitBtn7);
    const std::string sheet = GbkToUtf8(FileBytes(Folder() / "after.xls"));
    EXPECT_NE(sheet.find("style='font-size:20px'>报表统计</td>"), std::string::npos) << "no company name";
    TQuery totals;
    // HT-001's receivable m9 as stored after the pass must appear as a cell of the sheet.
    totals.SetSQL("select m9 from tavo3 where m1='HT-001'");
    totals.Open();
    EXPECT_NE(sheet.find("<td align='right' valign='bottom'>" + totals.FieldByName("m9")->AsString() + "</td>"),
              std::string::npos);

    ChooseFile(Folder() / "after.xls");
    // Choosing the same file again raises the overwrite question, and the answer No leaves the
    // count of opened documents at one.
    AnswerBox("文件已存在，是否覆盖？", IDNO);
    UserInput::Click(Form27->BitBtn7);
    EXPECT_EQ(processes.documents.size(), 1u) << "a No writes and opens nothing";
}

} // namespace
