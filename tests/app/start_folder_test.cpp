// The program started from another folder works in its own: it finds its tables there.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "data/ship_tables.h"
#include "platform/sys/files.h"
#include "support/temp_data_dir.h"

namespace {

TEST(StartFolder, StartedFromAnotherFolderTheProgramWorksInItsOwn) {
    TempDataDir program, elsewhere, locks;
    MakeShippedTables(program.Path());
    std::filesystem::copy_file(TAVO_EXECUTABLE, program.File("tavo"));
    // The main window's creation deletes this stale answer table in the folder the program works in.
    std::ofstream(program.File("_QSQ2.DB")) << "stale";
    // A runtime folder open to others is refused by Qt, which would make one in the temporary folder.
    std::filesystem::permissions(locks.Path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);

    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(elsewhere.Path().c_str()) != 0) _exit(1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_RUNTIME_DIR", locks.Path().c_str(), 1);
        execl(program.File("tavo").c_str(), "tavo", static_cast<char*>(nullptr));
        _exit(1);
    }
    ASSERT_GT(pid, 0);
    bool cleared = false;
    for (int i = 0; i < 300 && !cleared; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cleared = !FileExists(program.File("_QSQ2.DB"));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(cleared) << "the program did not work in its own folder";
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path())) << "it left the folder it was started from alone";
}

} // namespace
