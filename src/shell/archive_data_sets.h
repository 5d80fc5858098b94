// The data sets closed while the table files are packed, replaced or reset: a list kept as data, one line a
// data set, in closing order. A window not created is skipped.
#pragma once

#include <vector>

class TDataSet;

// Which of them are opened again: after a menu-mode backup and when the file to restore is missing
// (Reopened), only in the second case (ReopenedWhenNoFile), or never: queries wait for their windows'
// openers (LeftClosed).
enum class ArchiveReopen { Reopened, ReopenedWhenNoFile, LeftClosed };

struct ArchiveDataSet {
    TDataSet* dataSet;
    ArchiveReopen reopen;
};

// With the settlement bill's statement buffer for a backup.
std::vector<ArchiveDataSet> ArchiveDataSets(bool backup);
