// The data set model: event order, the silent veto, record numbers, insertion order, filtered views.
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
