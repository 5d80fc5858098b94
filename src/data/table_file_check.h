// Whether a file offered to replace a table file (a restore's) is a whole table file of this system.
#pragma once

#include <string>

#include "platform/db/table_def.h"

// Text, number or date: the kind of value a column keeps, whatever width or integer size it declares.
int ValueKind(TFieldType type);
// An SQLite file that holds the table `def` describes (named by its base name, or its only table) with
// the definition's columns and kinds of value (a column later versions add may be missing) and passes
// the integrity check. Read only; nothing is written to the file.
bool IsWholeTableFile(const std::string& path, const TableDef& def);
// An SQLite file that passes the integrity check (the quick one: pages and rows, not index contents).
bool PassesIntegrityCheck(const std::string& path, bool quick = false);

// At start, before any table opens: each work table file of the folder that is damaged is made anew,
// empty, from its definition (its rows can always be computed again).
void RecreateDamagedWorkTables(const std::string& folder);
