// Reading some columns of a table file's rows by their row ids, as the data sets that keep only the row ids
// of their rows read the values when they are needed.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TDatabase;
class TStatement;

// Reads the columns in select (", a, b", after the row id) of the file's rows with these ids; row(i,
// statement) for each found ids[i], the statement's column 0 being the row id. Rows close together in
// the file are read as one range, scattered ones by their ids.
void ReadRowsById(TDatabase& db, const std::string& path, const std::vector<long long>& ids,
                  const std::string& select, const std::function<void(size_t, const TStatement&)>& row);
