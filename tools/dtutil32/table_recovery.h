// Salvaging the rows of a damaged table file from its pages and building a fresh file from them.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "page_reader.h"
#include "platform/db/table_def.h"

// Whether a file's columns are the definition's, some names perhaps garbled: at least half of them are
// columns of the definition (letter case ignored). A file of another shape is no copy of the table.
bool ShapedLike(const TableDef& def, const std::vector<std::string>& names);
// A name as a report can show it, whatever bytes a damaged file gave it.
std::string ShownName(const std::string& name);
// Opens a table file read-only, with the collations the program's table files use.
sqlite3* OpenForCheck(const std::string& path, std::string& error);

enum class CheckResult { Good, Damaged, Unchecked };
// Runs the integrity check; problems (or why it could not run) go to details.
CheckResult CheckIntegrity(sqlite3* db, std::vector<std::string>& details);

struct SalvagedTable {
    std::string name;
    std::vector<PageRow> rows; // in row-id order, each row id once
    bool treeIntact = false;   // every page of its b-tree could be read
    // The column of the rebuilt table that takes each value of a record ("" drops it); a record with
    // more values than this is not a row of the table.
    std::vector<std::string> columns;
    std::vector<LostRange> lost; // parts of its tree that could not be read
};

struct Salvage {
    std::vector<SchemaRow> schema;        // the file's own objects (tables of no definition)
    const TableDef* definition = nullptr; // a known table: rebuilt with the definition's columns
    std::vector<SalvagedTable> tables;
    long long seen = 0; // rows met on the pages, readable or not
    int unreadablePages = 0;
    uint32_t pageSize = 0, statedPageSize = 0; // as the pages show it, as the header says it
    long long userVersion = 0;
    std::vector<std::string> columnNotes; // columns matched by position, or dropped
    bool columnsDropped = false;          // a column's values have no place in the rebuilt table
    std::string problem;                  // why nothing can be rebuilt

    long long rowsFound() const;
    bool anythingFound() const; // a row, or an intact (possibly empty) table
    // Rows known to be lost beside the `recovered` ones written: rows met but not written, and the row
    // ids of unreadable pages (bounded by their parent's keys) that no other page gave back. Where rows
    // were deleted earlier, the second part counts their row ids too. `atLeast` when more may be lost
    // than counted: a part of a tree whose row ids nothing bounds, more row ids than one page holds (a
    // lost page may have led to others), pages that could not be read at all.
    struct LostRows {
        long long count = 0;
        bool atLeast = false;
    };
    LostRows lostRows(long long recovered) const;
};

Salvage SalvageRows(const std::string& path);
// Writes the salvaged tables into the new file `target` and checks it. `recovered` counts the rows
// written. False with error when the new file cannot be made or fails its check.
bool Rebuild(const Salvage& salvage, const std::string& target, long long& recovered, std::string& error);
