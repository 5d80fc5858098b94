// The statistics workbench driven as a user: opening, listings and the terminated filter, ticking three
// ways behind the edit lock, dates, and 开始统计 over the ticked contracts.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>

#include "contracts/change_locks.h"
#include "contracts/current_contract.h"
#include "contracts/register_fixture.h"
#include "stats/statistics_help_window.h"
#include "stats/statistics_window.h"
#include "support/commit_count.h"

namespace {

class WorkbenchTest : public RegisterTest {
protected:
    void OpenWorkbench() { UserInput::Click(Form2->SpeedButton10); }
    static std::vector<std::string> Ticked() {
        std::vector<std::string> ticked;
        for (const char* number : {"HT-001", "HT-002", "RI-003", "ab-005", "HT-006"})
            if (StoredRow("tavo3.DB", "M1", number)["M0"] == kContractTick) ticked.push_back(number);
        return ticked;
    }
    // The change counter in a table file's header, which every commit to it raises.
    static std::string ChangeCounter(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::string header(28, '\0');
        in.read(header.data(), 28);
        return header.substr(24);
    }
    // Another program taking the file's write lock at once, without waiting: SQLite's result code.
    static int WriteElsewhere(const std::string& file) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        return rc;
    }
    // Another program puts a copy of the table file in its place as the connection first writes a row of
    // the table: the batch holding the write is refused at its commit. Until it goes out of scope.
    class ReplacedOnFirstWrite {
    public:
        ReplacedOnFirstWrite(const std::filesystem::path& file, std::string table)
            : path_(file.string()), table_(std::move(table)), db_(Form27->Query1->Database().Handle()) {
            sqlite3_update_hook(db_, &Written, this);
        }
        ~ReplacedOnFirstWrite() { sqlite3_update_hook(db_, nullptr, nullptr); }
        bool Done() const { return done_; }

    private:
        static void Written(void* self, int, const char*, const char* table, sqlite3_int64) {
            auto& r = *static_cast<ReplacedOnFirstWrite*>(self);
            if (r.done_ || r.table_ != table) return;
            r.done_ = true;
            std::filesystem::copy_file(r.path_, r.path_ + ".tmp");
            std::filesystem::rename(r.path_ + ".tmp", r.path_);
        }
        std::string path_, table_;
        sqlite3* db_;
        bool done_ = false;
    };
    // Every row of the list shows the columns as tavo3.DB holds them.
    static void ExpectListAsStored(const std::vector<const char*>& columns) {
        TQuery& list = *Form27->Query1;
        ASSERT_TRUE(list.Active());
        ASSERT_FALSE(list.IsEmpty());
        for (list.First(); !list.Eof(); list.Next()) {
            const std::string number = list.FieldByName("M1")->AsString();
            const std::map<std::string, std::string> stored = StoredRow("tavo3.DB", "M1", number);
            for (const char* column : columns)
                EXPECT_EQ(list.FieldByName(column)->AsString(), stored.at(column)) << number << " " << column;
        }
    }
    static void TickAll() {
        TQuery tick;
        tick.SetSQL("update tavo3 set m0='√'");
        tick.ExecSQL();
    }
};

TEST_F(WorkbenchTest, ListingsAndTheTerminatedFilter) {
    TickAll();
    OpenWorkbench();
    EXPECT_TRUE(Form27->Visible());
    EXPECT_EQ(Form27->Caption(), "报表统计");
    EXPECT_EQ(Ticked(), Numbers{"HT-006"}) << "opening unticks its range, both directions";
    EXPECT_EQ(Listed(Form27->DBGrid1), Numbers{""}) << "the tick column first, HT-001 alone";
    EXPECT_EQ(Chosen(Form27->DBGrid1), "HT-001");
    EXPECT_EQ(LineTables->gridEditing, 1);

    struct Case {
        const char* name;
        std::function<void()> act;
        Numbers listed;
    };
    auto filter = [](bool settled, bool unsettled) {
        return [=] {
            Form27->CheckBox1->SetChecked(settled);
            Form27->CheckBox2->SetChecked(unsettled);
        };
    };
    const Case cases[] = {
        {"design filter, rent-out", [] {}, {"HT-001"}},
        {"both terminated boxes", filter(true, true), {"HT-001", "HT-002", "ab-005"}},
        {"only settled", filter(true, false), {"ab-005"}},
        {"neither: empty mark", filter(false, false), {"HT-002"}},
        {"rent-in", [&] { filter(true, true)(); UserInput::Click(Form27->RadioButton2); }, {"RI-003"}},
        {"全部 lists both directions", [] { UserInput::Click(Form27->Button3); },
         {"HT-001", "HT-002", "RI-003", "ab-005", "HT-006"}},
        {"筛选 lists the range", [] {
             Form27->openingStart->SetDate(EncodeDate(2024, 2, 1));
             UserInput::Click(Form27->Button2);
         }, {"HT-001", "RI-003"}},
    };
    for (const Case& c : cases) {
        c.act();
        Numbers listed;
        for (Form27->Query1->First(); !Form27->Query1->Eof(); Form27->Query1->Next())
            listed.push_back(Form27->Query1->FieldByName("m1")->AsString());
        EXPECT_EQ(listed, c.listed) << c.name;
    }
    EXPECT_EQ(Form27->Edit3->Text(), "2024-2-1");
}

TEST_F(WorkbenchTest, TickingThreeWaysBehindTheEditLock) {
    Form27->CheckBox1->SetChecked(true);
    OpenWorkbench();
    // 选中/取消 toggles by SQL and never asks.
    Locks->editLock = 1;
    UserInput::Click(Form27->BitBtn6);
    EXPECT_EQ(Ticked(), Numbers{"HT-001"});
    UserInput::Click(Form27->BitBtn6);
    EXPECT_EQ(Ticked(), Numbers{});
    EXPECT_EQ(Chosen(Form27->DBGrid1), "HT-001");

    struct Case {
        std::optional<std::string> answer;
        bool stored;
        Numbers boxes;
    };
    const Case cases[] = {{"x", false, {"密码错误!"}}, {std::nullopt, false, {}}, {"Ab1", true, {}}};
    for (const Case& c : cases) {
        const size_t boxes = Boxes().size();
        AnswerPrompt(c.answer);
        DBGridInput::ClickCell(Form27->DBGrid1, 1, 3);
        EXPECT_EQ(StoredRow("tavo3.DB", "M1", "HT-002")["M0"] == kContractTick, c.stored);
        const std::vector<std::string> shown = BoxTexts();
        EXPECT_EQ(Numbers(shown.begin() + boxes, shown.end()), c.boxes);
        EXPECT_EQ(Form27->Query1->State(), dsBrowse);
        EXPECT_TRUE(Form27->Query1->CanModify()) << "the list stays live";
    }
    // 全选/取消 with the lock off ticks the filtered rows only.
    Locks->editLock = 0;
    Form27->CheckBox5->SetChecked(true);
    EXPECT_EQ(Ticked(), (Numbers{"HT-001", "HT-002", "ab-005"}));
    // A new row is dropped; Ctrl+Delete deletes nothing.
    const int rows = StoredRowCount("tavo3.DB");
    DBGridInput::PressKey(Form27->DBGrid1, VK_DELETE, ssCtrl);
    Form27->Query1->Last();
    DBGridInput::PressKey(Form27->DBGrid1, VK_DOWN);
    EXPECT_EQ(StoredRowCount("tavo3.DB"), rows);
    // The direction switch unticks its new list.
    UserInput::Click(Form27->RadioButton2);
    UserInput::Click(Form27->RadioButton1);
    EXPECT_EQ(Ticked(), Numbers{});
}

// 全选/取消 behind the lock asks the gate once, before its write batch opens: another program may write the
// contracts while the prompt waits, and a refusal writes nothing (the file's change counter stays). What
// it ticks goes to the disk in one commit.
TEST_F(WorkbenchTest, TickingEveryRowAsksOnceBeforeItsOneCommit) {
    Form27->CheckBox1->SetChecked(true);
    OpenWorkbench();
    Locks->editLock = 1;
    const std::string contracts = (Folder() / "tavo3.DB").string();
    std::vector<int> othersWrites;
    backend.OnModal(Form24, [&] {
        othersWrites.push_back(WriteElsewhere(contracts));
        UserInput::Type(Form24->Edit1, "Ab1");
        UserInput::Click(Form24->Button1);
    });
    UserInput::Click(Form27->CheckBox5);
    EXPECT_EQ(PasswordPromptsShown(backend), 1);
    EXPECT_EQ(othersWrites, std::vector<int>{SQLITE_OK});
    EXPECT_EQ(Ticked(), (Numbers{"HT-001", "HT-002", "ab-005"}));
    EXPECT_EQ(Locks->editLock, 1);

    AnswerPrompt(std::nullopt);
    const std::string counter = ChangeCounter(contracts);
    UserInput::Click(Form27->CheckBox5);
    EXPECT_EQ(PasswordPromptsShown(backend), 2);
    EXPECT_EQ(Ticked(), (Numbers{"HT-001", "HT-002", "ab-005"})) << "nothing unticked";
    EXPECT_EQ(ChangeCounter(contracts), counter);

    Locks->editLock = 0;
    UserInput::Click(Form27->CheckBox5); // ticked again
    CommitCount count(Form27->Query1->Database());
    UserInput::Click(Form27->CheckBox5);
    EXPECT_EQ(Ticked(), Numbers{});
    EXPECT_EQ(count.Commits(), 1);
}

// 全选/取消 whose commit is refused (another program put a copy in tavo3.DB's place): the list is read
// again and shows the ticks as stored, none.
TEST_F(WorkbenchTest, TickingEveryRowRefusedAtItsCommitLeavesTheListAsStored) {
    Form27->CheckBox1->SetChecked(true);
    OpenWorkbench();
    {
        ReplacedOnFirstWrite replaced(Folder() / "tavo3.DB", "tavo3");
        UserInput::Click(Form27->CheckBox5);
        ASSERT_TRUE(replaced.Done());
    }
    EXPECT_EQ(BoxTexts().back(), "“tavo3.DB”已被其它程序替换，修改没有保存，请重新操作！");
    EXPECT_EQ(Ticked(), Numbers{});
    ExpectListAsStored({"M0"});
}

TEST_F(WorkbenchTest, AnInvalidRangeChangesNothingAndTheWorkbenchOpensAgain) {
    OpenWorkbench();
    UserInput::Click(Form27->BitBtn6);
    UserInput::Type(Form27->Edit5, "");
    UserInput::Click(Form27->Button2);
    EXPECT_EQ(BoxTexts().back(), "年12月1日 日期格式无效！");
    EXPECT_EQ(Form27->Edit3->Text(), "");
    EXPECT_EQ(Ticked(), (Numbers{"HT-001"}));
    UserInput::Click(Form27->BitBtn1);
    EXPECT_FALSE(Form27->Visible());
    OpenWorkbench();
    EXPECT_TRUE(Form27->Visible());
}

TEST_F(WorkbenchTest, DateRowsAndTheEarliestDateBox) {
    OpenWorkbench();
    EXPECT_EQ(Form27->Edit1->Text(), "");
    EXPECT_FALSE(Form27->Edit1->Enabled());
    UserInput::Click(Form27->CheckBox3);
    EXPECT_EQ(Form27->periodStart->JoinedText(), "2024-5-1") << "the first day of the end month";
    UserInput::Click(Form27->Edit10);
    EXPECT_TRUE(Form27->MonthCalendar2->Visible());
    EXPECT_EQ(Form27->MonthCalendar2->Top(), Form27->Label5->Top() + 20);
    Form27->MonthCalendar2->UserPickDay(EncodeDate(2024, 5, 3));
    EXPECT_EQ(Form27->Edit10->Text(), "3");
    EXPECT_FALSE(Form27->MonthCalendar2->Visible());
    UserInput::Type(Form27->Edit7, "x");
    UserInput::Click(Form27->Edit8);
    EXPECT_EQ(BoxTexts().back(), "x年5月7日 日期格式无效！");
    EXPECT_EQ(Form27->Edit8->Text(), "1");
    UserInput::Click(Form27->BitBtn2);
    EXPECT_TRUE(Form32->Visible());
    UserInput::Click(Form27->BitBtn1);
    EXPECT_FALSE(Form32->Visible());
}

// HT-001 (只算尾 by its empty rule): 100 out on 03-10 at 0.1, 40 back on 04-10, a 运费 fee line of 50, a
// loss of 5 with 60 compensation on 04-20, payments of every kind; HT-002 unticked with old totals.
class StatisticsPassTest : public WorkbenchTest {
protected:
    void PrepareFolder() override {
        RegisterTest::PrepareFolder();
        auto line = [](const char* date, int kind, double quantity, double rent, double other = 0) {
            AddRow("tavo21.DB", {{"M1", "G1"}, {"M2", "钢管"}, {"M6", rent}, {"M8", date}, {"M10", "HT-001"},
                                 {"M18", kind}, {kind > 0 ? "M17" : "M5", quantity}, {"M13", other}});
        };
        line("2024-03-10", 1, 100, 0.1);
        line("2024-04-10", -1, 40, 0.1);
        line("2024-03-12", 1, 0, 0, 50);
        line("2024-04-20", -2, 5, 0.1, 60);
        line("2024-04-21", -3, 2, 0.1, -8);
        for (const auto& [date, amount, kind] : std::vector<std::tuple<const char*, double, const char*>>{
                 {"2024-03-10", 500, "押金"}, {"2024-04-01", 100, "预付租金"}, {"2024-04-02", 20, "减免租金"},
                 {"2024-04-03", 30, "丢失赔偿费"}, {"2024-04-04", 10, "运费"}, {"2024-04-05", 7, "其它"}})
            AddRow("taget.db", {{"M1", date}, {"M3", amount}, {"M4", kind}, {"M7", "HT-001"}});
        AddRow("tavojr.DB", {{"M2", "2024-03-20"}, {"M3", "2024-03-21"}, {"M4", 12.5}, {"M5", "HT-001"}});
    }
    void SetUp() override {
        WorkbenchTest::SetUp();
        Current->Set("", "HT-001");
        Form27->CheckBox1->SetChecked(true);
        OpenWorkbench();
        AddRowTotals();
    }
    static void AddRowTotals() {
        TQuery old;
        old.SetSQL("update tavo3 set m9=1, m16=2, m2u=3 where m1='HT-002'");
        old.ExecSQL();
    }
    static std::map<std::string, std::string> Contract(const char* number) {
        return StoredRow("tavo3.DB", "M1", number);
    }
    // Each chosen line's rent and end date as the pass wrote them, "rent|date".
    static std::vector<std::string> RentsAndEnds(const std::string& where) {
        TQuery lines;
        lines.SetSQL("select m7,m14 from tavo21 where " + where);
        lines.Open();
        std::vector<std::string> written;
        for (lines.First(); !lines.Eof(); lines.Next())
            written.push_back(lines.FieldByName("m7")->AsString() + "|" +
                              lines.FieldByName("m14")->AsString());
        return written;
    }
};

TEST_F(StatisticsPassTest, TotalsOfTheTickedAndBlanksOfTheOthers) {
    UserInput::Click(Form27->BitBtn6); // HT-001
    UserInput::Click(Form27->BitBtn5);
    EXPECT_EQ(Form27->statisticsDone, 1);
    // Rent to 05-07: 100 × 58 days × 0.1 = 580, -40 × 27 × 0.1 = -108, -5 × 17 × 0.1 = -8.5.
    std::map<std::string, std::string> row = Contract("HT-001");
    EXPECT_EQ(row["M9"], "463.5");
    EXPECT_EQ(row["M17"], "110");
    EXPECT_EQ(row["M12"], "60");
    EXPECT_EQ(row["M18"], "12.5");
    EXPECT_EQ(row["M16"], "561");
    EXPECT_EQ(row["M10"], "120");
    EXPECT_EQ(row["M13"], "30");
    EXPECT_EQ(row["M2u"], "660");
    const std::map<std::string, std::string> other = Contract("HT-002");
    EXPECT_EQ(other.at("M9"), "");
    EXPECT_EQ(other.at("M16"), "");
    EXPECT_EQ(other.at("M2u"), "3");
    // 最早日期: the lines themselves get their rent and the end date; the conversion only the date.
    EXPECT_EQ(RentsAndEnds("m10='HT-001'"),
              (std::vector<std::string>{"580|2024-05-07", "-108|2024-05-07", "0|2024-05-07",
                                        "-8.5|2024-05-07", "|2024-05-07"}));
    EXPECT_EQ(StoredRowCount("tavo2t.DB"), 5);
    EXPECT_EQ(Current->Number(), "HT-001") << "the current contract is never changed";
    EXPECT_EQ(Chosen(Form27->DBGrid1), "HT-001");
    EXPECT_EQ(Listed(Form27->DBGrid1).size(), 4u) << "both directions after the pass";
}

// A fee line stored without a date counts on its document's day (its first dated line's); one whose
// document has no dated line counts nowhere.
TEST_F(StatisticsPassTest, ALineWithoutADateCountsOnItsDocumentsDay) {
    TQuery document;
    document.SetSQL("update tavo21 set m20='HT-001-1' where m10='HT-001' and m8='2024-03-10'");
    document.ExecSQL();
    for (const char* number : {"HT-001-1", "HT-001-9"})
        AddRow("tavo21.DB",
               {{"M2", "运费"}, {"M6", 0}, {"M10", "HT-001"}, {"M18", 1}, {"M13", 30}, {"M20", number}});
    UserInput::Click(Form27->BitBtn6); // HT-001
    UserInput::Click(Form27->BitBtn5);
    EXPECT_EQ(Contract("HT-001")["M17"], "140") << "110 and the dated document's 30";
    EXPECT_EQ(RentsAndEnds("m10='HT-001' and m20 like 'HT-001-_' and m8 is null"),
              (std::vector<std::string>{"0|2024-05-07", "|"}));
}

// The list's totals, the lines' rents and the scratch tables go to the disk together.
TEST_F(StatisticsPassTest, APassIsOneCommit) {
    for (bool earliest : {true, false}) {
        SCOPED_TRACE(earliest ? "最早日期" : "a start given");
        if (Form27->CheckBox3->Checked() != earliest) UserInput::Click(Form27->CheckBox3);
        Form27->periodStart->SetDate(EncodeDate(2024, 4, 1));
        TQuery tick;
        tick.SetSQL("update tavo3 set m0='√' where m1='HT-001'");
        tick.ExecSQL();
        CommitCount count(Form27->Query1->Database());
        UserInput::Click(Form27->BitBtn5);
        EXPECT_EQ(Form27->statisticsDone, 1);
        EXPECT_EQ(count.Commits(), 1);
        EXPECT_NE(Contract("HT-001")["M9"], "");
    }
}

TEST_F(StatisticsPassTest, AStartGivenUsesTheWorkingSetAndClampsATerminatedContract) {
    TQuery terminate;
    terminate.SetSQL("update tavo3 set m11='是', m14='2024-04-30' where m1='HT-001'");
    terminate.ExecSQL();
    UserInput::Click(Form27->BitBtn6);
    UserInput::Click(Form27->CheckBox3);
    Form27->periodStart->SetDate(EncodeDate(2024, 4, 1));
    UserInput::Click(Form27->BitBtn5);
    // Carry-over of 100 from 04-01 to 04-30: 29 days; back 40 on 04-10: -20 days; loss 5: -10 days.
    std::map<std::string, std::string> row = Contract("HT-001");
    EXPECT_EQ(row["M9"], "205");
    EXPECT_EQ(row["M18"], "0") << "the holiday lies before the start";
    EXPECT_EQ(row["M2u"], "160") << "payments from 04-01 to 04-30; 其它 counts nowhere";
    EXPECT_EQ(StoredRowCount("tavo2tr.DB"), 5) << "two carry-over groups, three period lines";
    TQuery lines;
    lines.SetSQL("select m7 from tavo21 where m10='HT-001' and m7 is not null");
    lines.Open();
    EXPECT_TRUE(lines.IsEmpty()) << "with a start given the lines keep their M7";
}

// The scratch statement holds the last ticked contract's rows; a pass stopped by a failure at the
// second contract leaves the first one's.
TEST_F(StatisticsPassTest, TheScratchStatementIsTheLastFinishedContracts) {
    AddRow("tavo21.DB", {{"M1", "G2"}, {"M2", "钢管"}, {"M6", 0.1}, {"M8", "2024-03-15"}, {"M10", "HT-002"},
                         {"M18", 1}, {"M17", 7}});
    auto tickBoth = [] {
        TQuery tick;
        tick.SetSQL("update tavo3 set m0='√' where m1 in ('HT-001', 'HT-002')");
        tick.ExecSQL();
    };
    tickBoth();
    UserInput::Click(Form27->BitBtn5);
    EXPECT_EQ(StoredRowCount("tavo2t.DB"), 1) << "HT-002's one line";
    EXPECT_NE(Contract("HT-002")["M9"], "");

    TQuery broken; // a termination date that is no date stops the pass at HT-002
    broken.SetSQL("update tavo3 set m11='是', m14='x' where m1='HT-002'");
    broken.ExecSQL();
    tickBoth();
    const size_t boxes = Boxes().size();
    UserInput::Click(Form27->BitBtn5);
    EXPECT_GT(Boxes().size(), boxes) << "the failure is shown";
    EXPECT_EQ(StoredRowCount("tavo2t.DB"), 5) << "HT-001's five lines";
    EXPECT_EQ(Contract("HT-001")["M9"], "463.5");
}

// Another program puts a copy in tavo21.DB's place while the pass writes the lines' rents: the commit is
// refused and undone, and the list is read again, so it shows (and 生成Excel would export) what tavo3.DB
// holds; the scratch statement is not written after the refusal.
TEST_F(StatisticsPassTest, APassRefusedAtItsCommitLeavesTheListAsStored) {
    UserInput::Click(Form27->BitBtn6); // HT-001
    auto scratch = [this] {
        std::ifstream in(Folder() / "tavo2t.DB", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string scratchBefore = scratch();
    {
        ReplacedOnFirstWrite replaced(Folder() / "tavo21.DB", "tavo21");
        UserInput::Click(Form27->BitBtn5);
        ASSERT_TRUE(replaced.Done());
    }
    EXPECT_EQ(BoxTexts().back(), "“tavo21.DB”已被其它程序替换，修改没有保存，请重新操作！");
    ExpectListAsStored({"M9", "M16", "M17", "M18", "M12", "M10", "M13", "M2u"});
    EXPECT_EQ(Form27->Query1->RecordCount(), 4);
    EXPECT_EQ(Contract("HT-001")["M9"], "") << "the pass was undone";
    EXPECT_EQ(Contract("HT-002")["M9"], "1");
    EXPECT_EQ(scratch(), scratchBefore);
}

TEST_F(StatisticsPassTest, NoneTickedAndARefusedGate) {
    UserInput::Click(Form27->BitBtn5);
    EXPECT_EQ(BoxTexts().back(), "请选择要统计的账单！");
    EXPECT_EQ(Form27->statisticsDone, 0);
    EXPECT_EQ(Contract("HT-002")["M2u"], "3");

    UserInput::Click(Form27->BitBtn6);
    Locks->editLock = 1;
    AnswerPrompt(std::nullopt);
    UserInput::Click(Form27->BitBtn5);
    EXPECT_EQ(Form27->statisticsDone, 1) << "stopped at the first row";
    EXPECT_EQ(Contract("HT-001")["M9"], "");
    EXPECT_TRUE(Form27->Query1->CanModify());
}

} // namespace
