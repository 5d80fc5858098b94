// The headless test fixture.
#include "support/headless_test.h"

#include <fstream>
#include <stdlib.h>

#include "platform/db/database.h"
#include "platform/sys/files.h"

TDateTime HeadlessTest::StartTime() {
    return EncodeDate(2024, 5, 7) + EncodeTime(10, 0, 0, 0);
}

// mkdtemp replaces the XXXXXX in the pattern in place, so afterwards the pattern holds the new
// folder's path. If it fails, ASSERT_NE ends SetUp early with a fatal failure, which
// AppTest::SetUp checks before going on.
void HeadlessTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavo-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    FolderMade();
    previousDirectory_ = std::filesystem::current_path();
    SetCurrentDir(folder_.string());
    TDatabase::SetDataFolder(folder_.string()); // as the program's start makes its folder the data folder

    // Any request the scripted backend has no answer for becomes a non-fatal test failure carrying
    // its description.
    backend.OnUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    backend.UseVirtualClock(StartTime());
    SetBackend(&backend);
    SetProcessService(&processes);
    new TApplication;
}

// Undoes SetUp: the application goes first, while the backend and process service are still set.
// Removal errors go into the error code, so TearDown never throws.
void HeadlessTest::TearDown() {
    delete Application;
    SetBackend(nullptr);
    SetProcessService(nullptr);
    SetClock({});
    SetProgramFolder("");
    TDatabase::SetDataFolder("");
    SetCurrentDir(previousDirectory_.string());
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> HeadlessTest::BoxTexts() const {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : backend.Boxes())
        texts.push_back(box.text);
    return texts;
}

const MessageBoxRequest& HeadlessTest::LastBox() const {
    // The placeholder is returned after the failure, so callers always get a valid reference.
    static const MessageBoxRequest none{"(no message box)", "", MB_OK, BoxKind::MessageBox};
    if (backend.Boxes().empty()) {
        ADD_FAILURE() << "no message box was shown";
        return none;
    }
    return backend.Boxes().back();
}

void HeadlessTest::WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream(folder_ / name, std::ios::binary) << content;
}
