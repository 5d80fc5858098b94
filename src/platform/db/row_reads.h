// Reading some columns of a table file's rows by their row ids, as the data sets that keep only the row ids
// of their rows read the values when they are needed.
#pragma once

#include <optional>
#include <string>
#include <vector>

class TColumnValues;
class TDatabase;
struct TRecord;
struct sqlite3;
struct sqlite3_stmt;

// Reads the named columns (an empty name reads null) of each record's row into the record's values.
void ReadRecordsById(TDatabase& db, const std::string& path, const std::vector<std::string>& names,
                     const std::vector<TRecord*>& records);
// Reads the named columns of the rows with these ids: values[k] gets column k of ids[i] at i.
void ReadColumnsById(TDatabase& db, const std::string& path, const std::vector<std::string>& names,
                     const std::vector<long long>& ids, std::vector<TColumnValues>& values);
// Every row id of the file's table in row id order.
std::vector<long long> ReadEveryRowId(TDatabase& db, const std::string& path);
// The row ids of the file's table after a row id (from the first when none), in row id order: at most limit
// of them, or all with 0.
std::vector<long long> ReadRowIdsAfter(TDatabase& db, const std::string& path, std::optional<long long> after,
                                       size_t limit);
// The statement whose one step adds the row ids of the table's rows, in row id order, to the list bound
// by BindRowIdList; with a range, of the rows from ?2 to ?3 (both included) alone.
std::string RowIdGathering(const std::string& table, bool range);
// Binds the list a gathering statement adds to; nullptr binds none.
void BindRowIdList(sqlite3_stmt* statement, std::vector<long long>* ids);
// Lets a connection gather row ids (RowIdGathering); done as each connection that reads ids opens.
void AddRowIdGathering(sqlite3* db);
