// Reading movement lines from a data set and writing the engine's rows into the work tables through the
// bill window's data sets (emptying through its tables, appending through its live Query1).
#pragma once

#include <vector>

#include "settlement/statement_engine.h"

class TDataSet;

// The current row of a data set over tavo21.DB, tavo21t.DB or a working set.
MovementLine ReadMovementLine(const TDataSet& lines);

// Select texts of the bill's Query1 after a run.
inline constexpr const char* kCumulativeStatementSql =
    "select m1,m18,m8,m14,m2,m3,m16,m17,m5,m4,m6,m7,m9,m13,m11,m19,mz from tavo2t";
inline constexpr const char* kWorkingSetSql =
    "select m1,m2,m3,m4,m5,m6,m8,m9,m11,m16,m13,m17,m18,m19,mz from tavo2tr";

// Each empties its table first; the caller groups the writes into one commit.
void WriteMovementCopy(const std::vector<MovementLine>& lines); // tavo21t.DB
void WriteWorkingSet(const std::vector<MovementLine>& rows);    // tavo2tr.DB
void WriteStatement(const std::vector<StatementRow>& rows, const char* selectSql); // tavo2t.DB
