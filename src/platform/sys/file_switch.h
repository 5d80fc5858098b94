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

// Switches the files; `what` names the operation in the mark. The staging folder is removed afterwards.
// Throws Exception after putting everything back when a step fails.
void SwitchFiles(const std::string& folder, const std::vector<SwitchedFile>& files, const std::string& what,
                 const std::string& stagingFolder);

// At start, before any table opens: undoes an unfinished switch and returns what it was ("" when there
// was none); staging folders without a mark are removed.
std::string RecoverUnfinishedSwitch(const std::string& folder);

// Flushes a file or folder to disk; false on failure.
bool SyncPath(const std::string& path);
