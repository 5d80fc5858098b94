// Reading some columns of a table file's rows by their row ids, as the data sets that keep only the row ids
// of their rows read the values when they are needed.
#pragma once

#include <string>
#include <vector>

class TColumnValues;
class TDatabase;
struct TRecord;

// Reads the named columns (an empty name reads null) of each record's row into the record's values.
void ReadRecordsById(TDatabase& db, const std::string& path, const std::vector<std::string>& names,
                     const std::vector<TRecord*>& records);
// Reads the named columns of the rows with these ids: values[k] gets column k of ids[i] at i.
void ReadColumnsById(TDatabase& db, const std::string& path, const std::vector<std::string>& names,
                     const std::vector<long long>& ids, std::vector<TColumnValues>& values);
