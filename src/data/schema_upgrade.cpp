// The column steps of the schema upgrade and the places that run them.
#include "data/schema_upgrade.h"

#include <algorithm>
#include <exception>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

void ClosedDataSets::Close(TDataSet* dataSet) {
    if (!dataSet->Active()) return;
    for (const Closed& entry : closed_)
        if (entry.dataSet == dataSet) return;
    closed_.push_back({dataSet, dataSet->GetBookmark(), dataSet->RecNo()});
    dataSet->Close();
}

void ClosedDataSets::Reopen(bool quietly) {
    std::vector<Closed> pending = std::move(closed_);
    closed_.clear();
    std::exception_ptr error;
    for (const auto& [dataSet, bookmark, recNo] : pending) {
        try {
            dataSet->Open();
            if (dataSet->BookmarkValid(bookmark)) {
                if (dataSet->GetBookmark() != bookmark) dataSet->GotoBookmark(bookmark);
            } else if (recNo > 1) {
                dataSet->SetRecNo(recNo);
            }
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    }
    if (error && !quietly) std::rethrow_exception(error);
}

bool AddMissingColumn(TDataSet& probe, const std::string& column, const std::string& statement,
                      TQuery& scratch, const std::vector<TDataSet*>& closed, bool reopen) {
    // The test reads the field list, which only an open data set has.
    if (!probe.Active()) probe.Open();
    if (probe.FindField(column)) return false;

    ClosedDataSets step;
    for (TDataSet* dataSet : closed)
        step.Close(dataSet);
    try {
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

void CatalogueStep(const CatalogueDataSets& sets, const char* column, const char* statement,
                   TQuery& scratch) {
    AddMissingColumn(sets.catalogue, column, statement, scratch,
                     {&sets.catalogue, &sets.settlementCatalogue});
}

void MovementStep(const MovementDataSets& sets, TDataSet& probe, const char* column, const char* statement,
                  TQuery& scratch) {
    AddMissingColumn(probe, column, statement, scratch, {&sets.lossLines, &sets.lines, &sets.linesView});
}

void ContractStep(TDataSet& contracts, const char* column, const char* statement, TQuery& scratch) {
    AddMissingColumn(contracts, column, statement, scratch, {&contracts});
}

} // namespace

void UpgradeCatalogueFeeMark(const CatalogueDataSets& sets, TQuery& scratch) {
    CatalogueStep(sets, "mz", "alter table tavo add Mz integer", scratch);
}

void UpgradeCatalogueOpeningStock(const CatalogueDataSets& sets, TQuery& scratch) {
    CatalogueStep(sets, "Mcs", "alter table tavo add Mcs float", scratch);
    CatalogueStep(sets, "Msl", "alter table tavo add Msl float", scratch);
}

void UpgradeMovementFeeMark(const MovementDataSets& sets, TQuery& scratch) {
    MovementStep(sets, sets.lines, "mz", "alter table tavo21 add mz float", scratch);
    UpgradeMovementContractIndex(scratch);
}

void UpgradeMovementContractIndex(TQuery& scratch) {
    TDatabase& db = scratch.Database();
    const std::string path = db.FindFile("tavo21.DB");
    if (path.empty()) return;
    for (const IndexDef& index : db.Definition(path).indexes)
        if (index.fields == std::vector<std::string>{"M10"}) return;
    db.Execute("CREATE INDEX " + db.Attach(path) + ".tavo21_M10 ON tavo21 (M10)", {}, {path});
    db.Touch(path); // open data sets read the file again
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

void UpgradeAllColumns(const CatalogueDataSets& catalogue, const MovementDataSets& movement,
                       TDataSet& contracts, TQuery& scratch) {
    UpgradeCatalogueFeeMark(catalogue, scratch);
    UpgradeMovementFeeMark(movement, scratch);
    UpgradeCatalogueOpeningStock(catalogue, scratch);
    UpgradeMovementLossColumns(movement, scratch);
    UpgradeContractStatisticsColumns(contracts, scratch);
}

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
