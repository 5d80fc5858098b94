// Every holder keeps a shared flock on "<name>.lock" until it ends; a new holder first tries an exclusive
// lock on a second descriptor of the same file to learn whether anyone holds it. A brief exclusive lock on
// "<name>.guard" makes the test and the taking of the shared lock one step for concurrent starts.
#include "platform/sys/single_instance.h"

#include "platform/sys/files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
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

// A folder only we may write into: made 0700, refused when someone else made it or may write into it
// (they could hand us a foreign lock).
bool PrivateFolder(const std::string& folder) {
    mkdir(folder.c_str(), 0700);
    struct stat st {};
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           !(st.st_mode & 022);
}

} // namespace

std::string LockFolder() {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && DirectoryExists(runtime)) return runtime;
    const char* temp = getenv("TMPDIR");
    std::string folder = std::string(temp && *temp ? temp : "/tmp") + "/tavo-" + std::to_string(getuid());
    if (PrivateFolder(folder)) return folder;
    // Another user took that name first: the home folder is ours alone.
    const char* home = getenv("HOME");
    const passwd* user = getpwuid(getuid());
    if (!home || !*home) home = user ? user->pw_dir : nullptr;
    folder = std::string(home ? home : "") + "/.tavo";
    return home && PrivateFolder(folder) ? folder : "";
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
