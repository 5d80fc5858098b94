// Filters: the system's own filter texts, partial match, case, quoting, dates, errors.
#include <sqlite3.h>

#include "platform/db/db_fixture.h"
#include "platform/db/filter.h"
#include "platform/db/query.h"

namespace {

TableDef FilterDef() {
    auto a = [](const char* n) { return FieldDef{n, TFieldType::ftString, 20}; };
    auto f = [](const char* n) { return FieldDef{n, TFieldType::ftFloat, 0}; };
    return {"f.DB",
            {a("id"),
             a("m1"),
             a("m2"),
             {"m8", TFieldType::ftDate, 0},
             a("m10"),
             a("m11"),
             a("m13"),
             f("m15"),
             f("m18"),
             a("m20"),
             f("mz"),
             a("name"),
             f("wtsl"),
             f("mt")},
            {},
            {}};
}

} // namespace

class FilterTest : public DbTest {
protected:
    void SetUp() override {
        Make(FilterDef());
        //     id   m1     m2     m8           m10       m11   m13   m15   m18  m20           mz   name   wtsl
        //     mt
        Fill(
            "f.DB",
            {{"1", "C1", "G01", "2024-03-01", "C1", "是", "0", "0", "1", "2024359742", "", "admin", "5", "2"},
             {"2", "", "*", "2024-03-31", "*C1", "", "0", "1", "1", "2024359742", "0", "*", "0", "0"},
             {"3", "*", "", "2024-04-01", "C1", "否", "-2", "", "-1", "", "1", "", "3", "-1"},
             {"4", "C2", "G02", "2024-02-29", "000001", "", "-2", "0.5", "1", "x", "", "bob", "2", ""},
             {"5", "C1x", "小计", "2024-03-15", "C1", "是", "0", "2", "1", "2024359742", "0", "b'o", "4",
              "1"}});
        OpenTable(t, "f.DB");
    }

    static std::string Ids(TDataSet& d, const std::string& filter, TFilterOptions options) {
        d.SetFiltered(false);
        d.SetFilterOptions(options);
        d.SetFilter(filter);
        d.SetFiltered(true);
        std::string ids;
        for (const auto& id : Column(d, "id"))
            ids += id;
        return ids;
    }
    std::string Ids(const std::string& filter, TFilterOptions options = 0) { return Ids(t, filter, options); }

    TTable t;
};

TEST_F(FilterTest, TheSystemsFiltersSelectTheRightRows) {
    struct Case {
        const char* filter;
        const char* ids;
    } cases[] = {
        {"m2<>'*'", "1345"},
        {"m2<>'*' and m13='0'", "15"},
        {"m2<>'*' and (mz is null or mz=0) and m13='-2'", "4"},
        {"m10='000001'", "4"},
        {"m15<1 and m1<>''", "134"},
        {"name<>'*'", "1345"},
        {"m1<>'*'", "1245"},
        {"wtsl<>0  and m2<>'小计'", "134"},
        {"mt>0", "15"},
        {"m11='是'", "15"},
        {"m11=''", "24"},
        {"m10='C1' and m18=1 and m8>='2024-3-1' and m8<='2024-3-31'", "15"},
        {"m10='*C1' and m20='2024359742'", "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ids(c.filter), c.ids) << c.filter;
}

TEST_F(FilterTest, LiteralsFieldNamesAndOptions) {
    struct Case {
        std::string filter;
        TFilterOptions options;
        const char* ids;
    } cases[] = {
        {"M1='C1*'", 0, "15"},                // a trailing star matches a prefix
        {"m1='C1*'", foNoPartialCompare, ""}, // unless switched off
        {"m1='c1'", 0, ""},                   // exact case
        {"m1='c1'", foCaseInsensitive, "1"},
        {"name=" + QuotedStr("b'o"), 0, "5"}, // quote doubling
        {"m18=-1", 0, "3"},                   // negative integer literal
        {"not (m18=1) or id='1'", 0, "13"},
        {"mz is not null", 0, "235"},
        {"", 0, "12345"}, // an empty filter shows every row
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ids(c.filter, c.options), c.ids) << c.filter;
}

TEST_F(FilterTest, SettingAFilterPutsTheCursorOnTheFirstMatchingRow) {
    t.Last();
    t.SetFilter("m11='是'");
    t.SetFiltered(true);
    EXPECT_EQ(t.FieldByName("id")->AsString(), "1");
    EXPECT_EQ(t.RecNo(), 1);
    t.SetFilter("m11=''");
    EXPECT_EQ(t.FieldByName("id")->AsString(), "2");
}

TEST_F(FilterTest, BadFiltersRaiseAndKeepTheView) {
    for (const char* bad : {"m1=", "nosuch=1", "m1='open", "m8>='not a date'", "(m1='a'"}) {
        t.SetFiltered(false);
        t.SetFilter("");
        t.SetFiltered(true);
        EXPECT_THROW(t.SetFilter(bad), EDatabaseError) << bad;
        EXPECT_EQ(t.RecordCount(), 5) << bad;
    }
}

// A table leaves most rows to SQLite's WHERE before its own evaluation; that must never change the rows
// shown. A query evaluates the same filter on every row it holds, so both must agree, also on values
// that other programs may have stored: a number in a text column's neighbour, a text in a number
// column, integers beside reals, upper and lower case.
TEST_F(FilterTest, ReadingThroughSqlSelectsTheSameRowsAsEvaluatingEveryRow) {
    TQuery sql;
    sql.SetDatabaseName(dir.Path());
    for (const char* update : {"update f set mt = 'abc' where id = '4'", "update f set m15 = 2 where id = '5'",
                               "update f set m18 = 1.0 where id = '1'", "update f set m1 = 'c1' where id = '3'",
                               "update f set wtsl = null where id = '2'", "update f set mt = null where id = '3'",
                               "update f set m15 = null where id = '1'"}) {
        sql.SetSQL(update);
        sql.ExecSQL();
    }
    t.Close();
    t.Open();
    TQuery all;
    all.SetDatabaseName(dir.Path());
    all.SetSQL("select * from f");
    all.Open();
    const char* filters[] = {"m1='C1'", "m1>'C1'", "m1>='C1' and m1<'C2'", "'C1'<=m1", "'C1'=m1", "m1='C1*'",
                             "m15=2", "m15>0", "m15>=0.5", "0<m15", "mt>0", "mt>=-1", "mt<1",
                             "m8>='2024-3-1'", "m8='2024-3-31'", "'2024-3-15'<m8", "m13='-2'", "m13>'-2'",
                             "m11='是' and m18=1", "m2>='小计'", "m10='*C1'", "m10=1", "wtsl>=0",
                             "m18=1 and (m1='C1' or m1='c1')", "not m1='C1' and m18=1", "m1>'' and mz>=0",
                             // blanks, `<`, `<=`, `<>` and `or`, which SQLite is given with blanks admitted
                             "m20=''", "m20<>''", "''=m1", "m1<>'C1'", "'C1'<>m1", "m1<'C1'", "m1<='C1'", "'C1'>m1",
                             "m15<1", "m15<=0.5", "mz<>0", "mt<>''", "m20<'2024'", "m8<'2024-3-15'", "m8<>'2024-3-1'",
                             "m10='' and (m18=-2 or m18=-3)", "m15<1 and m1<>''", "m2<>'*' and m13='-1'",
                             "m13<>'0' or m2=''", "m1='C1*' or m18=-1", "m20 is null", "m20 is not null or mz<0",
                             "not (m15<1 or m1='')", "m2<>'G01' and (m11='' or m11<>'否')", "m1<'c2'", "m1<>'c1'"};
    for (const char* filter : filters)
        for (TFilterOptions options : {0, int(foCaseInsensitive), int(foNoPartialCompare)})
            EXPECT_EQ(Ids(filter, options), Ids(all, filter, options)) << filter << " options " << options;
}

// Where SQLite's condition alone decides which rows a table reads, it must decide as the filter does on
// whatever a file holds; a file written by another program may hold nulls and numbers in text fields, texts
// and blanks in number fields, numbers in date fields. A query judges every row by the filter itself.
TEST(FilterOnAForeignFile, ReadingThroughSqlSelectsTheSameRowsAsEvaluatingEveryRow) {
    TempDataDir dir;
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("g.DB").c_str(), &raw), SQLITE_OK);
    const char* fill = "create table g (id, t, n float, d date);"
                       "insert into g values ('1', null, null, null), ('2', '', '', ''), ('3', 'a', 'abc', 'x'),"
                       "('4', 'B', 1, '2024-03-01'), ('5', 5, 0.5, 45000), ('6', 5.5, -2, '2024-03-02'),"
                       "('7', '5', '7', '2024-02-29'), ('8', '10', 0, '2024-03-01 10:00:00'), ('9', 'b', 1.0, '')";
    EXPECT_EQ(sqlite3_exec(raw, fill, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
    TTable table;
    table.SetDatabaseName(dir.Path());
    table.SetTableName("g.DB");
    table.Open();
    TQuery all;
    all.SetDatabaseName(dir.Path());
    all.SetSQL("select * from g");
    all.Open();
    auto ids = [](TDataSet& d, const char* filter, TFilterOptions options) {
        d.SetFiltered(false);
        d.SetFilterOptions(options);
        d.SetFilter(filter);
        d.SetFiltered(true);
        std::string out;
        for (d.First(); !d.Eof(); d.Next())
            out += d.FieldByName("id")->AsString();
        return out;
    };
    const char* filters[] = {"t='a'", "t<'b'", "t<='B'", "t>'5'", "t>='10'", "t<>'a'", "t=''", "t<>''",
                             "t is null", "t is not null", "t='5'", "t<'6'", "'a'>t", "n<1", "n<=0.5", "n>0",
                             "n>=-2", "n=1", "n<>1", "n=''", "n<>''", "n is null", "1>n", "d<'2024-3-2'",
                             "d<='2024-3-1'", "d>'2024-3-1'", "d>='2024-2-29'", "d='2024-3-1'", "d<>'2024-3-1'",
                             "d=''", "d<>''", "t<'b' or n<1", "t<>'' and (n>0 or d<'2024-3-1')", "t='A'", "t<>'b'"};
    for (const char* filter : filters)
        for (TFilterOptions options : {0, int(foCaseInsensitive), int(foNoPartialCompare)})
            EXPECT_EQ(ids(table, filter, options), ids(all, filter, options)) << filter << " options " << options;
}
