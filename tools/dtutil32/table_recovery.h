// Checking one table file and copying the readable rows of a damaged one into a fresh file.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

// Opens a table file read-only, with the collations the program's table files use.
sqlite3* OpenForCheck(const std::string& path, std::string& error);

enum class CheckResult { Good, Damaged, Unchecked };
// Runs the integrity check; problems (or why it could not run) go to details.
CheckResult CheckIntegrity(sqlite3* db, std::vector<std::string>& details);

struct RecoveredTable {
    std::string name;
    long long rows = 0;
    bool rowsLost = false; // a part of the table could not be read
};

// Copies schema and readable rows of src into the new file target (which must not exist).
// Keeps src in one read transaction, so no writer changes it meanwhile. False with error on failure.
bool RecoverInto(sqlite3* src, const std::string& target, std::vector<RecoveredTable>& tables,
                 std::string& error);
