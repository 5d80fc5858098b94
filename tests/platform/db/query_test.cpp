// Local SQL: joins over table files, bound parameters, live results, GBK order, batch moves.
#include <filesystem>

#include "platform/db/batch_move.h"
#include "platform/db/database.h"
#include "platform/db/db_fixture.h"
#include "platform/db/query.h"
#include "platform/sys/datetime.h"

using Strings = std::vector<std::string>;

// Tests the local SQL layer over table files in one folder. SetUp builds tavo21 with four lines
// and tavo3 with the two codes those lines refer to through m10, then points the shared query at
// the folder; Run reruns that query and returns one column. The tests cover joins and bound
// parameters, when a result stays live and editable, SQLite's aggregate rules, the GBK collation's
// order, batch moves from a template file, writes grouped in a TWriteBatch, and a statement bound
// again row after row.
class QueryTest : public DbTest {
protected:
    void SetUp() override {
        Make(LinesDef("tavo21.DB"));
        // tavo3 has a 10-byte M1, which is its key, and a 20-byte M2 holding each code's name.
        Make({"tavo3.DB", {{"M1", TFieldType::ftString, 10}, {"M2", TFieldType::ftString, 20}}, {"M1"}, {}});
        // The values fill M1, M2, m8, m10 and m13 in that order, and the m13 values sum to 10. z1
        // is lower case, which keeps it out of like 'Z%' and makes it sort after Z4.
        Fill("tavo21.DB", {{"z1", "钢管", "2024-03-01", "C1", "1", "1"},
                           {"Z2", "扣件", "2024-03-10", "C2", "2", "1"},
                           {"Z3", "模板", "2024-04-01", "C1", "3", "-1"},
                           {"Z4", "钢管", "2024-03-31", "C1", "4", "1"}});
        Fill("tavo3.DB", {{"C1", "甲公司"}, {"C2", "乙公司"}});
        q.SetDatabaseName(dir.Path());
    }

    // The query is closed before its text changes, so each call gets a fresh result. It is left
    // open, so a test can read more columns or call CanModify on the same result.
    Strings Run(const std::string& sql, const std::string& field) {
        q.Close();
        q.SetSQL(sql);
        q.Open();
        return Column(q, field);
    }

    // Shared by every step of a test; because it is pointed at the temporary folder, table names
    // in SQL resolve to the files there.
    TQuery q;
};

TEST_F(QueryTest, JoinsTwoTableFilesWithBoundParameters) {
    // tavo21 is named bare and tavo3 with its suffix, and both resolve to files. The parameter :c
    // is reached as "C", so parameter names match without regard to case.
    q.SetSQL("select a.m1, b.m2 from tavo21 a, tavo3.DB b where a.m10 = b.m1 and b.m1 = :c order by a.m1");
    q.ParamByName("C").SetAsString("C1");
    q.Open();
    // Z3 and Z4 come before z1 because upper-case letters sort before lower-case ones.
    EXPECT_EQ(Column(q, "m1"), (Strings{"Z3", "Z4", "z1"}));
    EXPECT_EQ(q.FieldByName("m2")->AsString(), "甲公司");
    // A result built by a join is read-only.
    EXPECT_FALSE(q.CanModify());
}

TEST_F(QueryTest, DateParametersBindAsIsoText) {
    q.SetSQL("select m1 from tavo21 where m8 >= :date1 and m8 <= :date2");
    // The dates bind as ISO text and compare with the stored m8 text. z1 (2024-03-01) and Z4
    // (2024-03-31) fall in at the two ends, while Z3 (2024-04-01) stays out.
    q.ParamByName("date1").SetAsDateTime(EncodeDate(2024, 3, 1));
    q.ParamByName("date2").SetAsDateTime(EncodeDate(2024, 3, 31));
    q.Open();
    EXPECT_EQ(Column(q, "m1"), (Strings{"z1", "Z2", "Z4"}));
    // Only the selected column is described.
    EXPECT_EQ(q.FieldDefs().size(), 1u);
}

TEST_F(QueryTest, SqliteRulesOfTheSystem) {
    // Like matches case here: 'Z%' finds Z2 to Z4 but not z1.
    EXPECT_EQ(Run("select m1 from tavo21 where m1 like 'Z%'", "m1"), (Strings{"Z2", "Z3", "Z4"}));
    // Each name appears once, in GBK order, the same collation that the last test pins down.
    EXPECT_EQ(Run("select m2 from tavo21 group by m2 order by m2", "m2"), (Strings{"钢管", "扣件", "模板"}));
    // Over no rows, total gives 0 while sum gives null, and the null reads as an empty string.
    EXPECT_EQ(Run("select total(m13) as s from tavo21 where m10='none'", "s"), (Strings{"0"}));
    EXPECT_EQ(Run("select sum(m13) as s from tavo21 where m10='none'", "s"), (Strings{""}));
    // 1+2+3+4 gives 10, shown without a fraction, and the result column is typed float.
    EXPECT_EQ(Run("select sum(m13) as s from tavo21", "s"), (Strings{"10"}));
    EXPECT_EQ(q.FieldByName("s")->DataType(), TFieldType::ftFloat);
}

TEST_F(QueryTest, SingleTableSelectIsLiveGroupedSelectIsNot) {
    // A parameterised select from a single table is still live, so it can be edited and appended
    // to.
    q.SetSQL("select m1, m13 from tavo21 where m10 = :c");
    q.ParamByName("c").SetAsString("C2");
    q.Open();
    ASSERT_TRUE(q.CanModify());
    q.Edit();
    // The text 9.500 is stored as a number and reads back as 9.5.
    q.FieldByName("m13")->SetAsString("9.500");
    q.Append(); // posts the edit first
    q.FieldByName("m1")->SetAsString("NEW");
    q.Post();
    // desc puts Z2 before NEW. The appended row set only m1, so its m13 is null and reads as
    // empty.
    EXPECT_EQ(Run("select m1, m13, m2 from tavo21 where m1 in ('Z2', 'NEW') order by m1 desc", "m13"),
              (Strings{"9.5", ""}));
    EXPECT_EQ(q.FieldByName("m2")->AsString(), ""); // blank, not null, in the appended row
    q.Close();
    q.SetSQL("select m10, count(*) as n from tavo21 group by m10");
    q.Open();
    // A grouped result cannot be modified, and Edit on it throws.
    EXPECT_FALSE(q.CanModify());
    EXPECT_THROW(q.Edit(), EDatabaseError);
}

TEST_F(QueryTest, ResultIsReadInFullBeforeTheTableIsEmptied) {
    // Open reads the whole result at once, so emptying the file through another table afterwards
    // leaves all four rows for q to walk.
    q.SetSQL("select m1 from tavo21");
    q.Open();
    TTable t;
    OpenTable(t, "tavo21.DB");
    t.EmptyTable();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(Column(q, "m1"), (Strings{"z1", "Z2", "Z3", "Z4"}));
}

TEST_F(QueryTest, BatchAppendFromATemplateColumnByColumn) {
    // The template sits in a subfolder, has another suffix and uses its own column names, A and B.
    std::filesystem::create_directory(dir.File("org"));
    CreateTable({"tavo3.dt", {{"A", TFieldType::ftString, 10}, {"B", TFieldType::ftString, 20}}, {}, {}},
                dir.File("org/tavo3.dt"));
    Fill("org/tavo3.dt", {{"T1", "模板甲"}, {"T2", "模板乙"}});
    TTable source, dest;
    OpenTable(source, "org/tavo3.dt");
    // dest is given only its folder and name, and Execute works with it unopened.
    dest.SetDatabaseName(dir.Path());
    dest.SetTableName("tavo3.DB");
    TBatchMove move;
    move.Source = &source;
    move.Destination = &dest;
    // Columns are matched by position, not by name: A goes into M1 and B into M2.
    move.Execute();
    EXPECT_EQ(move.MovedCount(), 2);
    // The two codes from SetUp sort first by M1, then T1 and T2.
    EXPECT_EQ(Run("select m2 from tavo3 order by m1", "m2"),
              (Strings{"甲公司", "乙公司", "模板甲", "模板乙"}));
}

TEST_F(QueryTest, ACopiedTableFileAnswersToItsNewName) {
    // The copy is reached by its file name, tavo20, both as a table and in SQL.
    std::filesystem::copy_file(dir.File("tavo3.DB"), dir.File("tavo20.db"));
    TTable t;
    OpenTable(t, "tavo20.db");
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(Run("select m1 from tavo20 order by m1", "m1"), (Strings{"C1", "C2"}));
}

TEST_F(QueryTest, MoreTablesThanCanBeAttachedAtOnce) {
    std::vector<std::unique_ptr<TTable>> tables;
    // Fourteen files are opened and kept open at once, each with one row.
    for (int i = 0; i < 14; ++i) {
        std::string name = "w" + std::to_string(i) + ".db";
        Make(LinesDef(name));
        Fill(name, {{"r" + std::to_string(i)}});
        tables.push_back(std::make_unique<TTable>());
        OpenTable(*tables.back(), name);
    }
    TDatabase& db = TDatabase::ForDirectory(dir.Path());
    {
        // All fourteen edits happen inside one batch, which ends at the closing brace before any
        // select runs.
        TWriteBatch batch(db);
        for (auto& t : tables) {
            t->Edit();
            t->FieldByName("M2")->SetAsString("batched");
            t->Post();
        }
    }
    // Each file is checked on its own, so a write that was lost in the batch shows which file it
    // came from.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(Run("select m2 from w" + std::to_string(i), "m2"), (Strings{"batched"})) << i;
}

// Two work tables that share their item columns, joined by code alone: a column named without its
// table is the first table's; a table file's name used as an alias or a column is left alone.
TEST_F(QueryTest, SharedColumnsOfJoinedTablesAreTheFirstTables) {
    // Both work tables have M1, M2 and jzjs, and only bkwt has m16.
    TableDef carry{"bkw.DB", {{"M1", TFieldType::ftString, 10}, {"M2", TFieldType::ftString, 20}, {"jzjs", TFieldType::ftFloat, 0}}, {}, {}};
    TableDef period{"bkwt.DB", {{"M1", TFieldType::ftString, 10}, {"M2", TFieldType::ftString, 20}, {"m16", TFieldType::ftFloat, 0}, {"jzjs", TFieldType::ftFloat, 0}}, {}, {}};
    Make(carry);
    Make(period);
    Fill("bkw.DB", {{"G1", "旧名", "5"}, {"G2", "乙", "1"}});
    Fill("bkwt.DB", {{"G2", "乙", "2"}, {"G1", "钢管", "3"}});
    // bkwt is listed first, so the bare M1 and M2 are its columns: G1 shows 钢管, not bkw's 旧名.
    // Under GBK order 钢管 comes before 乙.
    EXPECT_EQ(Run("select M1,M2,bkw.jzjs,m16,bkw.jzjs+m16 as wt from bkwt,bkw where bkw.m1=bkwt.m1 order by m2", "M2"),
              (Strings{"钢管", "乙"}));
    // wt is bkw.jzjs plus m16: G1 gives 5+3=8 and G2 gives 1+2=3.
    EXPECT_EQ(Column(q, "wt"), (Strings{"8", "3"}));
    // tavo3 is the name of a table file, but here it is only m1's alias, and it stays the result's
    // column name.
    EXPECT_EQ(Run("select m1 as tavo3, m2 from tavo21 where m10='C2'", "tavo3"), (Strings{"Z2"}));
    // The alias does not bring tavo3 into the query, so it still reads one table.
    EXPECT_TRUE(q.CanModify()); // one table: still a live result
}

// An insert run row after row with borrowed texts and only a rewind between rows: each row keeps its
// own values, an empty text after a text included.
TEST_F(QueryTest, RowInsertRunAgainBindsEachRowAnew) {
    TDatabase& db = TDatabase::ForDirectory(dir.Path());
    // Attach gives the schema name for the file's path, and the path is also handed to the
    // statement.
    const std::string path = db.FindFile("tavo3.DB");
    {
        TStatement insert(db, "INSERT INTO " + db.Attach(path) + ".tavo3 (M1, M2) VALUES (?, ?)", {path});
        for (const auto& row : {std::vector<Variant>{"C7", "丙公司"}, std::vector<Variant>{"C8", ""}}) {
            // Both parameters are bound again for every row; only Rewind runs between the steps.
            for (size_t i = 0; i < row.size(); ++i)
                insert.BindBorrowed(static_cast<int>(i + 1), row[i]);
            insert.Step();
            insert.Rewind();
        }
    }
    // C8's empty text must not carry over 丙公司 from the row before it; it is stored as null, which
    // reads as empty and is confirmed by IsNull.
    EXPECT_EQ(Run("select m1, m2 from tavo3 where m1 in ('C7', 'C8') order by m1", "m2"), (Strings{"丙公司", ""}));
    EXPECT_TRUE(q.FieldByName("m2")->IsNull());
}

// The order the GBK collation gives SQLite's sorter, over texts of every kind a table file can hold:
// GBK byte order, texts without a GBK form after the ones they equal by their bytes, other programs' broken
// UTF-8 included. Each text is named by its place in the list (from 1); the sort lists them by these.
TEST_F(QueryTest, GbkOrderOfMixedTexts) {
    // M1 holds each text's place in the list, and M2 holds the text, up to 60 bytes.
    Make({"names.DB", {{"M1", TFieldType::ftInteger, 0}, {"M2", TFieldType::ftString, 60}}, {}, {}});
    // clang-format off
    const std::vector<std::string> texts = {
        "'钢管'", "'扣件'", "'模板'", "'钢管10'", "'钢管2'", "'钢管A'",
        "'钢管a'", "'钢管 '", "'钢'", "''", "' '", "'0'",
        "'09'", "'1'", "'10'", "'2'", "'ABC'", "'Abc'",
        "'abc'", "'a'", "'Z'", "'z'", "'?'", "'~'",
        "'甲公司'", "'乙公司'", "'丂'", "'龥'", "'兀'", "'〇'",
        "'①'", "'Ａ'", "'é'", "'㐀'", "'☃'", "'한'",
        "'𠀀'", "'😀'", "'钢☃a'", "'钢한b'", "'钢☃b'", "'钢?'",
        "'钢😀'", "'€'", "'·'", "'—'", "'钢管钢管钢管钢管钢管钢管乙'", "'钢管钢管钢管钢管钢管钢管甲'",
        "'冇'", "'鍩'", "'ＡB'",
        "CAST(X'C3' AS TEXT)", "CAST(X'FF' AS TEXT)", "CAST(X'E992' AS TEXT)", "CAST(X'C0AF' AS TEXT)",
        "CAST(X'EDA080' AS TEXT)", "CAST(X'E99241' AS TEXT)", "CAST(X'E992A280' AS TEXT)",
        "CAST(X'E992A2C3' AS TEXT)", "CAST(X'E992A2FF41' AS TEXT)", "CAST(X'E992A2E99241' AS TEXT)",
        "CAST(X'F4908080' AS TEXT)", "CAST(X'80' AS TEXT)", "CAST(X'E992A2E2989342' AS TEXT)",
        "'钢\U000E0041管'", "'钢管\U000E0041'", // a tag character, which the GBK converter drops
    };
    // The start reads like plain byte order: the empty text, the space, the digits, '?', upper
    // case before lower case, then '~'. The mixed and broken texts follow.
    const std::vector<int> order = {
        10, 11, 12, 13, 14, 15, 16, 23, 17, 18, 21, 20, 19, 22, 24, 63, 52, 35, 34, 54, 36, 56,
        38, 37, 62, 53, 55, 57, 44, 27, 49, 45, 46, 31, 32, 51, 33, 30, 9, 42, 58, 59, 43, 61,
        60, 64, 39, 41, 40, 1, 8, 4, 5, 6, 7, 66, 65, 48, 47, 25, 2, 3, 26, 29, 50, 28};
    // clang-format on
    std::string insert = "INSERT INTO names (M1, M2) VALUES ";
    // One insert holds every row, each made of its place from 1 and its text.
    for (size_t i = 0; i < texts.size(); ++i)
        insert += (i ? ", (" : "(") + std::to_string(i + 1) + ", " + texts[i] + ")";
    // The insert runs in another program, so the texts, cast bytes included, reach the file
    // without going through the table layer.
    RunElsewhere(dir.File("names.DB"), insert);
    Strings expected;
    for (int place : order)
        expected.push_back(std::to_string(place));
    // order by m2 uses the column's GBK collation, and m1 gives back the places in that order.
    EXPECT_EQ(Run("select m1 from names order by m2", "m1"), expected);
}
