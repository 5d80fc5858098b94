// Programs are started by a middle process that spawns them and exits at once: we reap the middle process,
// and the program, orphaned, is reaped by the system when it ends.
#include "platform/sys/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

ProcessService* gService = nullptr;

// Everything posix_spawn needs, built before the fork so the middle process only spawns and reports.
class SpawnPlan {
public:
    SpawnPlan(const std::string& program, const std::vector<std::string>& args, bool quiet,
              const std::string& output = "")
        : args_(args), output_(output) {
        args_.insert(args_.begin(), program);
        for (auto& a : args_)
            argv_.push_back(a.data());
        argv_.push_back(nullptr);
        posix_spawn_file_actions_init(&actions_);
        if (quiet)
            for (int fd : {0, 1, 2}) {
                const bool toFile = fd == 1 && !output_.empty();
                posix_spawn_file_actions_addopen(&actions_, fd, toFile ? output_.c_str() : "/dev/null",
                                                 fd == 0 ? O_RDONLY : toFile ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY,
                                                 0600);
            }
        posix_spawnattr_init(&attr_);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr_, &none);
        posix_spawnattr_setsigdefault(&attr_, &all);
        posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnPlan() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attr_);
    }
    SpawnPlan(const SpawnPlan&) = delete;
    SpawnPlan& operator=(const SpawnPlan&) = delete;

    int Spawn(bool searchPath, pid_t* started = nullptr) {
        pid_t pid;
        auto spawn = searchPath ? posix_spawnp : posix_spawn;
        int error = spawn(&pid, argv_[0], &actions_, &attr_, argv_.data(), environ);
        if (started) *started = pid;
        return error;
    }

private:
    std::vector<std::string> args_;
    std::string output_; // kept for the file actions, which hold its text
    std::vector<char*> argv_;
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attr_;
};

bool StartDetached(const std::string& program, const std::vector<std::string>& args, bool quiet,
                   bool searchPath) {
    SpawnPlan plan(program, args, quiet);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    pid_t middle = fork();
    if (middle == 0) {
        int error = plan.Spawn(searchPath);
        ssize_t ignored = write(report[1], &error, sizeof error);
        (void)ignored;
        _exit(0);
    }
    close(report[1]);
    int error = -1;
    if (middle > 0) {
        while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
        }
        if (read(report[0], &error, sizeof error) != sizeof error) error = -1;
    }
    close(report[0]);
    return error == 0;
}

} // namespace

bool SystemProcesses::startProgram(const std::string& path, const std::vector<std::string>& args,
                                   bool shown) {
    return StartDetached(path, args, !shown, false);
}

bool SystemProcesses::openDocument(const std::string& pathOrUrl) {
    // a name starting with "-" must not be read as an option of the opener
    std::string target = !pathOrUrl.empty() && pathOrUrl[0] == '-' ? "./" + pathOrUrl : pathOrUrl;
    return StartDetached("xdg-open", {target}, false, true);
}

// A watched program is our own child, so that its exit status can be collected with waitpid.
int SystemProcesses::startWatched(const std::string& path, const std::vector<std::string>& args,
                                  const std::string& output) {
    SpawnPlan plan(path, args, true, output);
    pid_t pid = 0;
    return plan.Spawn(false, &pid) == 0 ? static_cast<int>(pid) : 0;
}

std::optional<int> SystemProcesses::exitStatus(int program) {
    int status = 0;
    pid_t ended;
    while ((ended = waitpid(program, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (ended == 0) return std::nullopt;
    if (ended < 0) return -1; // not our child (any more): nothing to wait for
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ProcessService& Processes() {
    static SystemProcesses system;
    return gService ? *gService : system;
}

void SetProcessService(ProcessService* service) {
    gService = service;
}
