// The column steps of the schema upgrade and the places that run them.
#include "data/schema_upgrade.h"

#include <strings.h>

#include <algorithm>
#include <exception>

#include "data/table_defs.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"

// A data set already recorded is not recorded again, so Reopen opens each one once and keeps the
// first position taken.
void ClosedDataSets::Close(TDataSet* dataSet) {
    if (!dataSet->Active()) return;
    for (const Closed& entry : closed_)
        if (entry.dataSet == dataSet) return;
    // Bookmark and record number are read before Close, since a closed data set has no current row
    // to read them from.
    closed_.push_back({dataSet, dataSet->GetBookmark(), dataSet->RecNo()});
    dataSet->Close();
}

void ClosedDataSets::Reopen(bool quietly) {
    // The list is moved out and the member cleared, because a moved-from vector is valid but
    // unspecified; any Close made during reopening then starts a fresh record.
    std::vector<Closed> pending = std::move(closed_);
    closed_.clear();
    // Only the first error is kept and later ones are dropped; every recorded data set still gets
    // its turn to open.
    std::exception_ptr error;
    for (const auto& [dataSet, bookmark, recNo] : pending) {
        try {
            dataSet->Open();
            // A still-valid bookmark wins, and GotoBookmark is skipped when opening already put
            // the cursor on that row; otherwise a record number above 1 restores the old position,
            // and 1 or less leaves the cursor as opened.
            if (dataSet->BookmarkValid(bookmark)) {
                if (dataSet->GetBookmark() != bookmark) dataSet->GotoBookmark(bookmark);
            } else if (recNo > 1) {
                dataSet->SetRecNo(recNo);
            }
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    }
    // Quietly is used from AddMissingColumn's catch, so the failed statement's error is what
    // propagates there, not a reopen error.
    if (error && !quietly) std::rethrow_exception(error);
}

bool AddMissingColumn(TDataSet& probe, const std::string& column, const std::string& statement,
                      TQuery& scratch, const std::vector<TDataSet*>& closed, bool reopen) {
    // The test reads the field list, which only an open data set has.
    if (!probe.Active()) probe.Open();
    // When the column is already there nothing is closed and the result is false.
    if (probe.FindField(column)) return false;

    // The record lives only for this call, so with reopen false the closed data sets stay closed
    // and the record is dropped.
    ClosedDataSets step;
    for (TDataSet* dataSet : closed)
        step.Close(dataSet);
    try {
        // Closing before SetSQL keeps no open result of an earlier statement on the scratch query.
        scratch.Close();
        scratch.SetSQL(statement);
        scratch.ExecSQL();
    } catch (...) {
        if (reopen) step.Reopen(true);
        throw;
    }
    if (reopen) step.Reopen();
    return true;
}

namespace {

// The catalogue is both probe and first closed, so it is opened again before the settlement
// window's catalogue.
void CatalogueStep(const CatalogueDataSets& sets, const char* column, const char* statement,
                   TQuery& scratch) {
    AddMissingColumn(sets.catalogue, column, statement, scratch,
                     {&sets.catalogue, &sets.settlementCatalogue});
}

// The caller picks the probe: the shared rent-out lines for mz, the loss lines for mds and mzs.
void MovementStep(const MovementDataSets& sets, TDataSet& probe, const char* column, const char* statement,
                  TQuery& scratch) {
    AddMissingColumn(probe, column, statement, scratch, {&sets.lossLines, &sets.lines, &sets.linesView});
}

void ContractStep(TDataSet& contracts, const char* column, const char* statement, TQuery& scratch) {
    AddMissingColumn(contracts, column, statement, scratch, {&contracts});
}

} // namespace

// Both names compare case-insensitively, so "TAVO3.db" with "m20" matches the "tavo3.DB" and "M20"
// pair.
bool IsUpgradeColumn(const std::string& fileName, const std::string& column) {
    static const std::pair<const char*, const char*> added[] = {
        {"tavo.DB", "Mz"},    {"tavo.DB", "Mcs"},    {"tavo.DB", "Msl"},   {"tavo21.DB", "mz"},
        {"tavo21.DB", "mds"}, {"tavo21.DB", "mzs"},  {"tavo3.DB", "M20"},  {"tavo3.DB", "M0"},
        {"tavo3.DB", "M2u"},  {"tavo3.DB", "M21"},   {"tavo2tr.DB", "Mz"}, {"tavo2t.DB", "Mz"},
        {"tavo21t.DB", "Mz"}, {"tavo21ro.DB", "Mz"},
    };
    for (const auto& [file, name] : added)
        if (strcasecmp(file, fileName.c_str()) == 0 && strcasecmp(name, column.c_str()) == 0) return true;
    return false;
}

void UpgradeCatalogueFeeMark(const CatalogueDataSets& sets, TQuery& scratch) {
    CatalogueStep(sets, "mz", "alter table tavo add Mz integer", scratch);
}

void UpgradeCatalogueOpeningStock(const CatalogueDataSets& sets, TQuery& scratch) {
    CatalogueStep(sets, "Mcs", "alter table tavo add Mcs float", scratch);
    CatalogueStep(sets, "Msl", "alter table tavo add Msl float", scratch);
}

void UpgradeMovementFeeMark(const MovementDataSets& sets, TQuery& scratch) {
    MovementStep(sets, sets.lines, "mz", "alter table tavo21 add mz float", scratch);
    UpgradeMovementIndexes(scratch);
}

// Returns without effect when tavo21.DB is not found. An index counts as present when any index on
// the file has the same field list in the same order, whatever its name: an index on (M20, M18)
// stops a second one, one on (M18, M20) does not.
void UpgradeMovementIndexes(TQuery& scratch) {
    TDatabase& db = scratch.Database();
    const std::string path = db.FindFile("tavo21.DB");
    if (path.empty()) return;
    const std::vector<IndexDef> present = db.Definition(path).indexes;
    bool made = false;
    for (const IndexDef& index : MovementLineTableDef().indexes) {
        if (std::any_of(present.begin(), present.end(),
                        [&](const IndexDef& there) { return there.fields == index.fields; }))
            continue;
        db.Execute(CreateIndexSql(index, TDatabase::TableNameOf(path), db.Attach(path)), {}, {path});
        made = true;
    }
    // Touch runs only when an index was made.
    if (made) db.Touch(path); // open data sets read the file again
}

void UpgradeMovementLossColumns(const MovementDataSets& sets, TQuery& scratch) {
    MovementStep(sets, sets.lossLines, "mds", "alter table tavo21 add mds float", scratch);
    MovementStep(sets, sets.lossLines, "mzs", "alter table tavo21 add mzs float", scratch);
}

void UpgradeContractDirection(TDataSet& contracts, TQuery& scratch) {
    ContractStep(contracts, "m20", "alter table tavo3 add M20 varchar (8)", scratch);
}

void UpgradeContractStatisticsColumns(TDataSet& contracts, TQuery& scratch) {
    UpgradeContractDirection(contracts, scratch);
    ContractStep(contracts, "m0", "alter table tavo3 add M0 varchar (2)", scratch);
    ContractStep(contracts, "m2u", "alter table tavo3 add M2u float", scratch);
}

void UpgradeContractColumns(TDataSet& contracts, TQuery& scratch) {
    UpgradeContractStatisticsColumns(contracts, scratch);
    ContractStep(contracts, "m21", "alter table tavo3 add M21 varchar (18)", scratch);
}

// Order: tavo Mz, tavo21 mz and its indexes, tavo Mcs and Msl, tavo21 mds and mzs, then tavo3 M20,
// M0 and M2u; M21 is not among them.
void UpgradeAllColumns(const CatalogueDataSets& catalogue, const MovementDataSets& movement,
                       TDataSet& contracts, TQuery& scratch) {
    UpgradeCatalogueFeeMark(catalogue, scratch);
    UpgradeMovementFeeMark(movement, scratch);
    UpgradeCatalogueOpeningStock(catalogue, scratch);
    UpgradeMovementLossColumns(movement, scratch);
    UpgradeContractStatisticsColumns(contracts, scratch);
}

// Tables without a file path are neither opened nor stepped. Each table is its own probe and sole
// closed set, and with reopen false one that gains Mz stays closed. Steps run buffer, statement,
// copy, pool, not in field order.
void UpgradeWorkTableFeeMarks(const WorkTables& tables, TQuery& scratch) {
    std::vector<TTable*> present;
    for (TTable* table :
         {&tables.statement, &tables.statementBuffer, &tables.movementCopy, &tables.returnPool}) {
        if (table->FilePath().empty()) continue;
        if (!table->Active()) table->Open();
        present.push_back(table);
    }
    const std::pair<TTable*, const char*> steps[] = {
        {&tables.statementBuffer, "alter table tavo2tr add Mz integer"},
        {&tables.statement, "alter table tavo2t add Mz integer"},
        {&tables.movementCopy, "alter table tavo21t add Mz integer"},
        {&tables.returnPool, "alter table tavo21ro add Mz integer"},
    };
    for (const auto& [table, statement] : steps)
        if (std::find(present.begin(), present.end(), table) != present.end())
            AddMissingColumn(*table, "mz", statement, scratch, {table}, false);
}
