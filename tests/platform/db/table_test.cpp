// Table files, storage rules and the data set model of TTable.
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/db/database.h"
#include "platform/db/db_fixture.h"
#include "platform/db/query.h"
#include "platform/sys/datetime.h"

using Strings = std::vector<std::string>;

// Tests how TTable opens SQLite table files and how its fields store values. Files are found by
// name without regard to case, and rows come in row id order. Text and number columns keep blanks
// and nulls apart, and values convert into each column's type, with range and length checks that
// refuse rather than cut. Damaged, missing and non-file names raise EDatabaseError naming the
// file. The last tests change a file behind a table, through SQL, a replaced file or a raw SQLite
// connection, and check that the next open or write follows the file.
TEST_F(DbTest, OpensByNameWithoutRegardToCaseAndShowsRowsInInsertionOrder) {
    Make(LinesDef("tavo21.DB"));
    Fill("tavo21.DB", {{"B"}, {"A"}, {"C"}});
    TTable t;
    OpenTable(t, "TAVO21.db");
    EXPECT_EQ(Column(t, "m1"), (Strings{"B", "A", "C"}));
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.FieldCount(), 8);
}

// The ids of every row are gathered by a scan of the table itself: an index that would give the rows in
// another order is not used, and ids far apart or below zero keep their order.
TEST_F(DbTest, AnUnfilteredOpenListsRowsInRowIdOrderWhateverTheIndexes) {
    TableDef def = LinesDef("tavo21.DB");
    def.indexes.push_back({"tavo21_M1", {"M1"}});
    Make(def);
    TQuery q;
    q.SetDatabaseName(dir.Path());
    // The ids 7, -5, 1000000 and 3 come back as -5 D, 3 C, 7 A, 1000000 B. The index on M1 would
    // give A, B, C, D instead.
    q.SetSQL("insert into tavo21 (rowid, M1) values (7, 'A'), (-5, 'D'), (1000000, 'B'), (3, 'C')");
    q.ExecSQL();
    TTable t;
    OpenTable(t, "tavo21.DB");
    EXPECT_EQ(Column(t, "M1"), (Strings{"D", "C", "A", "B"}));
    EXPECT_EQ(t.RecordCount(), 4);
}

TEST_F(DbTest, MissingColumnIsNotFoundAndAlterTableAddsIt) {
    Make(LinesDef("tavo21.DB"));
    Fill("tavo21.DB", {{"A"}});
    TTable t;
    OpenTable(t, "tavo21.DB");
    // For an absent name FindField gives null rather than throwing, while MZ is one of LinesDef's
    // columns.
    EXPECT_EQ(t.FindField("mds"), nullptr);
    EXPECT_NE(t.FindField("MZ"), nullptr);
    // The alter runs while t is closed, and the reopen reads the widened definition.
    t.Close();
    TQuery q;
    q.SetDatabaseName(dir.Path());
    for (const char* sql : {"alter table tavo21 add mds float", "alter table tavo21 add M21 varchar (8)"}) {
        q.SetSQL(sql);
        q.ExecSQL();
    }
    t.Open();
    ASSERT_NE(t.FindField("mds"), nullptr);
    // The added float column is null in the row that already exists, and varchar (8) gives M21 a
    // size of 8.
    EXPECT_TRUE(t.FieldByName("mds")->IsNull());
    EXPECT_EQ(t.FieldByName("M21")->Size(), 8);
    // a text column added later holds blanks, found by ''
    q.SetSQL("select count(*) as n from tavo21 where m21=''");
    q.Open();
    EXPECT_EQ(q.FieldByName("n")->AsInteger(), 1);
}

TEST_F(DbTest, BlankTextAndNullNumberAreKeptApart) {
    Make(LinesDef());
    // Row A gives M2 a blank and M13 a 0; row B sets only M1.
    Fill("lines.DB", {{"A", "", "", "", "0"}, {"B"}});
    TTable t;
    OpenTable(t, "lines.DB");
    t.First();
    // A blank text reads as null through the field, while A's 0 in M13 is a value.
    EXPECT_TRUE(t.FieldByName("M2")->IsNull());
    EXPECT_FALSE(t.FieldByName("M13")->IsNull());
    t.Next();
    // An unset number is null, yet AsFloat gives 0 for it.
    EXPECT_TRUE(t.FieldByName("M13")->IsNull());
    EXPECT_EQ(t.FieldByName("M13")->AsFloat(), 0.0);
    TQuery q;
    q.SetDatabaseName(dir.Path());
    // In SQL, B's M13 is a true null that is null finds, and A's 0 is not one.
    q.SetSQL("select m1 from lines where m13 is null");
    q.Open();
    EXPECT_EQ(Column(q, "m1"), (Strings{"B"}));
}

TEST_F(DbTest, ValuesConvertIntoTheColumnTypes) {
    Make(LinesDef());
    TTable t;
    OpenTable(t, "lines.DB");
    t.Append();
    // An integer set into the text column M1 reads back as "42".
    t.FieldByName("M1")->SetAsInteger(42);
    t.FieldByName("M13")->SetAsString("1.500");
    // The currency sign and the thousands separator are dropped, which leaves 1234.5.
    t.FieldByName("M18")->SetAsString("￥1,234.50");
    // A date written without leading zeros is parsed, then stored as the text 2024-05-07.
    t.FieldByName("M8")->SetAsString("2024-5-7");
    t.FieldByName("M2")->SetAsString("钢管钢管钢管钢管钢管"); // 20 GBK bytes fill the column
    t.Post();
    EXPECT_EQ(t.FieldByName("M1")->AsString(), "42");
    EXPECT_DOUBLE_EQ(t.FieldByName("M13")->AsFloat(), 1.5);
    EXPECT_DOUBLE_EQ(t.FieldByName("M18")->AsFloat(), 1234.5);
    EXPECT_EQ(t.FieldByName("M8")->AsDateTime(), EncodeDate(2024, 5, 7));
    EXPECT_EQ(t.FieldByName("M2")->AsString(), "钢管钢管钢管钢管钢管");
    TQuery q;
    q.SetDatabaseName(dir.Path());
    q.SetSQL("select m8 from lines");
    q.Open();
    EXPECT_EQ(q.Fields(0)->Value(), Variant("2024-05-07")); // stored as ISO text
    t.Edit();
    // A text that is no number is refused with EConvertError.
    EXPECT_THROW(t.FieldByName("M13")->SetAsString("abc"), EConvertError);
}

// A text one byte too long once replaced the row of its first 20 bytes' namesake.
TEST_F(DbTest, ATextLongerThanItsColumnIsRefusedNeverCutAndFindsNothing) {
    // M1 is the 20-byte key and M2 holds 10 bytes. number fills M1 exactly, and longer is one byte
    // past it.
    Make({"contracts.DB", {{"M1", TFieldType::ftString, 20}, {"M2", TFieldType::ftString, 10}}, {"M1"}, {}});
    const std::string number = "HT-20240305-00000001", longer = number + "2";
    Fill("contracts.DB", {{number, "x"}});
    TTable t;
    OpenTable(t, "contracts.DB");

    // Under every option, partial key included, longer finds nothing; it is not cut to 20 bytes,
    // where it would match number.
    for (TLocateOptions options : std::initializer_list<TLocateOptions>{0, loCaseInsensitive, loPartialKey}) {
        SCOPED_TRACE(options);
        EXPECT_FALSE(t.Locate("M1", {Variant(longer)}, options));
    }
    EXPECT_TRUE(t.Locate("M1", {Variant(number)}));

    t.Append();
    try {
        // Setting it is refused outright. The message quotes the first 20 characters with an
        // ellipsis and names the 20-byte limit.
        t.FieldByName("M1")->SetAsString(longer);
        ADD_FAILURE() << "a key that does not fit was taken";
    } catch (const EConvertError& e) {
        // 21 characters: quoted by the first 20.
        EXPECT_EQ(
            e.Message(),
            "“HT-20240305-00000001……”太长，此处最多 20 个字节（一个汉字占 2 个字节），请改短后再输入！");
    }
    // The row being appended is dropped, so the file keeps its one row.
    t.Cancel();

    t.Edit();
    try {
        t.FieldByName("M2")->SetAsString("钢管钢管钢管"); // 12 bytes into 10, 6 characters: quoted whole
        ADD_FAILURE() << "taken";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(),
                  "“钢管钢管钢管”太长，此处最多 10 个字节（一个汉字占 2 个字节），请改短后再输入！");
    }
    // A refused value leaves the field as it was before.
    EXPECT_EQ(t.FieldByName("M2")->AsString(), "x");
    // Five characters make 10 bytes, which just fit.
    t.FieldByName("M2")->SetAsString("钢管钢管钢");
    t.Post();

    TTable stored;
    OpenTable(stored, "contracts.DB");
    EXPECT_EQ(Column(stored, "M1"), (Strings{number}));
    EXPECT_EQ(Column(stored, "M2"), (Strings{"钢管钢管钢"}));
}

TEST_F(DbTest, DamagedFileRaisesDamagedNamingTheFile) {
    {
        std::ofstream f(dir.File("tavo21.DB"), std::ios::binary);
        // 4096 bytes of 'x' give a file that is no database.
        f << std::string(4096, 'x');
    }
    TTable t;
    try {
        OpenTable(t, "tavo21.DB");
        FAIL() << "opened a damaged file";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "数据表“tavo21.DB”已损坏，请点击“数据优化”修复此文件！");
        EXPECT_EQ(e.Kind(), DbFailure::Damaged);
        EXPECT_EQ(e.File(), "tavo21.DB");
    }
    // An open that fails leaves the table inactive.
    EXPECT_FALSE(t.Active());
}

TEST_F(DbTest, MissingFileIsAnErrorAndIsNotCreated) {
    TTable t;
    try {
        OpenTable(t, "nothere.DB");
        FAIL() << "opened a missing file";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "数据表“nothere.DB”不存在，请检查程序文件夹！");
        EXPECT_EQ(e.Kind(), DbFailure::Missing);
    }
    // The open does not create the file it could not find.
    EXPECT_FALSE(std::filesystem::exists(dir.File("nothere.DB")));
}

// A folder or a pipe where a table file should be is named for what it is, and left as it is.
TEST_F(DbTest, AFolderOrAPipeInATablesPlaceIsNoTableFile) {
    std::filesystem::create_directory(dir.File("folder.DB"));
    ASSERT_EQ(mkfifo(dir.File("pipe.DB").c_str(), 0600), 0);
    for (const char* name : {"folder.DB", "pipe.DB"}) {
        SCOPED_TRACE(name);
        TTable t;
        try {
            OpenTable(t, name);
            ADD_FAILURE() << "opened";
        } catch (const EDatabaseError& e) {
            // Both get the not-a-table message, and afterwards the folder and the pipe are still
            // there.
            EXPECT_EQ(e.Message(), "“" + std::string(name) + "”不是数据表文件，请检查程序文件夹！");
            EXPECT_EQ(e.File(), name);
        }
        EXPECT_FALSE(t.Active());
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.DB")));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File("pipe.DB")));
}

TEST_F(DbTest, IntegerColumnsRefuseNumbersOutsideTheirRange) {
    Make({"counts.DB",
          {{"S", TFieldType::ftSmallint, 0}, {"L", TFieldType::ftInteger, 0}, {"F", TFieldType::ftFloat, 0}},
          {},
          {}});
    TTable t;
    OpenTable(t, "counts.DB");
    t.Append();
    const struct {
        const char* field;
        const char* text;
        bool refused;
        double stored;
    } cases[] = {
        {"L", "99999999999999999999", true, 0},
        {"L", "1e300", true, 0},
        {"L", "-1e300", true, 0},
        {"L", "2147483648", true, 0},
        {"L", "2147483647", false, 2147483647},
        {"L", "-2147483648", false, -2147483648.0},
        {"S", "32768", true, 0},
        {"S", "-32768", false, -32768},
        {"S", "32767.4", false, 32767},
        {"F", "999999999999.99", false, 999999999999.99}, // a number column: no integer range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text);
        // Each case starts from a cleared field, so a refused value shows up as a field that is
        // still null.
        t.FieldByName(c.field)->Clear();
        if (!c.refused) {
            // 32767.4 is stored as 32767, with its fraction dropped; the bounds of each range are
            // taken as they are.
            t.FieldByName(c.field)->SetAsString(c.text);
            EXPECT_DOUBLE_EQ(t.FieldByName(c.field)->AsFloat(), c.stored);
            continue;
        }
        try {
            t.FieldByName(c.field)->SetAsString(c.text);
            ADD_FAILURE() << "stored";
        } catch (const EConvertError& e) {
            // The message quotes the text as typed and names the range of the column's type.
            const std::string range =
                std::string(c.field) == "S" ? "-32768到32767" : "-2147483648到2147483647";
            EXPECT_EQ(e.Message(), "“" + std::string(c.text) + "”超出范围，数值必须在" + range + "之间！");
        }
        EXPECT_TRUE(t.FieldByName(c.field)->IsNull()) << "nothing stored";
    }
    t.FieldByName("L")->SetAsInteger(7);
    // SetAsInteger is checked too: 40000 is above 32767.
    EXPECT_THROW(t.FieldByName("S")->SetAsInteger(40000), EConvertError);
    t.Post();
    EXPECT_EQ(t.FieldByName("L")->AsString(), "7");
}

// Row reads and writes reuse their prepared statements; they must still see a widened or replaced file.
TEST_F(DbTest, RowReadsAndWritesFollowAWidenedOrReplacedFile) {
    Make(LinesDef());
    Fill("lines.DB", {{"A"}, {"B"}});
    TTable t;
    OpenTable(t, "lines.DB");
    // Two edits in a row reuse the write statement on row A.
    for (const char* name : {"一", "二"}) {
        t.Edit();
        t.FieldByName("M2")->SetAsString(name);
        t.Post();
    }
    TQuery q;
    q.SetDatabaseName(dir.Path());
    // A column is added through SQL, and the reopen has to read M30 and also write it.
    q.SetSQL("alter table lines add M30 float");
    q.ExecSQL();
    t.Close();
    t.Open();
    t.Edit();
    t.FieldByName("M30")->SetAsFloat(2.5);
    t.FieldByName("M2")->SetAsString("三");
    t.Post();
    // Only row A changed: its M2 is now 三, and B's is still blank.
    EXPECT_EQ(Column(t, "M2"), (std::vector<std::string>{"三", ""}));
    EXPECT_EQ(Column(t, "M30"), (std::vector<std::string>{"2.5", ""}));

    t.Close();
    // The file is removed and made again with three rows while t is closed. The reopen and the
    // write follow the new file, and nothing is kept from the old one.
    std::filesystem::remove(dir.File("lines.DB"));
    Make(LinesDef());
    Fill("lines.DB", {{"X"}, {"Y"}, {"Z"}});
    t.Open();
    t.Edit();
    t.FieldByName("M2")->SetAsString("四");
    t.Post();
    EXPECT_EQ(Column(t, "M1"), (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_EQ(Column(t, "M2"), (std::vector<std::string>{"四", "", ""}));
}

// The file's definition is kept while it stays attached; columns and indexes another program adds are
// seen at the next open.
TEST_F(DbTest, ColumnsAndIndexesAnotherProgramAddsAreSeenAtTheNextOpen) {
    Make(LinesDef());
    Fill("lines.DB", {{"A"}});
    TTable t;
    OpenTable(t, "lines.DB");
    EXPECT_EQ(t.FindField("M30"), nullptr);
    t.Close();
    sqlite3* other = nullptr;
    const std::string file = dir.File("lines.DB");
    // A raw SQLite connection acts as another program: it adds M30, fills it and indexes it.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other,
                           "ALTER TABLE lines ADD COLUMN M30 FLOAT; UPDATE lines SET M30 = 2.5; "
                           "CREATE INDEX lines_M30 ON lines (M30)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    // The reopen reads the definition afresh, so M30 and its value appear.
    t.Open();
    ASSERT_NE(t.FindField("M30"), nullptr);
    EXPECT_EQ(Column(t, "M30"), Strings{"2.5"});
    TDatabase& db = TDatabase::ForDirectory(dir.Path());
    // The definition lists the one index, the one made on M30.
    const auto indexes = db.Definition(db.FindFile("lines.DB")).indexes;
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_EQ(indexes[0].fields, Strings{"M30"});
}
