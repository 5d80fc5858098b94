// Replacing a set of files of a folder by files made aside, so that a crash at any point is undone at the
// next start. Before anything moves, a mark (written whole and synced) lists each file and whether it
// existed; each current file (and a "-journal" beside it) goes into a keep folder before the new one takes
// its place. Only when every file is in place is the mark removed. A mark found later means the switch
// did not finish: the kept files go back and the files it brought are removed.
#pragma once

#include <string>
#include <vector>

struct SwitchedFile {
    std::string name;   // the file's name in the folder, as it is spelled on disk when it exists
    std::string source; // the new file, in a staging folder of the same folder
};

// A new private staging folder "_staging.XXXXXX" in `folder` (with a trailing "/"); "" when none can be made.
std::string MakeStagingFolder(const std::string& folder);

// The reasons a switch fails, as the user reads them after what failed.
inline constexpr const char* kFolderNotWritable = "程序文件夹不能写入，原有数据没有改动。";
// The reason by the system's error number of the failed step (a full disk names itself).
std::string FolderFailure(int error);
inline constexpr const char* kNotPutBack = "原有数据未能放回，请确认程序文件夹可以写入后重新启动程序！";

// Switches the files; `what` names the operation in the mark. The staging folder is removed afterwards.
// Throws Exception with one of the reasons above when a step fails, after putting everything back (or
// keeping the mark for the next start when that fails too).
void SwitchFiles(const std::string& folder, const std::vector<SwitchedFile>& files, const std::string& what,
                 const std::string& stagingFolder);

struct UndoneSwitch {
    std::string what;    // the operation the mark names; "" when there was no unfinished switch
    bool putBack = true; // false: a file could not be put back; the mark and the kept files stay
};
// At start, before any table opens: undoes an unfinished switch; staging folders without a mark are
// removed.
UndoneSwitch RecoverUnfinishedSwitch(const std::string& folder);

// Flushes a file or folder to disk; false on failure.
bool SyncPath(const std::string& path);
