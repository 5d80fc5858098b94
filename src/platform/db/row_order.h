// The order of the rows of a key-less table file. Row ids never change while a row exists, so every
// data set over the file keeps finding its rows; the order is a hidden REAL column, added to a file the
// first time a row is inserted between two others. A row without an order value stands at its row id,
// so appends (by data sets or by SQL) go to the end without touching the column.
#pragma once

#include <string>
#include <vector>

#include "platform/db/variant.h"

class TDatabase;

extern const char* const kOrderColumn;

// "coalesce(order column, rowid)" when the file has the column, else "rowid".
std::string OrderKey(TDatabase& db, const std::string& path);

// Inserts one row (columns quoted) into the file's table and returns its row id. before: the row id of
// the row the new one goes before in stored order, 0 for the end.
long long InsertRow(TDatabase& db, const std::string& path, const std::vector<std::string>& columns,
                    const std::vector<Variant>& values, long long before);
