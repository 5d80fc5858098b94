// The shipped table definitions: every table with its current columns, found by any letter case.
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/table_defs.h"

namespace {

// Collects the column names in definition order, so comparing them with an expected list checks
// the order as well as which columns exist.
std::vector<std::string> columnNames(const TableDef& def) {
    std::vector<std::string> names;
    for (const FieldDef& f : def.fields)
        names.push_back(f.name);
    return names;
}

// Finds a column by exact, case-sensitive name and returns the first match; a missing column
// throws with the column and table named, so the test fails with a message instead of reading past
// the list.
const FieldDef& field(const TableDef& def, const std::string& name) {
    for (const FieldDef& f : def.fields)
        if (f.name == name) return f;
    throw std::runtime_error("no column " + name + " in " + def.name);
}

// One expected table: its file name exactly as the definition spells it, and its columns in order.
struct Expected {
    const char* file;
    std::vector<std::string> columns;
};

// One entry per shipped table; its length is compared with AllTableDefs(), so a new table must be
// listed here too. Column names are compared with their case, so "mz" in tavo21.DB and "Mz" in
// tavo.DB are different spellings that must stay as they are.
const Expected kTables[] = {
    {"tavo3.DB", {"M1",  "M2",  "M3",  "M4",  "M5",  "M6",  "M7",  "M8",  "M9", "M10", "M11", "M12",
                  "M13", "M14", "M15", "M16", "M17", "M18", "M19", "M20", "M0", "M2u", "M21"}},
    {"tavo.DB",
     {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M10", "M11", "M12", "M13", "Mz", "Mcs", "Msl"}},
    {"pric.db", {"M1", "M2"}},
    {"tavote.db", {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M10", "M11", "M12", "M13"}},
    {"tavo21.DB", {"M1",  "M2",  "M3",  "M4",  "M5",  "M6",  "M7",  "M8",  "M9", "M10", "M11",
                   "M13", "M14", "M16", "M17", "M18", "M19", "M20", "M21", "mz", "mds", "mzs"}},
    {"tavo21t.DB",
     {"M1", "M2", "M3", "M4", "M5", "M6", "M8", "M9", "M11", "M13", "M16", "M17", "M18", "M19", "Mz"}},
    {"tavo2.DB", {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M10", "M11", "M12", "M13", "M14"}},
    {"tavo2t.DB",
     {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M11", "M13", "M14", "M15", "M16", "M17", "M18",
      "M19", "Mz"}},
    {"tavo2tr.DB",
     {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M10", "M11", "M13", "M14", "M16", "M17", "M18",
      "M19", "Mz"}},
    {"tavo21ro.DB",
     {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M11", "M13", "M14", "M16", "M17", "M18", "M19",
      "Mz"}},
    {"tavojr.DB", {"M1", "M2", "M3", "M4", "M5", "M6"}},
    {"tavojrt.DB", {"M2", "M3", "M4", "M5", "M6", "M7", "M8", "M11", "M14", "M16"}},
    {"tqx.db", {"Name", "pass", "phone", "Qx", "email"}},
    {"taget.db", {"M1", "M3", "M4", "M5", "M6", "M7"}},
    {"tavo5.DB", {"M1", "M2", "M3"}},
    {"tavo4.DB", {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M10", "M11"}},
    {"bkw.db", {"M1", "M2", "M3", "M4", "jzjs", "jzsl", "mpje"}},
    {"bkwt.db", {"M1", "M2", "M3", "M4", "jzjs", "jzsl", "M16", "M17", "M11", "M5", "wtgs", "wtsl"}},
    {"tavot.db", {"m1", "m12", "m16", "m15", "m13", "m14", "m11", "m2", "m3", "m4", "m5", "m6", "m7"}},
    {"tavogj.DB", {"Bh", "Rq", "Mc", "Gg", "Js", "Sl", "Dw", "Dj", "Jr", "Bz"}},
    {"tavopd.DB", {"Bh", "Rq", "Mc", "Gg", "Js", "Sl", "Dw", "Lx", "Bz"}},
    {"kc.DB",
     {"bh", "mc", "gg", "dw", "cs", "jzr", "pk", "py", "xs", "gj", "zy", "ds", "zs", "kcjs", "kcsl"}},
};

} // namespace

TEST(TableDefs, EveryTableHasItsCurrentColumnsInOrder) {
    // The counts match and each entry below finds a definition with its own distinct name, so no
    // definition is left unlisted.
    ASSERT_EQ(AllTableDefs().size(), std::size(kTables));
    for (const Expected& e : kTables) {
        const TableDef* def = FindTableDef(e.file);
        ASSERT_NE(def, nullptr) << e.file;
        // The returned definition keeps the listed spelling, including the case of the extension
        // ("DB" or "db").
        EXPECT_EQ(def->name, e.file);
        EXPECT_EQ(columnNames(*def), e.columns) << e.file;
        // An empty primary key is required for every table.
        EXPECT_TRUE(def->primaryKey.empty()) << e.file << " keeps rows in insertion order";
    }
}

TEST(TableDefs, LookupIgnoresLetterCaseAndTakesTheTableName) {
    // "TAVO21.db" differs from "tavo21.DB" only in letter case, and "tavo21" has no extension;
    // both must return the same object the accessor returns, which the pointer comparison checks.
    EXPECT_EQ(FindTableDef("TAVO21.db"), &MovementLineTableDef());
    EXPECT_EQ(FindTableDef("tavo21"), &MovementLineTableDef());
    EXPECT_EQ(FindTableDef("PRIC.DB"), &PriceListTableDef());
    EXPECT_EQ(FindTableDef("tavo21t"), &MovementWorkTableDef());
    EXPECT_EQ(FindTableDef("TAVO4"), &SalesLineTableDef());
    EXPECT_EQ(FindTableDef("TAVOGJ"), &PurchaseLineTableDef());
    EXPECT_EQ(FindTableDef("tavopd.db"), &StockTakeTableDef());
    // "tavo44.DB" must not match "tavo4.DB" by its prefix, and an empty name matches nothing.
    EXPECT_EQ(FindTableDef("tavo44.DB"), nullptr);
    EXPECT_EQ(FindTableDef(""), nullptr);
}

TEST(TableDefs, ColumnsWithAFixedTypeOrWidth) {
    const TableDef& contracts = ContractTableDef();
    // Fixed widths of contract columns: M0 holds 2 characters and M21 holds 18.
    EXPECT_EQ(field(contracts, "M0").size, 2);
    EXPECT_EQ(field(contracts, "M20").size, 8);
    EXPECT_EQ(field(contracts, "M21").size, 18);
    EXPECT_EQ(field(contracts, "M6").type, TFieldType::ftDate);
    EXPECT_EQ(field(contracts, "M15").type, TFieldType::ftInteger);
    EXPECT_EQ(field(contracts, "M19").type, TFieldType::ftInteger);
    EXPECT_EQ(field(contracts, "M3").type, TFieldType::ftString);
    EXPECT_EQ(field(CatalogueTableDef(), "Mz").type, TFieldType::ftInteger);
    EXPECT_EQ(field(CatalogueTableDef(), "M13").type, TFieldType::ftString);
    EXPECT_EQ(field(MovementLineTableDef(), "mz").type, TFieldType::ftFloat);
    EXPECT_EQ(field(MovementWorkTableDef(), "M18").type, TFieldType::ftString);
    EXPECT_EQ(field(PriceListTableDef(), "M2").type, TFieldType::ftInteger);
    // A stored password hash (libsodium's encoded Argon2id form) must fit.
    EXPECT_GE(field(UsersTableDef(), "pass").size, 128);
}

TEST(TableDefs, CopiedColumnsAreWideEnoughForTheirSource) {
    // Contract numbers travel into the line, sheet and catalogue tables; a deleted line adds "*".
    const int number = field(ContractTableDef(), "M1").size;
    EXPECT_GE(field(MovementLineTableDef(), "M10").size, number + 1);
    EXPECT_GE(field(SettlementSheetTableDef(), "M10").size, number);
    EXPECT_GE(field(ContractCatalogueTableDef(), "M13").size, number);
    EXPECT_GE(field(MovementLineTableDef(), "M20").size, number + 1 + 5); // "-" and the sequence number
    // Each work table column must be at least as wide as the line table column of the same name,
    // so rows moved between them are not cut.
    for (const char* col : {"M1", "M2", "M3", "M4", "M19"})
        EXPECT_GE(field(MovementWorkTableDef(), col).size, field(MovementLineTableDef(), col).size) << col;
    // The widths are compared crosswise: line M1 against catalogue M2, and line M2 against
    // catalogue M1.
    EXPECT_GE(field(MovementLineTableDef(), "M1").size, field(CatalogueTableDef(), "M2").size);
    EXPECT_GE(field(MovementLineTableDef(), "M2").size, field(CatalogueTableDef(), "M1").size);
}
