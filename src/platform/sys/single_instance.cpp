// Every holder keeps a shared flock on "<name>.lock" until it ends; a new holder first tries an exclusive
// lock on a second descriptor of the same file to learn whether anyone holds it. A brief exclusive lock on
// "<name>.guard" makes the test and the taking of the shared lock one step for concurrent starts.
#include "platform/sys/single_instance.h"

#include "platform/sys/files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenLockFile(const std::string& path) {
    return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

int Flock(int fd, int operation) {
    int r;
    while ((r = flock(fd, operation)) != 0 && errno == EINTR) {
    }
    return r;
}

} // namespace

std::string LockFolder() {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && DirectoryExists(runtime)) return runtime;
    std::string folder = "/tmp/tavo-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    struct stat st {};
    // a folder someone else made or can write to could hand us a foreign lock
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 022))
        return "";
    return folder;
}

bool CreateNamedLock(const std::string& name, bool& alreadyExists) {
    alreadyExists = false;
    std::string folder = LockFolder();
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos) return false;
    int guard = OpenLockFile(folder + "/" + name + ".guard");
    if (guard < 0) return false;
    bool ok = Flock(guard, LOCK_EX) == 0;
    int held = ok ? OpenLockFile(folder + "/" + name + ".lock") : -1;
    int probe = held >= 0 ? OpenLockFile(folder + "/" + name + ".lock") : -1;
    ok = probe >= 0;
    if (ok && Flock(probe, LOCK_EX | LOCK_NB) != 0) {
        alreadyExists = errno == EWOULDBLOCK;
        ok = alreadyExists;
    }
    if (probe >= 0) close(probe);
    ok = ok && Flock(held, LOCK_SH | LOCK_NB) == 0;
    close(guard);
    if (!ok && held >= 0) close(held);
    return ok; // `held` stays open: the lock lasts as long as the process
}
