// Files and folders over POSIX calls.
#include "platform/sys/files.h"

#include "platform/sys/text.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsFile(const std::string& path) {
    // stat follows links, so a link to a regular file counts as a file; a missing path is false.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Join(const std::string& folder, const std::string& name) {
    // An empty folder gives the bare name, resolved against the current folder.
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool WriteAll(int fd, const char* data, size_t size) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; a return
    // of zero or less ends with false. The hook runs before each call.
    while (size > 0) {
        FileStep();
        ssize_t n = write(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Copies the content of `in` into a new temporary file beside `to`; its name comes back in `temp`.
bool CopyToTemp(int in, const std::string& to, mode_t mode, std::string& temp) {
    // The temporary file lies in the target's folder so that the later rename stays on one file
    // system.
    temp = Join(ExtractFilePath(to), ".copy-XXXXXX");
    int out = mkstemp(temp.data());
    if (out < 0) return false;
    // mkstemp creates the file with mode 0600; fchmod gives it the source's permission bits.
    bool ok = fchmod(out, mode) == 0;
    char buffer[65536];
    // read returns 0 at the end of the source; a negative read fails the copy.
    for (ssize_t n; ok && (n = read(in, buffer, sizeof buffer)) != 0;)
        ok = n > 0 && WriteAll(out, buffer, static_cast<size_t>(n));
    if (ok) FileStep();
    // The sync comes before close, so the content is on disk before CopyFile's rename makes it
    // visible; a failing close also fails.
    ok = ok && fsync(out) == 0;
    ok = close(out) == 0 && ok;
    // On failure the partial copy goes, and `temp` still names it.
    if (!ok) unlink(temp.c_str());
    return ok;
}

} // namespace

bool FileExists(const std::string& path) {
    return IsFile(path);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path) {
    if (!IsFile(path)) return false;
    FileStep();
    return unlink(path.c_str()) == 0;
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    // failIfExists is checked once, here; the rename below replaces a target.
    if (failIfExists && FileExists(to)) return false;
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    std::string temp;
    // Only regular files are copied; the mode is masked to the permission bits, so setuid and
    // similar bits are dropped.
    bool ok = fstat(in, &st) == 0 && S_ISREG(st.st_mode) && CopyToTemp(in, to, st.st_mode & 0777, temp);
    close(in);
    if (ok) FileStep();
    // The rename makes the target appear at once, so a reader sees the old file or the whole copy.
    if (ok && rename(temp.c_str(), to.c_str()) != 0) {
        unlink(temp.c_str());
        ok = false;
    }
    return ok;
}

bool RenameFile(const std::string& from, const std::string& to) {
    FileStep();
    // RENAME_NOREPLACE makes the existence check and the move one step. EXDEV (another file
    // system) falls back to a copy that refuses an existing target and then deletes the source; if
    // that delete fails the result is false and both files remain.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EXDEV) return CopyFile(from, to, true) && DeleteFile(from);
    if (errno != EINVAL) return false;
    // a file system without no-replace renames
    if (access(to.c_str(), F_OK) == 0) return false;
    FileStep();
    return rename(from.c_str(), to.c_str()) == 0;
}

bool CreateDir(const std::string& path) {
    // Mode 0777 before the process umask; only the last component is created.
    return mkdir(path.c_str(), 0777) == 0;
}

namespace {
// Test replacements: an empty function and nullptr mean the real behaviour.
std::function<bool(const std::string&)> folderWritableCheck;
void (*fileStepHook)() = nullptr;
} // namespace

void SetFileStepHook(void (*hook)()) {
    fileStepHook = hook;
}

void FileStep() {
    if (fileStepHook) fileStepHook();
}

bool FolderWritable(const std::string& folder) {
    if (folderWritableCheck) return folderWritableCheck(folder);
    // Making a real file is the test; the probe is closed and removed at once.
    std::string probe = Join(folder, ".write-probe.XXXXXX");
    int fd = mkstemp(probe.data());
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

int RoomFor(const std::string& folder, long long bytes) {
    // A test check can only refuse; when it passes, the real probe still runs.
    if (folderWritableCheck && !folderWritableCheck(folder)) return EACCES;
    std::string probe = Join(folder, ".room-probe.XXXXXX");
    const int fd = mkstemp(probe.data());
    if (fd < 0) return errno;
    // posix_fallocate reserves real blocks, so a full disk gives ENOSPC; it returns the error
    // number rather than setting errno. Zero bytes only tests that a file can be made, e.g.
    // RoomFor(folder, 0) on a writable folder gives 0.
    const int error = bytes > 0 ? posix_fallocate(fd, 0, bytes) : 0;
    close(fd);
    unlink(probe.c_str());
    return error == EOPNOTSUPP ? 0 : error; // a file system that cannot say: no reason found
}

void SetFolderWritableCheck(std::function<bool(const std::string&)> check) {
    folderWritableCheck = std::move(check);
}

namespace {
// The current folder as the system last gave it ("" = to be asked): the program changes it only through
// SetCurrentDir, and the data layer resolves a relative folder name at every row it reads or writes.
std::mutex currentDirLock;
// Cache of getcwd, guarded by currentDirLock.
std::string currentDir;
// Atomic, so CurrentDirChanges reads it without the lock.
std::atomic<long long> currentDirChanges{0};
} // namespace

std::string GetCurrentDir() {
    std::lock_guard lock(currentDirLock);
    // If getcwd fails the cache stays empty, "" is returned and the next call asks again.
    if (char buffer[PATH_MAX]; currentDir.empty() && getcwd(buffer, sizeof buffer)) currentDir = buffer;
    return currentDir;
}

bool SetCurrentDir(const std::string& path) {
    std::lock_guard lock(currentDirLock);
    currentDir.clear(); // asked again: the system's own spelling of the new folder
    // The count rises and the cache clears whether or not chdir succeeds.
    ++currentDirChanges;
    return chdir(path.c_str()) == 0;
}

long long CurrentDirChanges() {
    return currentDirChanges;
}

namespace {
std::string programFolderOverride;
}

void SetProgramFolder(const std::string& folder) {
    // Stored with a trailing "/" so that "tavo" can be appended in ProgramFile.
    programFolderOverride = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

std::string ProgramFolder() {
    return ExtractFilePath(ProgramFile());
}

std::string ProgramFile() {
    // With an override, ProgramFolder gives exactly that folder back.
    if (!programFolderOverride.empty()) return programFolderOverride + "tavo";
    char buffer[PATH_MAX];
    // readlink does not add a terminating zero, so its length builds the string; a failure gives
    // "" and ProgramFolder then gives "" too.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "";
}

std::string ExtractFileName(const std::string& path) {
    // rfind's npos plus one wraps to 0, so a name without "/" comes back whole: "b.db" gives
    // "b.db".
    return path.substr(path.rfind('/') + 1);
}

std::string ExtractFilePath(const std::string& path) {
    size_t slash = path.rfind('/');
    // "b.db" has no folder part and gives "".
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "a.d/b" with ".x" gives "a.d/b.x", while
    // "a/b.db" with ".bak" gives "a/b.bak".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

std::string FindFileNoCase(const std::string& folder, const std::string& name) {
    std::string exact = Join(folder, name);
    // The exact spelling is tried first and spares the directory scan.
    if (IsFile(exact)) return exact;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return "";
    std::string found; // the smallest matching name, so the answer does not depend on directory order
    while (dirent* entry = readdir(dir)) {
        std::string candidate = entry->d_name;
        // IsFile runs last, only for a name that would win, so folders with a matching name are
        // passed over.
        if (SameText(candidate, name) && (found.empty() || candidate < found) &&
            IsFile(Join(folder, candidate)))
            found = candidate;
    }
    closedir(dir);
    return found.empty() ? "" : Join(folder, found);
}
