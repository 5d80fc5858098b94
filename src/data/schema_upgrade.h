// Columns that later versions added to older table files. Each step looks its column up in an open data
// set; only when it is missing are the data sets of that table closed, the column added with "alter table"
// through the scratch query, and the closed data sets opened again, so the file keeps every row.
#pragma once

#include <string>
#include <utility>
#include <vector>

class TDataSet;
class TQuery;
class TTable;

// Data sets closed for a while (a column step, the repair tool, an archive run) and opened again on the
// row they were on, found by its identity, so that a window's current row does not jump: the logged-in
// user and the current contract stay who and what they were. A row that is gone leaves the cursor at the
// same position instead.
class ClosedDataSets {
public:
    void Close(TDataSet* dataSet); // an inactive one is not recorded
    // Opens the recorded ones in the order they were closed and forgets them. One that cannot be opened
    // does not stop the others; its error follows unless quietly (an error is already on its way).
    void Reopen(bool quietly = false);
    // Opens only those the test picks, in the order they were closed, and forgets all of them.
    template <class Pick> void ReopenIf(Pick pick, bool quietly = false) {
        std::erase_if(closed_, [&](const Closed& c) { return !pick(c.dataSet); });
        Reopen(quietly);
    }

private:
    struct Closed {
        TDataSet* dataSet;
        long long bookmark; // the row's identity, 0 when there was none
        int recNo;
    };
    std::vector<Closed> closed_;
};

// Whether a column of the table file (named as the system names it, e.g. "tavo3.DB") is one that a step
// below adds, so that an older file may lack it.
bool IsUpgradeColumn(const std::string& fileName, const std::string& column);

// One step. `closed` are the data sets of the table, in the order they are opened again (the probe among
// them). They are opened again also when the statement fails, before the error goes on; with `reopen`
// false they stay closed. True when the column was added.
bool AddMissingColumn(TDataSet& probe, const std::string& column, const std::string& statement,
                      TQuery& scratch, const std::vector<TDataSet*>& closed, bool reopen = true);

// The data sets over tavo.DB: the catalogue (tested) and the settlement window's catalogue.
struct CatalogueDataSets {
    TDataSet& catalogue;           // TForm3::Table1
    TDataSet& settlementCatalogue; // the shared catalogue (Table1)
};

// The data sets over tavo21.DB.
struct MovementDataSets {
    TDataSet& lines;     // the shared rent-out lines (Table2), tested for mz
    TDataSet& linesView; // the shared return lines (Table5)
    TDataSet& lossLines; // TForm13::Table2, tested for mds and mzs
};

// tavo: Mz.
void UpgradeCatalogueFeeMark(const CatalogueDataSets& sets, TQuery& scratch);
// tavo: Mcs, Msl.
void UpgradeCatalogueOpeningStock(const CatalogueDataSets& sets, TQuery& scratch);
// tavo21: mz, then the indexes. Also the first step of every settlement run. The holiday table's contract
// column needs no widening there: text columns of our table files have no width limit.
void UpgradeMovementFeeMark(const MovementDataSets& sets, TQuery& scratch);
// tavo21: each index of the table's definition (the contract number; the document number with the line
// kind) that the file lacks (an older file, a restored backup) is made; the rows stay as they are, and
// SQLite looks a contract's or a document's lines up by them.
void UpgradeMovementIndexes(TQuery& scratch);
// tavo21: mds, mzs.
void UpgradeMovementLossColumns(const MovementDataSets& sets, TQuery& scratch);

// tavo3 on the contracts data set (TForm15::Table1): M20 (when a contract becomes current, before it is
// located); M20, M0, M2u (data upgrade); M20, M0, M2u, M21 (new contract and contract register, first).
void UpgradeContractDirection(TDataSet& contracts, TQuery& scratch);
void UpgradeContractStatisticsColumns(TDataSet& contracts, TQuery& scratch);
void UpgradeContractColumns(TDataSet& contracts, TQuery& scratch);

// The full data upgrade: every step above in its order.
void UpgradeAllColumns(const CatalogueDataSets& catalogue, const MovementDataSets& movement,
                       TDataSet& contracts, TQuery& scratch);

// End of a restore: opens the settlement bill's work tables (TForm11::Table1 to Table4; a table whose file
// is missing is skipped) and adds Mz to tavo2tr, tavo2t, tavo21t and tavo21ro. A table that gets the column
// stays closed, since the program restarts.
struct WorkTables {
    TTable& statement;       // TForm11::Table1, tavo2t.DB
    TTable& statementBuffer; // TForm11::Table2, tavo2tr.DB
    TTable& movementCopy;    // TForm11::Table3, tavo21t.DB
    TTable& returnPool;      // TForm11::Table4, tavo21ro.DB
};
void UpgradeWorkTableFeeMarks(const WorkTables& tables, TQuery& scratch);
