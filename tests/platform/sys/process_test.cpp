// Starting programs for real: argument vectors reach the program untouched, hidden programs get no terminal,
// nothing is left to reap, and the service can be replaced.
#include "platform/sys/process.h"

#include "temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A pipe whose write end is fd 9 in the programs we start; Collect() reads what they wrote until they end.
class Channel {
public:
    Channel() {
        int fds[2];
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        read_ = fds[0];
        dup2(fds[1], 9); // dup2 clears close-on-exec, so started programs inherit fd 9
        close(fds[1]);
    }
    ~Channel() { close(read_); }
    std::string Collect() {
        close(9);
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = read(read_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        return text;
    }

private:
    int read_ = -1;
};

bool NoChildLeft() {
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST(Processes, StartsProgramWithArgumentVectorNotAShell) {
    Channel channel;
    ASSERT_TRUE(Processes().startProgram(
        "/bin/sh", {"-c", "printf '%s|' \"$@\" >&9", "sh", "a b", "$HOME;x", "'q'"}, true));
    EXPECT_EQ(channel.Collect(), "a b|$HOME;x|'q'|");
    EXPECT_TRUE(NoChildLeft());
}

TEST(Processes, HiddenProgramHasNoTerminal) {
    Channel channel;
    ASSERT_TRUE(Processes().startProgram(
        "/bin/sh", {"-c", "exec 3>&1 4>&2; readlink /proc/self/fd/0 /proc/self/fd/3 /proc/self/fd/4 >&9"},
        false));
    EXPECT_EQ(channel.Collect(), "/dev/null\n/dev/null\n/dev/null\n");
}

TEST(Processes, MissingProgramFails) {
    EXPECT_FALSE(Processes().startProgram("/no/such/program", {}, true));
    EXPECT_FALSE(
        Processes().startProgram("sh", {}, true)); // programs are named by path, PATH is not searched
    EXPECT_TRUE(NoChildLeft());
}

TEST(Processes, OpenDocumentUsesTheDesktopOpener) {
    TempFolder folder;
    TempFolder::Write(folder / "xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" >&9\n");
    chmod((folder / "xdg-open").c_str(), 0755);
    std::string path = getenv("PATH");
    setenv("PATH", (folder.Path() + ":" + path).c_str(), 1);
    // One opener at a time: two detached openers may write in either order.
    for (const auto& [target, passed] : {std::pair{"/tmp/账单 1.html", "/tmp/账单 1.html|"},
                                         std::pair{"-x.html", "./-x.html|"}}) {
        Channel channel;
        EXPECT_TRUE(Processes().openDocument(target));
        EXPECT_EQ(channel.Collect(), passed);
    }
    setenv("PATH", path.c_str(), 1);
}

// Polls without blocking until the program has ended; a generous bound, not a speed check.
std::optional<int> AwaitExit(int program) {
    for (int i = 0; i < 2000; ++i) {
        if (auto status = Processes().exitStatus(program)) return status;
        usleep(10000);
    }
    return std::nullopt;
}

TEST(Processes, WatchedProgramIsPolledForItsExitStatus) {
    TempFolder folder;
    const std::string go = folder.Path() + "/go";
    const int waiting = Processes().startWatched(
        "/bin/sh", {"-c", "while [ ! -e \"$1\" ]; do sleep 0.01; done; exit 3", "sh", go});
    ASSERT_NE(waiting, 0);
    EXPECT_EQ(Processes().exitStatus(waiting), std::nullopt); // still waiting for the file: no blocking
    TempFolder::Write(folder / "go", "");
    EXPECT_EQ(AwaitExit(waiting), 3);

    const int killed = Processes().startWatched("/bin/sh", {"-c", "kill -9 $$"});
    EXPECT_EQ(AwaitExit(killed), -1);
    EXPECT_EQ(Processes().startWatched("/no/such/program", {}), 0);
    EXPECT_TRUE(NoChildLeft());
}

struct Recorder : ProcessService {
    std::vector<std::string> calls;
    bool startProgram(const std::string& p, const std::vector<std::string>& a, bool shown) override {
        calls.push_back(p + " " + (a.empty() ? "" : a[0]) + (shown ? " shown" : " hidden"));
        return true;
    }
    bool openDocument(const std::string& d) override {
        calls.push_back("open " + d);
        return true;
    }
    int startWatched(const std::string&, const std::vector<std::string>&, const std::string&) override { return 0; }
    std::optional<int> exitStatus(int) override { return std::nullopt; }
};

TEST(Processes, ServiceCanBeReplaced) {
    Recorder recorder;
    SetProcessService(&recorder);
    Processes().startProgram("com/compr", {"a"}, false);
    Processes().openDocument("help/index.html");
    SetProcessService(nullptr);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"com/compr a hidden", "open help/index.html"}));
    EXPECT_NE(&Processes(), &recorder);
}

} // namespace
