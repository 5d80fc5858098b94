// The column steps on older table files: rows kept, columns added once, data sets open again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "contracts/movement_lines.h"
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

// Every test gets a temporary data directory; scratch is a query object pointed at that directory
// and is passed to each upgrade step.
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

    // The name is a file name such as "tavo21.DB"; the directory must be set before Open.
    void Open(TTable& t, const std::string& name) {
        t.SetDatabaseName(dir.Path());
        t.SetTableName(name);
        t.Open();
    }

    // Moves the data set's cursor to the end, so the tests read RecNo before calling this.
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

// The first-column values MakeOlder writes, in row order.
const std::vector<std::string> kAbc = {"A-1", "A-2", "A-3"};

} // namespace

TEST_F(SchemaUpgrade, EachFixedPointAddsItsColumnsOnceAndKeepsRows) {
    // def refers to the shipped definition. upgrade receives three open data sets and passes on as
    // many as its step takes.
    struct Case {
        const TableDef& def;
        std::vector<std::string> missing;
        std::function<void(TTable& a, TTable& b, TTable& c)> upgrade;
        std::vector<std::string> added;    // in the file afterwards
        std::vector<std::string> notAdded; // still missing afterwards
    };
    // Cases that share a missing list show that each step adds only its own columns. For example,
    // the statistics step adds M20, M0 and M2u and leaves M21 missing, while the full contract
    // step adds all four.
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
        // Several data sets are open on the same file; b is moved to row 2 to check that the step
        // puts it back there.
        TTable a, b, d;
        for (TTable* t : {&a, &b, &d})
            Open(*t, c.def.name);
        b.SetRecNo(2);

        // Idempotence: a second run must not add a column again, which the count of exactly 1
        // below confirms.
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
        // Worked example for the statistics case: N defined fields, 4 missing and 3 added leaves N
        // - 1 columns on disk, the absent one being M21.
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

    // The row is edited through the upgraded data set; a second data set then reads it from the
    // file, so the values must have reached disk.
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
    // Editing changed a row in place and added none.
    EXPECT_EQ(again.RecordCount(), 3);
}

TEST_F(SchemaUpgrade, AFailingStatementLeavesTheDataSetsOpen) {
    MakeOlder(MovementLineTableDef(), {"mz", "mds", "mzs"});
    TTable lines, view, loss;
    for (TTable* t : {&lines, &view, &loss})
        Open(*t, "tavo21.DB");
    // mz already exists on disk, so the fee-mark step's own attempt to add it fails, while the
    // open data sets still lack the column.
    AddBehind("tavo21.DB", "ALTER TABLE tavo21 ADD COLUMN mz FLOAT");

    // view sits on row 3 so the test can check that the failure keeps its position.
    view.SetRecNo(3);

    // The error reaches the caller as EDatabaseError, yet afterwards every data set is open again
    // with its rows and position.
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
    // The statement file is created at the current definition, so the step has nothing to add to
    // it.
    CreateTable(StatementTableDef(), dir.File(StatementTableDef().name));
    // None of these data sets is opened here; the copy's file does not exist at all, and the step
    // must not throw because of it.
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

    // The step leaves the statement data set open while the other three stay closed.
    EXPECT_TRUE(statement.Active());
    EXPECT_FALSE(buffer.Active());
    EXPECT_FALSE(copy.Active());
    EXPECT_FALSE(pool.Active());
    for (const TableDef* def : {&StatementBufferTableDef(), &ReturnPoolTableDef()}) {
        std::vector<std::string> columns = FileColumns(def->name);
        EXPECT_EQ(std::count(columns.begin(), columns.end(), "Mz"), 1) << def->name;
        // The added Mz is the file's last column and is stored as an integer.
        EXPECT_EQ(FileFields(def->name).back().type, TFieldType::ftInteger) << def->name;
        TTable t;
        Open(t, def->name);
        EXPECT_EQ(FirstColumn(t), kAbc) << def->name;
    }
}

// What SQLite does for a statement over the file, its plan's details joined by ";".
std::string QueryPlan(TDatabase& db, const std::string& path, const std::string& sql,
                      const std::vector<Variant>& values) {
    TStatement plan(db, "EXPLAIN QUERY PLAN " + sql, {path});
    for (size_t i = 0; i < values.size(); ++i)
        plan.Bind(static_cast<int>(i + 1), values[i]);
    std::string details;
    while (plan.Step())
        details += plan.Column(3).Text() + ";";
    return details;
}

// A movement file from before the indexes (none, or the contract number's alone) gains the definition's at
// the settlement's upgrade step, its rows unchanged; a contract's lines and a document's lines are then
// looked up by them rather than by reading the whole file.
TEST_F(SchemaUpgrade, AnOlderMovementFileGainsTheIndexes) {
    // Two starting points: no indexes at all, and only the definition's first index.
    const std::vector<std::vector<IndexDef>> olderIndexes = {{}, {MovementLineTableDef().indexes.front()}};
    for (const std::vector<IndexDef>& indexes : olderIndexes) {
        SCOPED_TRACE(indexes.size());
        TableDef older = MovementLineTableDef();
        older.indexes = indexes;
        // A-1 and A-3 share contract C1 and document D1 and differ only in M18 (1 and -1); the
        // document filter below keeps A-3 alone, so M18 decides the match.
        MakeOlderTable(dir.Path(), older, {},
                       {{{"M1", "A-1"}, {"M10", "C1"}, {"M20", "D1"}, {"M18", "1"}},
                        {{"M1", "A-2"}, {"M10", "C2"}, {"M20", "D2"}, {"M18", "1"}},
                        {{"M1", "A-3"}, {"M10", "C1"}, {"M20", "D1"}, {"M18", "-1"}}});
        TTable lines, view, loss;
        for (TTable* t : {&lines, &view, &loss})
            Open(*t, "tavo21.DB");
        // FindFile gives the path under which this database knows the file; Definition and
        // QualifiedTable both take that path.
        TDatabase& db = TDatabase::ForDirectory(dir.Path());
        const std::string path = db.FindFile("tavo21.DB");
        auto indexedFields = [&] {
            std::vector<std::vector<std::string>> fields;
            for (const IndexDef& index : db.Definition(path).indexes)
                fields.push_back(index.fields);
            return fields;
        };
        // Precondition: the file starts with exactly the older set of indexes.
        ASSERT_EQ(indexedFields().size(), indexes.size());

        for (int run = 0; run < 2; ++run) // the second run finds the indexes there
            UpgradeMovementFeeMark({lines, view, loss}, scratch);

        // Exact equality also shows the second run created no duplicate indexes.
        EXPECT_EQ(indexedFields(), (std::vector<std::vector<std::string>>{{"M10"}, {"M20", "M18"}}));
        for (TTable* t : {&lines, &view, &loss})
            EXPECT_EQ(FirstColumn(*t), kAbc);
        // Using tavo21_M10 with no temporary B-tree means the index supplies the matching rows
        // already in rowid order, with no separate sort.
        const std::string contractPlan = QueryPlan(
            db, path, "SELECT m1, rowid FROM " + db.QualifiedTable(path) + " WHERE m10 = ? ORDER BY rowid",
            {Variant("C1")});
        EXPECT_NE(contractPlan.find("USING INDEX tavo21_M10"), std::string::npos) << contractPlan;
        EXPECT_EQ(contractPlan.find("TEMP B-TREE"), std::string::npos) << contractPlan;

        // The document windows' filter, as the line table's open gives it to SQLite.
        TTable document;
        document.SetDatabaseName(dir.Path());
        document.SetTableName("tavo21.DB");
        document.SetFilter(DocumentLinesFilter("D1", lkReturn));
        document.SetFiltered(true);
        // RowIdQuery gives the SQL and bind values the open would run. Its table name
        // main."tavo21" is replaced by the file's qualified name so the plan is taken against this
        // file.
        const std::optional<TRowIdQuery> read = document.RowIdQuery();
        ASSERT_TRUE(read);
        std::string sql = read->sql;
        const std::string mainTable = "main.\"tavo21\"";
        ASSERT_NE(sql.find(mainTable), std::string::npos) << sql;
        sql.replace(sql.find(mainTable), mainTable.size(), db.QualifiedTable(path));
        const std::string documentPlan = QueryPlan(db, path, sql, read->values);
        // Both equality terms are served by the two-column index, and no sort is needed
        // afterwards.
        EXPECT_NE(documentPlan.find("INDEX tavo21_M20 (M20=? AND M18=?)"), std::string::npos) << documentPlan;
        EXPECT_EQ(documentPlan.find("TEMP B-TREE"), std::string::npos) << documentPlan;
        document.Open();
        EXPECT_EQ(FirstColumn(document), std::vector<std::string>{"A-3"});

        // The data sets are closed and the database's files detached before the next starting
        // point writes tavo21.DB again.
        for (TTable* t : {&lines, &view, &loss})
            t->Close();
        db.DetachAll();
    }
}
