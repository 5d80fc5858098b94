// Reading a contract's movement lines and writing the engine's rows into the work tables. Rows go in
// through one prepared insert per table, in display order; the bill's query then reads them back.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "settlement/statement_engine.h"

class TDatabase;
class TDataSet;
class TQuery;
class TTable;

// Select texts of the bill's Query1 after a run.
inline constexpr const char* kCumulativeStatementSql =
    "select m1,m18,m8,m14,m2,m3,m16,m17,m5,m4,m6,m7,m9,m13,m11,m19,mz from tavo2t";
inline constexpr const char* kStraightListingStatementSql =
    "select m1,m18,m8,m14,m15,m2,m3,m4,m16,m17,m11,m5,m6,m7,m9,m13,m19,mz from tavo2t";
inline constexpr const char* kDeductionStatementSql =
    "select m1,m18,m8,m14,m2,m3,m16,m5,m4,m6,m7,m9,m13,m11,m19 from tavo2tr";
inline constexpr const char* kWorkingSetSql =
    "select m1,m2,m3,m4,m5,m6,m8,m9,m11,m16,m13,m17,m18,m19,mz from tavo2tr";

// The lines of a contract in tavo21.DB of the database's folder, in stored order; the kind as text.
// equipmentOnly leaves the fee lines out.
std::vector<MovementLine> ReadContractLines(TDatabase& db, const std::string& contractNumber,
                                            bool equipmentOnly = false);
// Every row of an open data set from its first, by the statement's column names; a column it lacks
// stays blank.
std::vector<StatementRow> ReadStatementRows(TDataSet& rows);
// The holiday periods of a contract in tavojr.DB, in table order.
std::vector<HolidayPeriod> ReadHolidayPeriods(TDatabase& db, const std::string& contractNumber);

// The same for many contracts in one reading of the table, by contract number (numbers without lines or
// periods are absent).
using ContractLines = std::unordered_map<std::string, std::vector<MovementLine>>;
using ContractPeriods = std::unordered_map<std::string, std::vector<HolidayPeriod>>;
ContractLines ReadLinesOfContracts(TDatabase& db, const std::set<std::string>& contractNumbers);
ContractPeriods ReadHolidayPeriodsOfContracts(TDatabase& db, const std::set<std::string>& contractNumbers);

// A line of the contract that has no date, nor a dated line on its document to take one from: no pass
// reads it.
struct UndatedLine {
    std::string document, remark, name;
};
std::vector<UndatedLine> UndatedContractLines(TDatabase& db, const std::string& contractNumber);

// Each empties its table first; the caller groups the writes into one commit. The reader is closed
// first; the statements leave it open on selectSql when one is given.
// tavo21t.DB: the contract's lines of tavo21.DB, copied inside the database. Gives them as
// ReadContractLines does, read back from the copy, without their row ids in tavo21.DB.
std::vector<MovementLine> CopyContractLinesInto(TTable& copy, const std::string& contractNumber,
                                                bool equipmentOnly = false);
// The carry-over working set (tavo2tr.DB) or the return pool (tavo21ro.DB).
void WriteLineRows(TQuery& reader, TTable& table, const std::vector<MovementLine>& rows);
void WriteStatement(TQuery& reader, TTable& table, const std::vector<StatementRow>& rows,
                    const char* selectSql); // tavo2t.DB
// tavo2tr.DB; withFeeMark also writes Mz (the bill's views of the statement).
void WriteSortedStatement(TQuery& reader, TTable& table, const std::vector<StatementRow>& rows,
                          const char* selectSql, bool withFeeMark = false);
void WriteRefundLines(TTable& table, const std::vector<StatementRow>& rows); // tavojrt.DB

// The statistics pass's writes, by file and without any window's data set. tavo2t.DB: its scratch rows.
void WriteStatisticsScratch(TDatabase& db, const std::vector<StatementRow>& rows);
// tavo2tr.DB: the working set with each row's rent and end date (result.statement row by row).
void WriteStatisticsWorkingSet(TDatabase& db, const std::string& contractNumber, const PassResult& result);
// tavo21.DB: the end date into every source line, the rent into the priced ones.
void WriteStatisticsLineRents(TDatabase& db, const std::vector<const MovementLine*>& source,
                              const std::vector<StatementRow>& priced, TDateTime end);
