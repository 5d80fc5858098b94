// The state of each table file of a data directory, and its repair: the one place that decides what the
// window and the command line report.
#pragma once

#include <string>
#include <vector>

// Repaired: every row came back; PartlyRepaired: rebuilt, but rows were lost; Recreated: a work table
// made anew, empty (its rows are computed again); AwaitsStart: a commit cut short left a journal beside
// the file that the tool could not play back (the program's next start rolls it back).
enum class FileState { Good, Damaged, Repaired, PartlyRepaired, Recreated, Unrepairable, AwaitsStart };

struct FileReport {
    std::string path;
    FileState state = FileState::Good;
    long long rows = 0;             // rows of a good file; rows readable or recovered otherwise
    long long seen = 0;             // rows met on the pages of a damaged file, readable or not
    long long lost = 0;             // rows a repair could not bring back, as far as the pages show them
    bool lostAtLeast = false;       // more rows than `lost` may be gone
    int unreadablePages = 0;        // pages whose rows, if any, could not be counted
    std::vector<std::string> notes; // a wrong page size in the header, columns matched by position
    std::string kept;               // where a repair kept the damaged original (file name)
    std::string detail;             // what is wrong, or why it could not be repaired
};

// The table files of a folder, by name: known tables (whatever they have become) and SQLite files named
// *.db or *.dt.
std::vector<std::string> TableFilesIn(const std::string& folder);
bool IsTableFile(const std::string& path);

// A journal a commit cut short left beside the file is played back first, as the program's start does.
FileReport CheckTableFile(const std::string& path);
// Checks the file and rebuilds it when damaged. The rebuilt file replaces it only after passing its
// check, and never while a journal that could still be played back lies beside it; the original is kept
// beside it. A damaged work table is made anew, empty.
FileReport RepairTableFile(const std::string& path);

std::string StateText(FileState state); // 完好 / 损坏 / 已修复 / 部分修复 / 已重建 / 无法修复 / 待程序启动
std::string ReportText(const FileReport& r); // the plain message for the user
bool Complete(const FileReport& r);          // good, wholly repaired, or a work table made anew
// 0: every file good, wholly repaired or made anew; 1: repaired, but rows were lost (or pages could not
// be read); 2: a file is still damaged, could not be repaired or waits for the program's start.
int ExitStatus(const std::vector<FileReport>& reports);
