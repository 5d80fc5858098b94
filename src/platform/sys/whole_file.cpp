// The temporary file beside the target, its read-back check, sync and rename.
#include "platform/sys/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sys/file_switch.h"
#include "platform/sys/files.h"

namespace {

// The file read back whole (every byte, so that a write the disk lost shows), checked and synced.
bool ReadBackAndSync(const std::string& file, const WholeFileCheck& whole) {
    // With no check the file is not read back at all; it is only synced by path.
    if (!whole) return SyncPath(file);
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string bytes;
    char buffer[65536];
    ssize_t got = 0;
    // A read error ends this loop with -1, so got is 0 only after a clean end of file, and the
    // check then sees every byte.
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(got));
    // fsync runs only when the read ended cleanly and the bytes passed the check.
    const bool ok = got == 0 && whole(bytes) && fsync(fd) == 0;
    // The descriptor is closed on every path after a successful open, and a failing close also
    // counts as failure.
    return close(fd) == 0 && ok;
}

} // namespace

std::string TemporaryFileBeside(const std::string& target) {
    std::string temp = target + ".XXXXXX";
    // mkstemp creates the file exclusively, replacing the six X's in place; being beside the
    // target keeps the later rename within one file system.
    const int fd = mkstemp(temp.data());
    if (fd < 0) return "";
    struct stat st {};
    // mkstemp makes the file 0600, so the target's permission bits are copied; when stat fails, as
    // for a new target, 0644 is used.
    const mode_t mode = stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    const bool ok = fchmod(fd, mode) == 0;
    if (close(fd) != 0 || !ok) {
        unlink(temp.c_str());
        return "";
    }
    return temp;
}

bool PutFileInPlace(const std::string& temporary, const std::string& target, const WholeFileCheck& whole) {
    // The rename runs only after the read-back succeeded; either failing removes the temporary and
    // leaves the target as it was.
    const bool kept = ReadBackAndSync(temporary, whole) && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!kept) {
        unlink(temporary.c_str());
        return false;
    }
    // Syncing the folder makes the rename lasting; a bare file name's folder is ".". Its result is
    // ignored because the file is already in place.
    SyncPath(ExtractFilePath(target).empty() ? "." : ExtractFilePath(target));
    return true;
}

bool WriteFileWhole(const std::string& target, const std::function<bool(const std::string& temporary)>& write,
                    const WholeFileCheck& whole) {
    const std::string temp = TemporaryFileBeside(target);
    if (temp.empty()) return false;
    // A failing writer leaves a partial temporary file, removed here so nothing stays beside the
    // target.
    if (!write(temp)) {
        unlink(temp.c_str());
        return false;
    }
    return PutFileInPlace(temp, target, whole);
}
