// The data set model: event order, the silent veto, record numbers, insertion order, filtered views.
#include <sqlite3.h>

#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/db_fixture.h"
#include "platform/db/query.h"
#include "platform/sys/exception.h"

using Strings = std::vector<std::string>;

class DataSetTest : public DbTest {
protected:
    void SetUp() override {
        Make(LinesDef());
        Fill("lines.DB", {{"A", "", "", "C1", "", "1"},
                          {"B", "", "", "C1", "", "-1"},
                          {"C", "", "", "C1", "", "1"},
                          {"D", "", "", "C1", "", "1"}});
    }

    void Log(TTable& t) {
        auto add = [this](const char* e) { return [this, e](TDataSet*) { log.push_back(e); }; };
        t.BeforeScroll = add("BeforeScroll");
        t.AfterScroll = add("AfterScroll");
        t.OnNewRecord = add("OnNewRecord");
        t.BeforeEdit = add("BeforeEdit");
        t.AfterEdit = add("AfterEdit");
        t.BeforePost = add("BeforePost");
        t.AfterPost = add("AfterPost");
        t.BeforeDelete = add("BeforeDelete");
    }

    Strings Stored() {
        TQuery q;
        q.SetDatabaseName(dir.Path());
        q.SetSQL("select m1 from lines"); // no ordering: insertion order
        q.Open();
        return Column(q, "m1");
    }

    // big.DB with rows M1 = "r<i>", M2 = "s<i>", M13 = i, M18 = 1 for i = 0 .. rows - 1.
    void MakeBig(int rows) {
        Make(LinesDef("big.DB"));
        TDatabase& db = TDatabase::ForDirectory(dir.Path());
        std::string path = db.FindFile("big.DB");
        TWriteBatch batch(db);
        for (int i = 0; i < rows; ++i)
            db.Execute("INSERT INTO " + db.Attach(path) + ".big (M1, M2, M13, M18) VALUES (?, ?, ?, 1)",
                       {"r" + std::to_string(i), "s" + std::to_string(i), i}, {path});
    }

    static std::string M1M2(TDataSet& t) {
        return t.FieldByName("M1")->AsString() + t.FieldByName("M2")->AsString();
    }

    Strings log;
};

TEST_F(DataSetTest, EventOrder) {
    struct Case {
        const char* name;
        std::function<void(TTable&)> act;
        Strings events;
    } cases[] = {
        {"next", [](TTable& t) { t.Next(); }, {"BeforeScroll", "AfterScroll"}},
        {"append posts the changed row first",
         [](TTable& t) {
             t.Edit();
             t.FieldByName("M2")->SetAsString("x");
             t.Append();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "OnNewRecord",
          "AfterScroll"}},
        {"insert", [](TTable& t) { t.Insert(); }, {"BeforeScroll", "OnNewRecord", "AfterScroll"}},
        {"leaving a changed row posts it",
         [](TTable& t) {
             t.Edit();
             t.FieldByName("M2")->SetAsString("x");
             t.Next();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
        {"leaving an unchanged row posts nothing",
         [](TTable& t) {
             t.Edit();
             t.Next();
         },
         {"BeforeEdit", "AfterEdit", "BeforeScroll", "AfterScroll"}},
        {"edit twice is one edit",
         [](TTable& t) {
             t.Edit();
             t.Edit();
         },
         {"BeforeEdit", "AfterEdit"}},
        {"delete", [](TTable& t) { t.Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterScroll"}},
        {"next at eof, prior at bof and a move by 0 do not scroll",
         [](TTable& t) {
             t.Prior();
             t.MoveBy(0);
             t.Last();
             t.Next();
         },
         {"BeforeScroll", "AfterScroll"}},
        {"locate, found and not found",
         [](TTable& t) {
             t.Locate("m1", {"C"});
             t.Locate("m1", {"nothing"});
         },
         {"BeforeScroll", "AfterScroll", "BeforeScroll"}},
    };
    for (const auto& c : cases) {
        TTable t;
        OpenTable(t, "lines.DB");
        Log(t);
        log.clear();
        c.act(t);
        EXPECT_EQ(log, c.events) << c.name;
    }
}

TEST_F(DataSetTest, OpeningWithRowsScrollsEditOnEmptyInserts) {
    TTable t;
    Log(t);
    OpenTable(t, "lines.DB");
    EXPECT_EQ(log, (Strings{"AfterScroll"}));
    t.Close();
    t.EmptyTable();
    log.clear();
    t.Open();
    EXPECT_TRUE(log.empty());
    t.Edit();
    EXPECT_EQ(t.State(), dsInsert);
    EXPECT_EQ(log, (Strings{"BeforeScroll", "OnNewRecord", "AfterScroll"}));
}

TEST_F(DataSetTest, AbortFromAnEventLeavesTheRowAndTheDataSetUsable) {
    struct Case {
        const char* name;
        std::function<void(TTable&)> veto;
        std::function<void(TTable&)> act;
    } cases[] = {
        {"before edit", [](TTable& t) { t.BeforeEdit = [](TDataSet*) { Abort(); }; },
         [](TTable& t) { t.Edit(); }},
        {"before post", [](TTable& t) { t.BeforePost = [](TDataSet*) { Abort(); }; },
         [](TTable& t) {
             t.Edit();
             t.FieldByName("M1")->SetAsString("changed");
             t.Post();
         }},
        {"before delete", [](TTable& t) { t.BeforeDelete = [](TDataSet*) { Abort(); }; },
         [](TTable& t) { t.Delete(); }},
        {"new record", [](TTable& t) { t.OnNewRecord = [](TDataSet*) { Abort(); }; },
         [](TTable& t) { t.Insert(); }},
    };
    for (const auto& c : cases) {
        TTable t;
        OpenTable(t, "lines.DB");
        t.Next();
        c.veto(t);
        EXPECT_THROW(c.act(t), EAbort) << c.name;
        EXPECT_EQ(t.State(), dsBrowse) << c.name;
        EXPECT_EQ(t.FieldByName("M1")->AsString(), "B") << c.name;
        EXPECT_EQ(Stored(), (Strings{"A", "B", "C", "D"})) << c.name;
        t.Next();
        EXPECT_EQ(t.FieldByName("M1")->AsString(), "C") << c.name;
    }
}

TEST_F(DataSetTest, DeleteErrorWithAbortIsSilent) {
    TTable t;
    t.SetReadOnly(true);
    OpenTable(t, "lines.DB");
    int errors = 0;
    t.OnDeleteError = [&](TDataSet*, EDatabaseError&, TDataAction& action) {
        ++errors;
        action = daAbort;
    };
    EXPECT_THROW(t.Delete(), EAbort);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(t.RecordCount(), 4);
    t.OnDeleteError = nullptr;
    EXPECT_THROW(t.Delete(), EDatabaseError);
}

// A write in the wrong state is told as such, for the window to say what to do instead.
TEST_F(DataSetTest, WritesInTheWrongStateAreStateErrors) {
    TTable t;
    OpenTable(t, "lines.DB");
    // The kind and what the user reads.
    const auto said = [](const std::function<void()>& write) -> std::pair<DbFailure, std::string> {
        try {
            write();
        } catch (const EDatabaseError& error) {
            return {error.Kind(), error.what()};
        }
        return {DbFailure::Other, ""};
    };
    const std::pair<DbFailure, std::string> notEditing{DbFailure::WrongState,
                                                       "这一行现在不能修改，请先点一下要修改的单元格，再输入。"};
    const std::pair<DbFailure, std::string> readOnly{DbFailure::WrongState, "这里的内容只能查看，不能修改。"};
    EXPECT_EQ(said([&] { t.FieldByName("M1")->SetAsString("X"); }), notEditing);
    TTable readOnlyTable;
    readOnlyTable.SetReadOnly(true);
    OpenTable(readOnlyTable, "lines.DB");
    EXPECT_EQ(said([&] { readOnlyTable.Edit(); }), readOnly);
    EXPECT_EQ(said([&] { readOnlyTable.Insert(); }), readOnly);
    t.SetFiltered(true);
    t.SetFilter("M1='none'");
    EXPECT_EQ(said([&] { t.Delete(); }),
              (std::pair<DbFailure, std::string>{DbFailure::WrongState, "这里还没有任何一行，请先添加。"}));
}

TEST_F(DataSetTest, RecNoCountsTheFilteredView) {
    TTable t;
    OpenTable(t, "lines.DB");
    ASSERT_TRUE(t.Locate("M1", {"D"}));
    EXPECT_EQ(t.RecNo(), 4);
    t.SetFilter("M18=1");
    t.SetFiltered(true);
    ASSERT_TRUE(t.Locate("m1", {"d"}, loCaseInsensitive));
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(t.RecordCount(), 3);
    t.SetRecNo(2);
    EXPECT_EQ(t.FieldByName("M1")->AsString(), "C");
    EXPECT_FALSE(t.Locate("M1", {"B"})); // filtered out: the cursor stays
    EXPECT_EQ(t.RecNo(), 2);
}

TEST_F(DataSetTest, EofAndBofFollowThePlatform) {
    TTable t;
    OpenTable(t, "lines.DB");
    EXPECT_TRUE(t.Bof());
    EXPECT_FALSE(t.Eof());
    int seen = 0;
    for (t.First(); !t.Eof(); t.Next())
        ++seen;
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(t.FieldByName("M1")->AsString(), "D"); // Next at the last row does not move
    EXPECT_EQ(t.MoveBy(-2), -2);
    EXPECT_EQ(t.FieldByName("M1")->AsString(), "B");
    EXPECT_EQ(t.MoveBy(-5), -1);
    EXPECT_TRUE(t.Bof());
}

// A new row appended from the first row and given up leaves the cursor on the last row, from where
// Prior moves up again.
TEST_F(DataSetTest, AnAppendGivenUpFromTheFirstRowLeavesNoBeginningMark) {
    TTable t;
    OpenTable(t, "lines.DB");
    t.First();
    t.Append();
    t.Cancel();
    EXPECT_EQ(t.FieldByName("M1")->AsString(), "D");
    EXPECT_EQ(t.MoveBy(-1), -1);
    EXPECT_EQ(t.FieldByName("M1")->AsString(), "C");
}

TEST_F(DataSetTest, InsertPlacesTheRowBeforeTheCurrentOneInTheFile) {
    TTable t;
    OpenTable(t, "lines.DB");
    t.Locate("M1", {"B"});
    for (const char* name : {"X", "Y", "Z"}) { // each before the row the last one pushed down
        t.Insert();
        t.FieldByName("M1")->SetAsString(name);
        t.Post();
    }
    Strings expected{"A", "Z", "Y", "X", "B", "C", "D"};
    EXPECT_EQ(Column(t, "M1"), expected);
    EXPECT_EQ(Stored(), expected);
    TTable again;
    OpenTable(again, "lines.DB");
    EXPECT_EQ(Column(again, "M1"), expected);
    // an append after the insertions still goes to the end
    again.Append();
    again.FieldByName("M1")->SetAsString("E");
    again.Post();
    expected.push_back("E");
    EXPECT_EQ(Stored(), expected);
}

// Rows deleted at the end or in the middle of an unfiltered open, then rows appended: the view and the
// bookmarks follow each change.
TEST_F(DataSetTest, DeletesThenAppendsKeepTheViewInStep) {
    TTable t;
    OpenTable(t, "lines.DB");
    auto append = [&](const char* name) {
        t.Append();
        t.FieldByName("M1")->SetAsString(name);
        t.Post();
    };
    t.Last();
    t.Delete(); // D, the last row
    append("E");
    append("F");
    TBookmark e = t.GetBookmark();
    t.Locate("M1", {"B"});
    t.Delete();
    append("G");
    Strings expected{"A", "C", "E", "F", "G"};
    EXPECT_EQ(Column(t, "M1"), expected);
    EXPECT_EQ(t.RecordCount(), 5);
    t.GotoBookmark(e);
    EXPECT_EQ(t.FieldByName("M1")->AsString(), "F");
    EXPECT_EQ(t.RecNo(), 4);
    EXPECT_EQ(Stored(), expected);
}

TEST_F(DataSetTest, APostedRowThatLeavesTheFilterLeavesTheView) {
    struct Case {
        const char* at;
        const char* cursorAfter;
    } cases[] = {{"A", "C"}, {"D", "C"}};
    for (const auto& c : cases) {
        TTable t;
        OpenTable(t, "lines.DB");
        t.SetFilter("m18=1");
        t.SetFiltered(true);
        t.Locate("M1", {c.at});
        t.Edit();
        t.FieldByName("M18")->SetAsInteger(-1);
        t.Post();
        EXPECT_EQ(t.RecordCount(), 2) << c.at;
        EXPECT_EQ(t.FieldByName("M1")->AsString(), c.cursorAfter) << c.at;
        t.Edit(); // restore for the next case
        t.Close();
        TQuery q;
        q.SetDatabaseName(dir.Path());
        q.SetSQL("update lines set m18=1 where m1=:m");
        q.ParamByName("m").SetAsString(c.at);
        q.ExecSQL();
    }
}

TEST_F(DataSetTest, KeyedTableIteratesInKeyOrderByGbk) {
    Make({"keyed.DB", {{"name", TFieldType::ftString, 10}, {"n", TFieldType::ftInteger, 0}}, {"name"}, {}});
    Fill("keyed.DB", {{"模板", "1"}, {"钢管", "2"}, {"扣件", "3"}, {"A", "4"}});
    TTable t;
    OpenTable(t, "keyed.DB");
    EXPECT_EQ(Column(t, "name"), (Strings{"A", "钢管", "扣件", "模板"}));
    t.Locate("name", {"A"});
    t.Edit();
    t.FieldByName("name")->SetAsString("卡"); // 卡 sorts between 钢 and 扣
    t.Post();
    EXPECT_EQ(Column(t, "name"), (Strings{"钢管", "卡", "扣件", "模板"}));
}

TEST_F(DataSetTest, DataSourceReportsFieldChangesAndMoves) {
    TTable t;
    OpenTable(t, "lines.DB");
    TDataSource ds;
    ds.SetDataSet(&t);
    std::vector<std::string> changes;
    ds.OnDataChange = [&](TDataSource*, TField* f) { changes.push_back(f ? f->FieldName() : "-"); };
    int states = 0;
    ds.OnStateChange = [&](TDataSource*) { ++states; };
    t.Next();
    t.Edit();
    t.FieldByName("M2")->SetAsString("x");
    t.Post();
    EXPECT_EQ(changes, (Strings{"-", "-", "M2", "-"}));
    EXPECT_EQ(states, 2);
}

TEST_F(DataSetTest, AnotherDataSetsWriteIsSeenOnTheNextRepositioning) {
    TTable a, b;
    OpenTable(a, "lines.DB");
    OpenTable(b, "lines.DB");
    a.Edit();
    a.FieldByName("M2")->SetAsString("seen");
    a.Post();
    b.First();
    EXPECT_EQ(b.FieldByName("M2")->AsString(), "seen");
}

// Unfiltered data sets of one file may share the row ids read at open; each keeps its own place, and every
// write, through either, through a statement or by another program, shows as it did without sharing.
TEST_F(DataSetTest, UnfilteredDataSetsOfOneFileSeeEachOthersWrites) {
    TTable a, b;
    OpenTable(a, "lines.DB");
    OpenTable(b, "lines.DB");
    a.Last();
    EXPECT_EQ(a.FieldByName("M1")->AsString(), "D");
    EXPECT_EQ(b.FieldByName("M1")->AsString(), "A");
    auto opened = [this] {
        TTable t;
        OpenTable(t, "lines.DB");
        return Column(t, "M1");
    };
    auto sql = [this](const std::string& text) {
        TQuery q;
        q.SetDatabaseName(dir.Path());
        q.SetSQL(text);
        q.ExecSQL();
    };
    struct Case {
        const char* name;
        std::function<void()> write;
        Strings rows;
    } cases[] = {
        {"appended through one",
         [&] {
             a.Append();
             a.FieldByName("M1")->SetAsString("E");
             a.Post();
         },
         {"A", "B", "C", "D", "E"}},
        {"inserted between rows through the other",
         [&] {
             b.First();
             b.Next();
             b.Insert();
             b.FieldByName("M1")->SetAsString("X");
             b.Post();
         },
         {"A", "X", "B", "C", "D", "E"}},
        {"deleted through one",
         [&] {
             a.First();
             a.Delete();
         },
         {"X", "B", "C", "D", "E"}},
        {"inserted by a statement", [&] { sql("insert into lines (m1) values ('F')"); },
         {"X", "B", "C", "D", "E", "F"}},
        {"deleted by a statement", [&] { sql("delete from lines where m1 = 'B'"); }, {"X", "C", "D", "E", "F"}},
    };
    for (const auto& c : cases) {
        c.write();
        EXPECT_EQ(opened(), c.rows) << c.name;
        EXPECT_EQ(Column(a, "M1"), c.rows) << c.name;
        EXPECT_EQ(Column(b, "M1"), c.rows) << c.name;
        EXPECT_EQ(opened(), c.rows) << c.name;
    }
    TDatabase other(dir.Path()); // another program's connection
    const std::string path = other.FindFile("lines.DB");
    other.Execute("INSERT INTO " + other.QualifiedTable(path) + " (M1) VALUES ('G')", {}, {path});
    EXPECT_EQ(opened(), (Strings{"X", "C", "D", "E", "F", "G"}));
}

// An open table reads its rows again at its next First once another program committed to its file, and
// only then: a look while nothing was committed keeps the rows as read.
TEST_F(DataSetTest, AnOpenTableShowsAnotherProgramsCommitsAtItsNextFirst) {
    TTable t;
    OpenTable(t, "lines.DB");
    TDatabase other(dir.Path()); // another program's connection
    const std::string path = other.FindFile("lines.DB");
    auto add = [&](const std::string& m1) {
        other.Execute("INSERT INTO " + other.QualifiedTable(path) + " (M1) VALUES (?)", {m1}, {path});
    };
    struct Case {
        const char* name;
        std::function<void()> write;
        Strings rows;
        bool readAgain;
    } cases[] = {
        {"nothing committed", [] {}, {"A", "B", "C", "D"}, false},
        {"a row added by another program", [&] { add("E"); }, {"A", "B", "C", "D", "E"}, true},
        {"nothing committed since", [] {}, {"A", "B", "C", "D", "E"}, false},
        {"another row added", [&] { add("F"); }, {"A", "B", "C", "D", "E", "F"}, true},
    };
    for (const auto& c : cases) {
        c.write();
        const long long before = t.RowsChangeCount();
        t.First();
        EXPECT_EQ(t.RowsChangeCount() != before, c.readAgain) << c.name;
        EXPECT_EQ(Column(t, "M1"), c.rows) << c.name;
    }
}

TEST_F(DataSetTest, RecreateEmptyKeepsTheColumnsTheFileHad) {
    TQuery q;
    q.SetDatabaseName(dir.Path());
    q.SetSQL("alter table lines add mds float");
    q.ExecSQL();
    TTable t;
    OpenTable(t, "lines.DB");
    t.Close();
    t.CreateTable();
    t.Open();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_NE(t.FindField("mds"), nullptr);
    EXPECT_EQ(t.FieldByName("M2")->Size(), 20);
}

TEST_F(DataSetTest, ARefusedAppendLeavesTheCursorOnTheLastRow) {
    TTable t;
    OpenTable(t, "lines.DB");
    t.OnNewRecord = [](TDataSet*) { Abort(); };
    EXPECT_THROW(t.Append(), EAbort);
    EXPECT_EQ(t.State(), dsBrowse);
    EXPECT_EQ(t.FieldByName("M1")->AsString(), "D");
    EXPECT_EQ(t.RecNo(), 4);
}

TEST_F(DataSetTest, ADataSetClosedByBeforeEditIsNotEdited) {
    TTable t;
    OpenTable(t, "lines.DB");
    bool afterEdit = false;
    t.BeforeEdit = [](TDataSet* d) {
        d->Close();
        static_cast<TTable*>(d)->SetReadOnly(true);
        d->Open();
    };
    t.AfterEdit = [&](TDataSet*) { afterEdit = true; };
    EXPECT_THROW(t.Edit(), EAbort);
    EXPECT_EQ(t.State(), dsBrowse);
    EXPECT_FALSE(afterEdit);
}

// Two data sets over one file, as the rent-out and return line tables are.
TEST_F(DataSetTest, TwoDataSetsOverOneFileLoseNoWrite) {
    struct Case {
        const char* name;
        std::function<void(TDataSet& writer, TDataSet& holder)> act;
        Strings stored;
    } cases[] = {
        {"insert before the row the other holds, then edit it through the other",
         [](TDataSet& w, TDataSet& h) {
             w.Insert();
             w.FieldByName("M1")->SetAsString("X");
             w.Post();
             h.Edit();
             h.FieldByName("M2")->SetAsString("edited");
             h.Post();
         },
         {"X:", "A:edited", "B:", "C:", "D:"}},
        {"insert before the row the other holds, then delete it through the other",
         [](TDataSet& w, TDataSet& h) {
             w.Insert();
             w.FieldByName("M1")->SetAsString("X");
             w.Post();
             h.Delete();
         },
         {"X:", "B:", "C:", "D:"}},
        {"the other edits a row changed here and reads it afresh",
         [](TDataSet& w, TDataSet& h) {
             w.Edit();
             w.FieldByName("M2")->SetAsString("first");
             w.Post();
             h.Edit();
             EXPECT_EQ(h.FieldByName("M2")->AsString(), "first");
             h.FieldByName("M20")->SetAsString("second");
             h.Post();
         },
         {"A:first", "B:", "C:", "D:"}},
    };
    for (const auto& c : cases)
        for (bool live : {false, true}) {
            SetUp(); // the same four rows again
            TTable writer, table;
            TQuery query;
            OpenTable(writer, "lines.DB");
            OpenTable(table, "lines.DB");
            query.SetDatabaseName(dir.Path());
            query.SetSQL("select m1, m2, m20 from lines");
            query.Open();
            TDataSet& holder = live ? static_cast<TDataSet&>(query) : table;
            c.act(writer, holder);
            Strings stored;
            TQuery check;
            check.SetDatabaseName(dir.Path());
            check.SetSQL("select m1, m2 from lines");
            check.Open();
            for (check.First(); !check.Eof(); check.Next())
                stored.push_back(check.Fields(0)->AsString() + ":" + check.Fields(1)->AsString());
            EXPECT_EQ(stored, c.stored) << c.name << (live ? " (live query)" : "");
            TQuery wipe;
            wipe.SetDatabaseName(dir.Path());
            wipe.SetSQL("delete from lines");
            wipe.ExecSQL();
        }
}

TEST_F(DataSetTest, AWriteToARowAnotherSetDeletedFails) {
    TTable a, b;
    OpenTable(a, "lines.DB");
    OpenTable(b, "lines.DB");
    a.Delete(); // row A
    for (auto write : std::vector<std::function<void()>>{
             [&] {
                 b.Edit();
                 b.FieldByName("M2")->SetAsString("lost");
                 b.Post();
             },
             [&] { b.Delete(); }}) {
        try {
            write();
            ADD_FAILURE() << "the write went through";
        } catch (const EDatabaseError& error) { // what the user reads: Chinese, with the file
            EXPECT_EQ(error.Kind(), DbFailure::RowGone);
            EXPECT_EQ(std::string(error.what()),
                      "“lines.DB”中的这一行已被其它程序修改或删除，修改没有保存，请重新打开窗口查看！");
        }
        b.Cancel();
    }
    EXPECT_EQ(Stored(), (Strings{"B", "C", "D"}));
}

TEST_F(DataSetTest, ALiveQueryInsertsWhereInsertWould) {
    TQuery q;
    q.SetDatabaseName(dir.Path());
    q.SetSQL("select m1 from lines");
    q.Open();
    q.Locate("m1", {"C"});
    q.Insert();
    q.FieldByName("m1")->SetAsString("X");
    q.Post();
    EXPECT_EQ(Column(q, "m1"), (Strings{"A", "B", "X", "C", "D"}));
    EXPECT_EQ(Stored(), (Strings{"A", "B", "X", "C", "D"}));
}

TEST_F(DataSetTest, BookmarksFindTheRowWithTheFilterOnOrOff) {
    TTable t;
    OpenTable(t, "lines.DB");
    t.Locate("M1", {"C"});
    TBookmark c = t.GetBookmark();
    t.SetFilter("m18=1");
    t.SetFiltered(true); // A, C, D
    t.Last();
    ASSERT_TRUE(t.BookmarkValid(c));
    t.GotoBookmark(c);
    EXPECT_EQ(t.FieldByName("M1")->AsString(), "C");
    EXPECT_EQ(t.RecNo(), 2); // the position in the filtered view
    t.First();
    t.Next(); // C again, then B is hidden
    t.SetFiltered(false);
    t.Locate("M1", {"B"});
    TBookmark b = t.GetBookmark();
    t.SetFiltered(true);
    EXPECT_FALSE(t.BookmarkValid(b));
    EXPECT_THROW(t.GotoBookmark(b), EDatabaseError);
    t.SetFiltered(false);
    t.GotoBookmark(b);
    EXPECT_EQ(t.RecNo(), 2);
    t.FreeBookmark(b);
    t.FreeBookmark(c);
}

TEST_F(DataSetTest, DisabledControlsHearOfTheWalkOnceAtTheEnd) {
    TTable t;
    OpenTable(t, "lines.DB");
    TDataSource source;
    source.SetDataSet(&t);
    int changes = 0;
    source.OnDataChange = [&](TDataSource*, TField*) { ++changes; };
    t.DisableControls();
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
    }
    t.EnableControls();
    EXPECT_EQ(changes, 0);
    t.EnableControls();
    EXPECT_EQ(changes, 1);
}

TEST_F(DataSetTest, FieldsOfAClosedDataSetFailLoudly) {
    TTable t;
    OpenTable(t, "lines.DB");
    TField* m1 = t.FieldByName("M1");
    TField* m13 = t.FieldByName("M13");
    m13->Currency = true;
    t.Close();
    EXPECT_THROW(m1->AsString(), EDatabaseError);
    EXPECT_THROW(m1->SetAsString("x"), EDatabaseError);
    t.Open(); // the same columns: the same field objects, their settings kept
    EXPECT_EQ(t.FieldByName("M1"), m1);
    EXPECT_EQ(m1->AsString(), "A");
    t.Edit();
    m13->SetAsFloat(1234.5);
    EXPECT_EQ(m13->DisplayText(), "￥1,234.50");
    m13->Currency = false;
    m13->DisplayFormat = "0.000";
    EXPECT_EQ(m13->DisplayText(), "1234.500");
    m13->Clear();
    EXPECT_EQ(m13->DisplayText(), "");
}

// Rows are read in windows as a walk reaches them and dropped behind it; the lists of dropped rows are
// reused. Every value read must still be its own row's, forward and backward, when a walk starts
// reading another field midway, and when other tables push the file out of the connection meanwhile.
TEST_F(DataSetTest, LongWalksReadEachRowsOwnValues) {
    constexpr int kRows = 6000;
    MakeBig(kRows);
    for (int k = 0; k < 11; ++k)
        Make(LinesDef("other" + std::to_string(k) + ".DB"));
    TTable t;
    OpenTable(t, "big.DB");
    ASSERT_EQ(t.RecordCount(), kRows);
    int i = 0, wrong = 0;
    for (t.First(); !t.Eof(); t.Next(), ++i) {
        if (i == kRows / 2)
            for (int k = 0; k < 11; ++k) {
                TTable other;
                OpenTable(other, "other" + std::to_string(k) + ".DB");
            }
        wrong += t.FieldByName("M1")->AsString() != "r" + std::to_string(i);
        if (i >= 5000) wrong += t.FieldByName("M2")->AsString() != "s" + std::to_string(i);
    }
    EXPECT_EQ(i, kRows);
    for (t.Last(), i = kRows - 1; !t.Bof(); t.Prior(), --i)
        wrong += t.FieldByName("M13")->AsInteger() != i || t.FieldByName("M2")->AsString() != "s" + std::to_string(i);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(wrong, 0);
    ASSERT_TRUE(t.Locate("M1", {"r17"}));
    EXPECT_EQ(t.RecNo(), 18);
    EXPECT_EQ(t.FieldByName("M2")->AsString(), "s17");
}

// A walk reads each value as the file holds it, whatever the column's other rows hold: a text or an
// integer in a number column, a null, a blank and a long text, on both sides of a block's edge (1,024).
TEST_F(DataSetTest, AWalkReadsEveryValueAsTheFileHoldsIt) {
    constexpr int kRows = 1100;
    MakeBig(kRows);
    TDatabase& db = TDatabase::ForDirectory(dir.Path());
    std::string path = db.FindFile("big.DB"), big = db.Attach(path) + ".big";
    std::string longText(100000, 'x');
    const std::vector<std::pair<std::string, std::vector<Variant>>> changes = {
        {"M13 = 2.5", {"r1022"}},
        {"M13 = 'abc'", {"r1023"}},
        {"M13 = NULL", {"r1024"}},
        {"M13 = CAST(7 AS INTEGER), M2 = ''", {"r1021"}},
        {"M2 = ?", {longText, "r1025"}},
        {"M2 = 'r1026 long'", {"r0"}},
    };
    for (const auto& [set, values] : changes)
        db.Execute("UPDATE " + big + " SET " + set + " WHERE M1 = ?", values, {path});
    TQuery q;
    q.SetDatabaseName(dir.Path());
    q.SetSQL("select M1, M2, M13 from big");
    q.Open();
    std::vector<std::vector<Variant>> expected, seen;
    for (q.First(); !q.Eof(); q.Next())
        expected.push_back({q.Fields(0)->Value(), q.Fields(1)->Value(), q.Fields(2)->Value()});
    TTable t;
    OpenTable(t, "big.DB");
    for (t.First(); !t.Eof(); t.Next()) // M1 first: a block of one column, then the others join it
        seen.push_back(
            {t.FieldByName("M1")->Value(), t.FieldByName("M2")->Value(), t.FieldByName("M13")->Value()});
    ASSERT_EQ(seen.size(), static_cast<size_t>(kRows));
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seen[1023][2], Variant("abc"));
    EXPECT_TRUE(seen[1024][2].IsNull());
    EXPECT_EQ(seen[1025][1].Text().size(), longText.size());
    for (t.Last(); !t.Bof(); t.Prior()) // backward, the blocks read again from the end
        seen[t.RecNo() - 1][2] = t.FieldByName("M13")->AsString();
    EXPECT_EQ(seen[1022][2], Variant("2.5"));
    EXPECT_EQ(seen[1023][2], Variant("abc"));
    EXPECT_EQ(seen[1024][2], Variant(""));
    EXPECT_EQ(seen[1021][2], Variant("7"));
}

// A row this data set writes reads what was written, though the walk's block read the row before the
// write: forward, after a jump back to it, and backward.
TEST_F(DataSetTest, ARowWrittenMidWalkReadsWhatWasWritten) {
    constexpr int kRows = 1100;
    MakeBig(kRows);
    TTable t;
    OpenTable(t, "big.DB");
    Strings seen, expected;
    for (t.First(); !t.Eof(); t.Next()) {
        if (t.RecNo() == 4) {
            t.Edit();
            t.FieldByName("M2")->SetAsString("mine");
            t.FieldByName("M13")->SetAsFloat(0.5);
            t.Post();
        }
        seen.push_back(t.FieldByName("M2")->AsString() + "/" + t.FieldByName("M13")->AsString());
    }
    for (int i = 0; i < kRows; ++i)
        expected.push_back(i == 3 ? "mine/0.5" : "s" + std::to_string(i) + "/" + std::to_string(i));
    EXPECT_EQ(seen, expected);
    t.SetRecNo(4);
    EXPECT_EQ(t.FieldByName("M2")->AsString(), "mine");
    seen.clear();
    for (t.Last(); !t.Bof(); t.Prior())
        seen.insert(seen.begin(), t.FieldByName("M2")->AsString() + "/" + t.FieldByName("M13")->AsString());
    EXPECT_EQ(seen, expected);
}

// Within a write batch an edit starts from the values the walk read, unless something else wrote the file
// since: a write through another data set, then one through the connection's own SQL.
TEST_F(DataSetTest, AnEditInABatchTakesTheRowAsReadUnlessTheFileWasWrittenSince) {
    MakeBig(600);
    TDatabase& db = TDatabase::ForDirectory(dir.Path());
    const std::string path = db.FindFile("big.DB");
    TTable t, other;
    OpenTable(t, "big.DB");
    OpenTable(other, "big.DB");
    TWriteBatch batch(db);
    for (t.First(); !t.Eof(); t.Next()) {
        const int i = t.RecNo() - 1;
        if (i == 300) {
            other.SetRecNo(302);
            other.Edit();
            other.FieldByName("M2")->SetAsString("other");
            other.Post();
        }
        if (i == 400)
            db.Execute("UPDATE " + db.Attach(path) + ".big SET M2 = 'sql' WHERE M1 = 'r401'", {}, {path});
        t.Edit();
        t.FieldByName("M13")->SetAsFloat(-i);
        t.Post();
    }
    Strings seen, expected;
    for (t.First(); !t.Eof(); t.Next())
        seen.push_back(t.FieldByName("M2")->AsString() + "/" + t.FieldByName("M13")->AsString());
    for (int i = 0; i < 600; ++i)
        expected.push_back((i == 301 ? "other" : i == 401 ? "sql" : "s" + std::to_string(i)) + "/" +
                           (i == 0 ? "0" : "-" + std::to_string(i)));
    EXPECT_EQ(seen, expected);
}

// Rows read within a batch are trusted to be what the file holds only while SQLite's transaction is open:
// once a full disk made SQLite roll the batch back by itself, its locks are gone, another program may write
// the file, and an edit starts from the row as the file holds it.
TEST_F(DataSetTest, AnEditInABatchThatSQLiteRolledBackReadsTheRowAgain) {
    MakeBig(600);
    TDatabase& db = TDatabase::ForDirectory(dir.Path());
    const std::string path = db.FindFile("big.DB");
    TTable t;
    OpenTable(t, "big.DB");
    TWriteBatch batch(db);
    t.SetRecNo(301);
    t.Edit(); // the row read whole within the batch
    ASSERT_EQ(t.FieldByName("M2")->AsString(), "s300");
    t.Cancel();
    db.Execute("PRAGMA " + db.Attach(path) + ".max_page_count = 1", {}, {path});
    EXPECT_THROW(db.Execute("INSERT INTO " + db.QualifiedTable(path) + " (M1, M2) VALUES ('r600', ?)",
                            {Variant(std::string(9000, 'x'))}, {path}),
                 EDatabaseError);
    ASSERT_NE(sqlite3_get_autocommit(db.Handle()), 0) << "SQLite rolled the batch back";
    RunElsewhere(path, "UPDATE big SET M2 = 'theirs' WHERE M1 = 'r300'");
    t.Edit();
    EXPECT_EQ(t.FieldByName("M2")->AsString(), "theirs");
    t.Cancel();
}

// Another program deletes rows without this program knowing: the rows still listed read blank, never
// another row's values, whether a field or a grid reads them.
TEST_F(DataSetTest, RowsDeletedBehindTheTablesBackReadBlank) {
    TTable t;
    OpenTable(t, "lines.DB");
    TDatabase& db = TDatabase::ForDirectory(dir.Path());
    std::string path = db.FindFile("lines.DB");
    db.Execute("DELETE FROM " + db.Attach(path) + ".lines WHERE M1 IN ('B', 'D')", {}, {path});
    EXPECT_EQ(Column(t, "M1"), (Strings{"A", "", "C", ""}));
    EXPECT_EQ(Column(t, "M18"), (Strings{"1", "", "1", ""}));
    EXPECT_EQ(t.DisplayValues(1)[0], Variant(""));
    EXPECT_EQ(t.DisplayValues(2)[0], Variant("C"));
}

// Rows that leave the filtered view, or enter it, while a walk reads fields leave every other row's
// values where they were.
TEST_F(DataSetTest, RowsLeavingOrEnteringTheViewMidWalkMoveNoValues) {
    constexpr int kRows = 3000;
    MakeBig(kRows);
    TTable t;
    t.SetFilter("M18=1");
    t.SetFiltered(true);
    OpenTable(t, "big.DB");
    Strings seen, expected;
    TWriteBatch batch(TDatabase::ForDirectory(dir.Path())); // one commit for the walk's posts
    for (t.First(); !t.Eof();) {
        seen.push_back(t.FieldByName("M1")->AsString());
        if (t.FieldByName("M13")->AsInteger() % 3 != 0) {
            t.Next();
            continue;
        }
        t.Edit();
        t.FieldByName("M18")->SetAsFloat(-1);
        t.Post(); // the row leaves the view; the cursor is on the one after it
    }
    for (int i = 0; i < kRows; ++i)
        expected.push_back("r" + std::to_string(i));
    EXPECT_EQ(seen, expected);
    expected.clear();
    for (int i = 0; i < kRows; ++i)
        if (i % 3 != 0) expected.push_back("r" + std::to_string(i));
    t.First(); // reads the first rows' values again
    t.SetRecNo(11);
    t.Insert();
    t.FieldByName("M1")->SetAsString("new");
    t.FieldByName("M18")->SetAsFloat(1);
    t.Post();
    expected.insert(expected.begin() + 10, "new");
    EXPECT_EQ(Column(t, "M1"), expected);
    t.Last();
    t.Delete();
    expected.pop_back();
    EXPECT_EQ(Column(t, "M1"), expected);
}

// An open that SQL's condition narrows reads the fields its walks read with the ids; those values give way
// to every later write: the data set's own, another data set's (seen at the next repositioning), another
// program's (seen at the next open), and a filter change reads the other contract's lines as they are now.
// A new data set reads with its ids the fields the last walk over the file read, and still any other.
TEST_F(DataSetTest, ValuesReadWithAFilteredOpenGiveWayToLaterWrites) {
    Make(LinesDef("walk.DB"));
    Fill("walk.DB", {{"A", "a", "", "C1"}, {"B", "b", "", "C1"}, {"C", "c", "", "C2"}, {"D", "d", "", "C1"},
                     {"E", "e", "", "C2"}});
    auto walk = [](TTable& t) {
        Strings seen;
        for (t.First(); !t.Eof(); t.Next())
            seen.push_back(M1M2(t));
        return seen;
    };
    auto edit = [](TTable& t, const std::string& m1, const std::string& m2) {
        ASSERT_TRUE(t.Locate("M1", {m1}));
        t.Edit();
        t.FieldByName("M2")->SetAsString(m2);
        t.Post();
    };
    TTable t, other;
    t.SetFilter("M10='C1'");
    t.SetFiltered(true);
    OpenTable(t, "walk.DB");
    OpenTable(other, "walk.DB");
    EXPECT_EQ(walk(t), (Strings{"Aa", "Bb", "Dd"}));
    t.Close();
    t.Open(); // reads M1 and M2 with the ids
    edit(t, "A", "own");
    EXPECT_EQ(walk(t), (Strings{"Aown", "Bb", "Dd"}));
    edit(other, "B", "other's");
    EXPECT_EQ(walk(t), (Strings{"Aown", "Bother's", "Dd"}));
    edit(other, "E", "new");
    t.SetFilter("M10='C2'");
    EXPECT_EQ(walk(t), (Strings{"Cc", "Enew"}));

    TDatabase program(dir.Path()); // another program's connection
    const std::string path = program.FindFile("walk.DB");
    program.Execute("UPDATE " + program.QualifiedTable(path) + " SET M2 = 'theirs' WHERE M1 = 'D'", {},
                    {path});
    TTable fresh;
    fresh.SetFilter("M10='C1'");
    fresh.SetFiltered(true);
    OpenTable(fresh, "walk.DB");
    EXPECT_EQ(walk(fresh), (Strings{"Aown", "Bother's", "Dtheirs"}));
    EXPECT_EQ(Column(fresh, "M10"), (Strings{"C1", "C1", "C1"}));
}

// A view longer than a block: the values read with the ids are the first rows', the ids of the rest are
// read again alone, and every row shows its own values across the block's edge, forward and backward,
// whether SQLite alone decides the rows or C++ judges some again.
TEST_F(DataSetTest, ValuesReadWithTheIdsOfALongViewAreTheirRowsOwn) {
    constexpr int kRows = 3000;
    MakeBig(kRows);
    TDatabase& db = TDatabase::ForDirectory(dir.Path());
    const std::string path = db.FindFile("big.DB");
    db.Execute("UPDATE " + db.QualifiedTable(path) + " SET M18 = -1 WHERE M13 % 7 = 0", {}, {path});
    for (const char* filter : {"M18=1", "M18=1 and (M1='r1*' or M1='r2*')"}) {
        TQuery all;
        all.SetDatabaseName(dir.Path());
        all.SetSQL("select M1, M2, M18 from big");
        all.SetFilter(filter);
        all.SetFiltered(true);
        all.Open();
        Strings expected;
        for (all.First(); !all.Eof(); all.Next())
            expected.push_back(M1M2(all));
        ASSERT_GT(expected.size(), 1024u) << filter;
        TTable t;
        t.SetFilter(filter);
        t.SetFiltered(true);
        OpenTable(t, "big.DB");
        Column(t, "M1");
        t.Close();
        t.Open(); // reads M1 with the ids; M2 joins the walk's blocks
        Strings seen, backward;
        for (t.First(); !t.Eof(); t.Next())
            seen.push_back(M1M2(t));
        EXPECT_EQ(seen, expected) << filter;
        t.Close();
        t.Open();
        for (t.Last(); !t.Bof(); t.Prior())
            backward.insert(backward.begin(), M1M2(t));
        EXPECT_EQ(backward, expected) << filter;
    }
}
