// Whether a file offered to replace a table file (a restore's) is a whole table file of this system.
#pragma once

#include <string>

#include "platform/db/database.h"
#include "platform/db/table_def.h"

// Whether a table's columns (as the file declares them) are the definition's, each with its kind of value;
// a column later versions add may be missing, and the hidden order column may be there.
bool HoldsColumnsOf(const TableDef& def, const DeclaredColumns& columns);
// Text, number or date: the kind of value a column keeps, whatever width or integer size it declares.
int ValueKind(TFieldType type);
// Makes the file target anew from the definition (its columns and indexes, nothing else) and copies into
// it the rows of the whole table file offered, each with its row id and order. False, leaving target
// unfinished, when the file is not whole or a row does not go in (a table without row ids, a row the
// definition's key refuses, a value its column cannot hold). Throws Exception with the system's reason
// when the target cannot be written (a full disk).
bool RebuildTableFile(const std::string& offered, const TableDef& def, const std::string& target);
// An SQLite file that passes the integrity check (the quick one: pages and rows, not index contents).
bool PassesIntegrityCheck(const std::string& path, bool quick = false);

// Makes the work table file at path anew, empty, from its definition (its rows can always be computed
// again), in place of a damaged one.
void RemakeWorkTable(const std::string& path);
// Tells the data layer which files are work tables: their commits skip the disk sync, and one that a
// statement finds damaged is made anew (the statement fails saying so).
void RegisterWorkTables();
// At start, before any table opens: each work table file of the folder that is damaged is made anew.
void RecreateDamagedWorkTables(const std::string& folder);
