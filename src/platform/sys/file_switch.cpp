// The switch of a set of files with its mark, and its undoing at start.
#include "platform/sys/file_switch.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sys/exception.h"
#include "platform/sys/files.h"
#include "platform/sys/unsaved_change.h"

namespace fs = std::filesystem;

namespace {

// Name of the mark in the switched folder; WriteMark first writes it under this name plus ".tmp",
// and recovery deletes such a leftover.
constexpr const char* kMark = "_switch.mark";
// The trailing "/" lets a file name be appended directly, e.g. folder + kKeep + "a.db" is the kept
// copy of "a.db".
constexpr const char* kKeep = "_switch.keep/";
// Recovery removes every subfolder whose name starts with this prefix once no mark needs it.
constexpr const char* kStagingPrefix = "_staging.";

// Adds a trailing "/" so that names can be appended: "data" becomes "data/", while "data/" and ""
// stay as they are.
std::string Slashed(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// symlink_status is used so that a dangling link still counts as present and is moved or removed
// rather than overlooked; an error reads as absent.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The hook runs before the rename; std::rename replaces an existing target.
bool Move(const std::string& from, const std::string& to) {
    FileStep();
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool Remove(const std::string& path) {
    FileStep();
    return ::unlink(path.c_str()) == 0;
}

// An absent path returns before the hook, so a missing folder costs no file step; errors of
// remove_all are ignored.
void RemoveFolder(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return;
    FileStep();
    fs::remove_all(path, ec);
}

// One file of the mark; on undo a file with existed false is removed instead of being restored.
struct MarkEntry {
    std::string name;
    bool existed = false;
};

// Written to a temporary name, synced, then renamed: the mark is whole or absent.
bool WriteMark(const std::string& folder, const std::string& what, const std::vector<MarkEntry>& entries,
               const std::string& stagingFolder) {
    // Layout: the operation, then the staging folder's last component (joined to the folder again
    // on reading), then one line per file, a flag and the name, e.g. "1books.db" or "0new.db".
    std::ostringstream text;
    text << what << '\n' << fs::path(stagingFolder).filename().string() << '\n';
    for (const MarkEntry& e : entries)
        text << (e.existed ? '1' : '0') << e.name << '\n';
    const std::string temp = folder + kMark + std::string(".tmp");
    const std::string body = text.str();
    FileStep();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A short write counts as failure; there is no retry.
    const bool written = ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size());
    FileStep();
    const bool synced = written && ::fsync(fd) == 0;
    ::close(fd);
    // The rename puts the whole mark in place at once, and the folder sync makes that rename
    // durable before any file moves.
    if (!synced || !Move(temp, folder + kMark)) {
        ::unlink(temp.c_str());
        return false;
    }
    return SyncPath(folder);
}

bool ReadMark(const std::string& folder, std::string& what, std::string& staging,
              std::vector<MarkEntry>& entries) {
    std::ifstream in(folder + kMark);
    // False when the mark is missing or lacks its two header lines; lines too short to hold a name
    // are skipped.
    if (!in || !std::getline(in, what) || !std::getline(in, staging)) return false;
    for (std::string line; std::getline(in, line);)
        if (line.size() > 1) entries.push_back({line.substr(1), line[0] == '1'});
    return true;
}

// Kept files back, files the switch brought removed; only then the mark and the folders go. False when a
// file could not be put back (a folder that cannot be written): the mark and the kept files stay, so that
// nothing kept is lost and the next start tries again.
bool Undo(const std::string& folder, const std::vector<MarkEntry>& entries, const std::string& stagingFolder) {
    // A folder that cannot be written gives false before anything moves, so the mark and kept
    // files wait for the next start.
    if (!FolderWritable(folder)) return false;
    const std::string keep = folder + kKeep;
    bool back = true;
    for (const MarkEntry& e : entries) {
        // The "-journal" beside each file is treated like the file itself.
        for (const std::string& name : {e.name, e.name + "-journal"}) {
            // A kept copy goes back over whatever stands in its place; otherwise a name that did
            // not exist before is removed, and an existing name with no kept copy was never moved
            // and stays.
            if (Exists(keep + name))
                back = Move(keep + name, folder + name) && back;
            else if (!e.existed && Exists(folder + name))
                back = Remove(folder + name) && back;
        }
    }
    FileStep();
    // The folder is synced before the mark goes, so the restored names are on disk before the
    // evidence of the switch disappears; any failure keeps the mark.
    if (!back || !SyncPath(folder) || !Remove(folder + kMark)) return false;
    FileStep();
    // Cleanup failures are harmless from here: without a mark, recovery removes the keep folder
    // and stale staging folders.
    SyncPath(folder);
    RemoveFolder(keep);
    if (!stagingFolder.empty()) RemoveFolder(stagingFolder);
    return true;
}

[[noreturn]] void UndoAndThrow(const std::string& folder, const std::vector<MarkEntry>& entries,
                               const std::string& stagingFolder, const std::string& reason) {
    // Undo's result picks the message: `reason` when everything went back, kNotPutBack when the
    // mark had to stay.
    throw Exception(Undo(folder, entries, stagingFolder) ? reason : kNotPutBack);
}

} // namespace

bool SyncPath(const std::string& path) {
    // Opening read-only works for folders as well as files, so a folder's entries can be synced.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string FolderFailure(int error) {
    // Permission and read-only errors, and 0 when no error number was set, all read as a folder
    // that cannot be written.
    if (error == 0 || error == EACCES || error == EPERM || error == EROFS) return kFolderNotWritable;
    return WriteFailureReason(error) + "，原有数据没有改动。";
}

std::string MakeStagingFolder(const std::string& folder) {
    std::string pattern = Slashed(folder) + kStagingPrefix + "XXXXXX";
    // mkdtemp replaces "XXXXXX" with a unique name and creates the folder, e.g.
    // "data/_staging.a1B2c3/".
    if (!::mkdtemp(pattern.data())) return "";
    return pattern + "/";
}

void SwitchFiles(const std::string& folderIn, const std::vector<SwitchedFile>& files, const std::string& what,
                 const std::string& stagingFolder) {
    const std::string folder = Slashed(folderIn), keep = folder + kKeep;
    std::vector<MarkEntry> entries;
    for (const SwitchedFile& f : files)
        entries.push_back({f.name, Exists(folder + f.name)});
    // Clears a leftover keep folder, since create_directory below fails on an existing one.
    RemoveFolder(keep);
    std::error_code ec;
    // The keep folder exists and the mark is on disk before any move; a crash before the mark
    // leaves only an empty keep folder, which recovery removes.
    if (!fs::create_directory(keep, ec) || !WriteMark(folder, what, entries, stagingFolder)) {
        // The error comes from create_directory, or else from the failed mark write.
        const int error = ec ? ec.value() : errno;
        RemoveFolder(keep);
        throw Exception(FolderFailure(error));
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& name = files[i].name;
        bool ok = true;
        // The current file and its journal go aside before the new file takes the name; a file
        // that did not exist has nothing to keep.
        if (entries[i].existed) {
            ok = Move(folder + name, keep + name);
            if (ok && Exists(folder + name + "-journal"))
                ok = Move(folder + name + "-journal", keep + name + "-journal");
        }
        // Any failed move undoes all earlier iterations as well and throws.
        if (!ok || !Move(files[i].source, folder + name))
            UndoAndThrow(folder, entries, stagingFolder, "“" + name + "”不能替换，原有数据没有改动。");
    }
    FileStep();
    // Once this sync succeeds the new names are durable; after the mark is removed the switch
    // counts as done even if cleanup fails.
    if (!SyncPath(folder)) UndoAndThrow(folder, entries, stagingFolder, kFolderNotWritable);
    Remove(folder + kMark);
    FileStep();
    SyncPath(folder);
    RemoveFolder(keep);
    RemoveFolder(stagingFolder);
}

UndoneSwitch RecoverUnfinishedSwitch(const std::string& folderIn) {
    const std::string folder = Slashed(folderIn);
    std::string what, staging;
    std::vector<MarkEntry> entries;
    const bool marked = ReadMark(folder, what, staging, entries);
    // The staging name in the mark is relative and is joined to the folder. When undo fails,
    // return at once so the keep folder and staging folders stay for the next start.
    if (marked && !Undo(folder, entries, staging.empty() ? "" : folder + staging)) return {what, false};
    ::unlink((folder + kMark + std::string(".tmp")).c_str());
    // Without a mark, a keep folder belongs to a switch whose mark was never written and holds
    // nothing to restore.
    if (!marked) RemoveFolder(folder + kKeep);
    std::error_code ec;
    std::vector<std::string> stale;
    // Paths are collected first and removed afterwards, so the iteration does not run over entries
    // being deleted; an error ends the scan silently.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind(kStagingPrefix, 0) == 0 && entry.is_directory(ec))
            stale.push_back(entry.path().string());
    for (const std::string& path : stale)
        RemoveFolder(path);
    // An empty `what` tells the caller there was no unfinished switch.
    return {marked ? what : "", true};
}
