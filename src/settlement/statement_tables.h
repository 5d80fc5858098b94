// Reading a contract's movement lines and writing the engine's rows into the work tables. Rows go in
// through one prepared insert per table, in display order; the bill's query then reads them back.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/variant.h"
#include "settlement/statement_engine.h"

class TDatabase;
class TStatement;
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

// The lines of many contracts in one reading of tavo21.DB, held flat for a pass over all of them: numbers
// as numbers, the item texts (code, name, size, unit) and the kinds kept once each and named by index, each
// contract's lines chained in stored order. About 90 bytes a line, in one block that grows without copying.
class ContractLineStore {
public:
    ContractLineStore(TDatabase& db, const std::set<std::string>& contractNumbers);
    ~ContractLineStore();
    ContractLineStore(const ContractLineStore&) = delete;
    ContractLineStore& operator=(const ContractLineStore&) = delete;

    // The contract's lines as ReadContractLines gives them, remark and fee mark left blank, written over
    // lines (whose texts keep their room from one contract to the next).
    void LinesOf(const std::string& contractNumber, std::vector<MovementLine>& lines) const;

private:
    struct Line;
    struct Chain {
        unsigned first = 0, last = 0, count = 0;
    };
    std::vector<Line> lines_;
    std::unordered_map<std::string, Chain> chains_;
    std::vector<std::array<std::string, 4>> items_;
    std::vector<std::string> kinds_;
};

// The holiday periods of many contracts in one reading of the table, by contract number (numbers without
// periods are absent).
using ContractPeriods = std::unordered_map<std::string, std::vector<HolidayPeriod>>;
ContractPeriods ReadHolidayPeriodsOfContracts(TDatabase& db, const std::set<std::string>& contractNumbers);

// A stored value as the line readers read it: a number (a text that reads as one too), an ISO date,
// a text (a number as its digits); blank when it is none.
std::optional<double> StoredLineNumber(VariantRef value);
std::optional<TDateTime> StoredLineDate(VariantRef value);
std::string StoredLineText(VariantRef value);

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
// tavo21.DB: the end date into every source line, the rent into the priced ones; its statements made
// once for every contract of a pass.
class StatisticsLineRents {
public:
    explicit StatisticsLineRents(TDatabase& db);
    ~StatisticsLineRents();
    StatisticsLineRents(const StatisticsLineRents&) = delete;
    StatisticsLineRents& operator=(const StatisticsLineRents&) = delete;

    void Write(const std::vector<const MovementLine*>& source, const std::vector<StatementRow>& priced,
               TDateTime end);

private:
    TDatabase& db_;
    std::string path_;
    std::unique_ptr<TStatement> both_, dateOnly_;
};
