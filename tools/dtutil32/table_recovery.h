// Salvaging the rows of a damaged table file from its pages and building a fresh file from them.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "page_reader.h"
#include "platform/db/table_def.h"

// Opens a table file read-only, with the collations the program's table files use.
sqlite3* OpenForCheck(const std::string& path, std::string& error);

enum class CheckResult { Good, Damaged, Unchecked };
// Runs the integrity check; problems (or why it could not run) go to details.
CheckResult CheckIntegrity(sqlite3* db, std::vector<std::string>& details);

struct SalvagedTable {
    std::string name;
    std::vector<PageRow> rows; // in row-id order, each row id once
    bool treeIntact = false;   // every page of its b-tree could be read
};

struct Salvage {
    std::vector<SchemaRow> schema;        // the file's own objects; empty when it could not be read
    const TableDef* definition = nullptr; // the system's definition, used when the schema is lost
    std::vector<SalvagedTable> tables;
    long long seen = 0; // rows met on the pages, readable or not
    int unreadablePages = 0;
    long long userVersion = 0;
    std::string problem; // why nothing can be rebuilt

    long long rowsFound() const;
    bool anythingFound() const; // a row, or an intact (possibly empty) table
};

Salvage SalvageRows(const std::string& path);
// Writes the salvaged tables into the new file `target` and checks it. `recovered` counts the rows
// written. False with error when the new file cannot be made or fails its check.
bool Rebuild(const Salvage& salvage, const std::string& target, long long& recovered, std::string& error);
