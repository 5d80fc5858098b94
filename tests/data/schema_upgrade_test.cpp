// The column steps on older table files: rows kept, columns added once, data sets open again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "data/schema_upgrade.h"
#include "data/table_defs.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "support/older_tables.h"
#include "support/temp_data_dir.h"

namespace {

class SchemaUpgrade : public ::testing::Test {
protected:
    TempDataDir dir;
    TQuery scratch{"Query1"};

    void SetUp() override { scratch.SetDatabaseName(dir.Path()); }

    // An older file with three rows, their first column numbered.
    void MakeOlder(const TableDef& current, const std::vector<std::string>& missing) {
        const std::string first = current.fields.front().name;
        MakeOlderTable(dir.Path(), current, missing, {{{first, "A-1"}}, {{first, "A-2"}}, {{first, "A-3"}}});
    }

    void Open(TTable& t, const std::string& name) {
        t.SetDatabaseName(dir.Path());
        t.SetTableName(name);
        t.Open();
    }

    static std::vector<std::string> FirstColumn(TDataSet& t) {
        std::vector<std::string> out;
        for (t.First(); !t.Eof(); t.Next())
            out.push_back(t.Fields(0)->AsString());
        return out;
    }

    // Columns of the file as it is on disk.
    std::vector<FieldDef> FileFields(const std::string& name) {
        TTable t;
        Open(t, name);
        return t.FieldDefs();
    }
    std::vector<std::string> FileColumns(const std::string& name) {
        std::vector<std::string> out;
        for (const FieldDef& f : FileFields(name))
            out.push_back(f.name);
        return out;
    }

    // Another program adds a column behind the open data sets' backs.
    void AddBehind(const std::string& file, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.File(file).c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

const std::vector<std::string> kAbc = {"A-1", "A-2", "A-3"};

} // namespace

TEST_F(SchemaUpgrade, EachFixedPointAddsItsColumnsOnceAndKeepsRows) {
    struct Case {
        const TableDef& def;
        std::vector<std::string> missing;
        std::function<void(TTable& a, TTable& b, TTable& c)> upgrade;
        std::vector<std::string> added;    // in the file afterwards
        std::vector<std::string> notAdded; // still missing afterwards
    };
    const Case cases[] = {
        {ContractTableDef(),
         {"M20"},
         [&](TTable& a, TTable&, TTable&) { UpgradeContractDirection(a, scratch); },
         {"M20"},
         {}},
        {ContractTableDef(),
         {"M20", "M0", "M2u", "M21"},
         [&](TTable& a, TTable&, TTable&) { UpgradeContractStatisticsColumns(a, scratch); },
         {"M20", "M0", "M2u"},
         {"M21"}},
        {ContractTableDef(),
         {"M20", "M0", "M2u", "M21"},
         [&](TTable& a, TTable&, TTable&) { UpgradeContractColumns(a, scratch); },
         {"M20", "M0", "M2u", "M21"},
         {}},
        {CatalogueTableDef(),
         {"Mz", "Mcs", "Msl"},
         [&](TTable& a, TTable& b, TTable&) {
             UpgradeCatalogueFeeMark({a, b}, scratch);
         },
         {"Mz"},
         {"Mcs", "Msl"}},
        {CatalogueTableDef(),
         {"Mz", "Mcs", "Msl"},
         [&](TTable& a, TTable& b, TTable&) {
             UpgradeCatalogueOpeningStock({a, b}, scratch);
         },
         {"Mcs", "Msl"},
         {"Mz"}},
        {MovementLineTableDef(),
         {"mz", "mds", "mzs"},
         [&](TTable& a, TTable& b, TTable& c) {
             UpgradeMovementFeeMark({a, b, c}, scratch);
         },
         {"mz"},
         {"mds", "mzs"}},
        {MovementLineTableDef(),
         {"mz", "mds", "mzs"},
         [&](TTable& a, TTable& b, TTable& c) {
             UpgradeMovementLossColumns({a, b, c}, scratch);
         },
         {"mds", "mzs"},
         {"mz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.def.name + " " + c.added.front());
        MakeOlder(c.def, c.missing);
        TTable a, b, d;
        for (TTable* t : {&a, &b, &d})
            Open(*t, c.def.name);
        b.SetRecNo(2);

        for (int run = 0; run < 2; ++run)
            c.upgrade(a, b, d); // the second run finds nothing to do

        EXPECT_EQ(b.RecNo(), 2); // still on its row
        for (TTable* t : {&a, &b, &d}) {
            EXPECT_TRUE(t->Active());
            EXPECT_EQ(FirstColumn(*t), kAbc);
        }
        for (const std::string& column : c.added)
            EXPECT_NE(a.FindField(column), nullptr) << column;
        std::vector<std::string> columns = FileColumns(c.def.name);
        EXPECT_EQ(columns.size(), c.def.fields.size() - c.missing.size() + c.added.size());
        for (const std::string& column : c.notAdded)
            EXPECT_EQ(std::count(columns.begin(), columns.end(), column), 0) << column;
        for (const std::string& column : c.added)
            EXPECT_EQ(std::count(columns.begin(), columns.end(), column), 1) << column;
        // The statements give each column the type and width an installation ships with.
        for (const FieldDef& got : FileFields(c.def.name)) {
            const auto want = std::find_if(c.def.fields.begin(), c.def.fields.end(),
                                           [&](const FieldDef& f) { return f.name == got.name; });
            ASSERT_NE(want, c.def.fields.end()) << got.name;
            EXPECT_EQ(got.type, want->type) << got.name;
            EXPECT_EQ(got.size, want->size) << got.name;
        }
    }
}

TEST_F(SchemaUpgrade, NewColumnsTakeValuesAfterwards) {
    MakeOlder(ContractTableDef(), {"M20", "M0", "M2u", "M21"});
    TTable contracts;
    Open(contracts, "tavo3.DB");
    UpgradeContractColumns(contracts, scratch);

    contracts.Locate("M1", {Variant(std::string("A-2"))});
    contracts.Edit();
    contracts.FieldByName("M20")->SetAsString("租入合同");
    contracts.FieldByName("M21")->SetAsString("110101199001011234");
    contracts.Post();

    TTable again;
    Open(again, "tavo3.DB");
    ASSERT_TRUE(again.Locate("M1", {Variant(std::string("A-2"))}));
    EXPECT_EQ(again.FieldByName("M20")->AsString(), "租入合同");
    EXPECT_EQ(again.FieldByName("M21")->AsString(), "110101199001011234");
    EXPECT_EQ(again.RecordCount(), 3);
}

TEST_F(SchemaUpgrade, AFailingStatementLeavesTheDataSetsOpen) {
    MakeOlder(MovementLineTableDef(), {"mz", "mds", "mzs"});
    TTable lines, view, loss;
    for (TTable* t : {&lines, &view, &loss})
        Open(*t, "tavo21.DB");
    AddBehind("tavo21.DB", "ALTER TABLE tavo21 ADD COLUMN mz FLOAT");

    view.SetRecNo(3);

    EXPECT_THROW(UpgradeMovementFeeMark({lines, view, loss}, scratch), EDatabaseError);
    EXPECT_EQ(view.RecNo(), 3);
    for (TTable* t : {&lines, &view, &loss}) {
        EXPECT_TRUE(t->Active());
        EXPECT_EQ(FirstColumn(*t), kAbc);
    }
}

TEST_F(SchemaUpgrade, WorkTablesGetTheFeeMarkAndStayClosed) {
    // The statement buffer and the return pool are older files, the statement is current, the
    // movement copy is missing.
    MakeOlder(StatementBufferTableDef(), {"Mz"});
    MakeOlder(ReturnPoolTableDef(), {"Mz"});
    CreateTable(StatementTableDef(), dir.File(StatementTableDef().name));
    TTable statement, buffer, copy, pool;
    statement.SetDatabaseName(dir.Path());
    statement.SetTableName(StatementTableDef().name);
    buffer.SetDatabaseName(dir.Path());
    buffer.SetTableName(StatementBufferTableDef().name);
    copy.SetDatabaseName(dir.Path());
    copy.SetTableName(MovementWorkTableDef().name);
    pool.SetDatabaseName(dir.Path());
    pool.SetTableName(ReturnPoolTableDef().name);

    UpgradeWorkTableFeeMarks({statement, buffer, copy, pool}, scratch);

    EXPECT_TRUE(statement.Active());
    EXPECT_FALSE(buffer.Active());
    EXPECT_FALSE(copy.Active());
    EXPECT_FALSE(pool.Active());
    for (const TableDef* def : {&StatementBufferTableDef(), &ReturnPoolTableDef()}) {
        std::vector<std::string> columns = FileColumns(def->name);
        EXPECT_EQ(std::count(columns.begin(), columns.end(), "Mz"), 1) << def->name;
        EXPECT_EQ(FileFields(def->name).back().type, TFieldType::ftInteger) << def->name;
        TTable t;
        Open(t, def->name);
        EXPECT_EQ(FirstColumn(t), kAbc) << def->name;
    }
}

// A movement file from before the contract number's index gains it at the settlement's upgrade step, its
// rows unchanged, and a contract's lines are then looked up by it rather than by reading the whole file.
TEST_F(SchemaUpgrade, AnOlderMovementFileGainsTheContractIndex) {
    TableDef older = MovementLineTableDef();
    older.indexes.clear();
    MakeOlderTable(dir.Path(), older, {},
                   {{{"M1", "A-1"}, {"M10", "C1"}}, {{"M1", "A-2"}, {"M10", "C2"}}, {{"M1", "A-3"}, {"M10", "C1"}}});
    TTable lines, view, loss;
    for (TTable* t : {&lines, &view, &loss})
        Open(*t, "tavo21.DB");
    TDatabase& db = TDatabase::ForDirectory(dir.Path());
    const std::string path = db.FindFile("tavo21.DB");
    auto indexedFields = [&] {
        std::vector<std::vector<std::string>> fields;
        for (const IndexDef& index : db.Definition(path).indexes)
            fields.push_back(index.fields);
        return fields;
    };
    ASSERT_TRUE(indexedFields().empty());

    for (int run = 0; run < 2; ++run) // the second run finds the index there
        UpgradeMovementFeeMark({lines, view, loss}, scratch);

    EXPECT_EQ(indexedFields(), std::vector<std::vector<std::string>>{{"M10"}});
    for (TTable* t : {&lines, &view, &loss})
        EXPECT_EQ(FirstColumn(*t), kAbc);
    TStatement plan(db, "EXPLAIN QUERY PLAN SELECT m1, rowid FROM " + db.QualifiedTable(path) +
                            " WHERE m10 = ? ORDER BY rowid", {path});
    plan.Bind(1, "C1");
    std::string details;
    while (plan.Step())
        details += plan.Column(3).Text() + ";";
    EXPECT_NE(details.find("USING INDEX tavo21_M10"), std::string::npos) << details;
    EXPECT_EQ(details.find("TEMP B-TREE"), std::string::npos) << details;
}
