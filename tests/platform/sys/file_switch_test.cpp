// The switch of a set of files: killed before each of its steps in a child process, the next start finds
// the folder wholly as before or wholly as after, and says whether it undid anything.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "platform/sys/file_switch.h"
#include "platform/sys/files.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

int gStepsLeft = -1; // the step before which the child kills itself; -1 = never

void KillAtStep() {
    if (gStepsLeft >= 0 && gStepsLeft-- == 0) kill(getpid(), SIGKILL);
}

std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? TempFolder::Read(entry.path().string()) : "<folder>";
    return files;
}

// Lays out the folder: two files to replace (one with a journal beside it), one new, one left alone.
std::vector<SwitchedFile> Prepare(const TempFolder& folder) {
    TempFolder::Write(folder / "a.db", "old a");
    TempFolder::Write(folder / "a.db-journal", "old a journal");
    TempFolder::Write(folder / "B.DB", "old b");
    TempFolder::Write(folder / "keep.db", "untouched");
    const std::string staging = MakeStagingFolder(folder.Path());
    std::vector<SwitchedFile> files;
    for (const auto& [name, content] : {std::pair{"a.db", "new a"}, {"B.DB", "new b"}, {"c.db", "new c"}}) {
        TempFolder::Write(staging + name, content);
        files.push_back({name, staging + name});
    }
    return files;
}

// Runs the switch in a child that dies before its `step`-th file step; true when the child finished.
bool SwitchInChild(const TempFolder& folder, const std::vector<SwitchedFile>& files, int step) {
    const std::string staging = fs::path(files[0].source).parent_path().string() + "/";
    const pid_t child = fork();
    if (child == 0) {
        gStepsLeft = step;
        SetFileStepHook(KillAtStep);
        SwitchFiles(folder.Path(), files, "restore", staging);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(FileSwitch, AKillAtAnyStepLeavesTheFolderWhollyBeforeOrAfter) {
    const std::map<std::string, std::string> after{
        {"a.db", "new a"}, {"B.DB", "new b"}, {"c.db", "new c"}, {"keep.db", "untouched"}};
    int finishedAt = -1;
    for (int step = 0; step < 60 && finishedAt < 0; ++step) {
        SCOPED_TRACE(step);
        const TempFolder folder;
        const std::vector<SwitchedFile> files = Prepare(folder);
        std::map<std::string, std::string> before = Contents(folder.Path());
        before.erase(fs::path(files[0].source).parent_path().filename().string()); // the staging folder
        const bool finished = SwitchInChild(folder, files, step);
        const std::string undone = RecoverUnfinishedSwitch(folder.Path()).what;
        const auto now = Contents(folder.Path());
        if (finished) {
            finishedAt = step;
            EXPECT_EQ(undone, "");
            EXPECT_EQ(now, after);
        } else if (undone.empty()) {
            EXPECT_TRUE(now == before || now == after) << "killed before the mark or after its removal";
        } else {
            EXPECT_EQ(undone, "restore");
            EXPECT_EQ(now, before);
        }
    }
    EXPECT_GT(finishedAt, 8); // the kills did fall among the switch's steps
}

TEST(FileSwitch, StartRemovesStagingFoldersWithoutAMark) {
    const TempFolder folder;
    TempFolder::Write(folder / "a.db", "a");
    const std::string staging = MakeStagingFolder(folder.Path());
    ASSERT_FALSE(staging.empty());
    EXPECT_EQ(fs::status(staging).permissions() & fs::perms::all, fs::perms::owner_all);
    TempFolder::Write(staging + "a.db", "half made");
    EXPECT_EQ(RecoverUnfinishedSwitch(folder.Path()).what, "");
    EXPECT_EQ(Contents(folder.Path()), (std::map<std::string, std::string>{{"a.db", "a"}}));
}
