// The state of each table file of a data directory, and its repair: the one place that decides what the
// window and the command line report.
#pragma once

#include <string>
#include <vector>

enum class FileState { Good, Damaged, Repaired, Unrepairable };

struct FileReport {
    std::string path;
    FileState state = FileState::Good;
    long long rows = 0; // rows of a good file; rows readable or recovered otherwise
    long long seen = 0; // rows met on the pages of a damaged file, readable or not
    int unreadablePages = 0;
    std::string kept;   // where a repair kept the damaged original (file name)
    std::string detail; // what is wrong, or why it could not be repaired
};

// The table files of a folder, by name: known tables (whatever they have become) and SQLite files named
// *.db or *.dt.
std::vector<std::string> TableFilesIn(const std::string& folder);
bool IsTableFile(const std::string& path);

FileReport CheckTableFile(const std::string& path);
// Checks the file and rebuilds it when damaged. The rebuilt file replaces it only after passing its
// check; the original is kept beside it.
FileReport RepairTableFile(const std::string& path);

std::string StateText(FileState state);      // 完好 / 损坏 / 已修复 / 无法修复
std::string ReportText(const FileReport& r); // the plain message for the user
bool Complete(const FileReport& r);          // good, or repaired with every row seen and no page lost
// 0: every file good or wholly repaired; 1: repaired, but rows or pages were lost; 2: a file is still
// damaged or could not be repaired.
int ExitStatus(const std::vector<FileReport>& reports);
