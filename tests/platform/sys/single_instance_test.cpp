// The single-instance lock between real processes: a second start sees it, it lives as long as any holder
// lives, and it is gone once every holder has ended (even killed).
#include "platform/sys/single_instance.h"

#include "temp_folder.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

enum Answer { Failed = 0, Created = 1, AlreadyExists = 2 };

// A child process that takes the lock, reports its answer and then lives until it is killed.
struct Holder {
    pid_t pid = -1;
    Answer answer = Failed;

    explicit Holder(const std::string& name) {
        int report[2];
        EXPECT_EQ(pipe(report), 0);
        pid = fork();
        if (pid == 0) {
            bool exists = false;
            char code = CreateNamedLock(name, exists) ? (exists ? AlreadyExists : Created) : Failed;
            if (write(report[1], &code, 1) == 1)
                for (;;)
                    pause();
            _exit(1);
        }
        close(report[1]);
        char code = Failed;
        EXPECT_EQ(read(report[0], &code, 1), 1);
        close(report[0]);
        answer = static_cast<Answer>(code);
    }
    ~Holder() { End(); }
    void End() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& [name, value] : saved)
            if (const char* old = getenv(name)) value = old;
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved)
            if (value.empty())
                unsetenv(name);
            else
                setenv(name, value.c_str(), 1);
    }
    TempFolder runtime;
    std::pair<const char*, std::string> saved[2] = {{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", ""}};
};

TEST_F(SingleInstanceTest, SecondProcessSeesTheLockUntilEveryHolderEnds) {
    Holder first("RunOnlyOneInstance");
    EXPECT_EQ(first.answer, Created);
    Holder second("RunOnlyOneInstance");
    EXPECT_EQ(second.answer, AlreadyExists);
    Holder otherName("SomethingElse");
    EXPECT_EQ(otherName.answer, Created);

    first.End(); // a restarted instance that went on keeps the lock alive, as a mutex handle would
    Holder third("RunOnlyOneInstance");
    EXPECT_EQ(third.answer, AlreadyExists);

    second.End();
    third.End();
    Holder fourth("RunOnlyOneInstance");
    EXPECT_EQ(fourth.answer, Created);
}

TEST_F(SingleInstanceTest, SameProcessAskingTwiceSeesItsOwnLock) {
    bool exists = true;
    ASSERT_TRUE(CreateNamedLock("InProcess", exists));
    EXPECT_FALSE(exists);
    ASSERT_TRUE(CreateNamedLock("InProcess", exists));
    EXPECT_TRUE(exists);
    EXPECT_FALSE(CreateNamedLock("", exists));
    EXPECT_FALSE(CreateNamedLock("a/b", exists));
}

TEST_F(SingleInstanceTest, FallsBackToAPrivateTemporaryFolder) {
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", runtime.Path().c_str(), 1);
    std::string folder = LockFolder();
    EXPECT_EQ(folder, runtime / ("tavo-" + std::to_string(getuid())));
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    setenv("XDG_RUNTIME_DIR", (runtime / "missing").c_str(), 1);
    EXPECT_EQ(LockFolder(), folder);
}

// A temporary folder of that name that another user made first (or anyone may write into) is not used;
// the lock moves to a private folder in the home folder, so nobody can block every start.
TEST_F(SingleInstanceTest, AForeignTemporaryFolderDoesNotBlockTheLock) {
    TempFolder temp, home;
    const std::string taken = temp / ("tavo-" + std::to_string(getuid()));
    ASSERT_EQ(mkdir(taken.c_str(), 0700), 0);
    ASSERT_EQ(chmod(taken.c_str(), 0777), 0);
    const std::string savedTemp = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", temp.Path().c_str(), 1);
    setenv("HOME", home.Path().c_str(), 1);

    EXPECT_EQ(LockFolder(), home / ".tavo");
    struct stat st {};
    ASSERT_EQ(stat((home / ".tavo").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    Holder holder("Foreign");
    EXPECT_EQ(holder.answer, Created);

    savedTemp.empty() ? unsetenv("TMPDIR") : setenv("TMPDIR", savedTemp.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
