// A data folder that cannot be written: backup, restore and clean data are refused before anything runs.
#include <gtest/gtest.h>

#include <functional>

#include "platform/sys/inifile.h"
#include "shell/backup_fixture.h"
#include "shell/clean_data_window.h"
#include "shell/settings_window.h"
#include "support/read_only_folder.h"

namespace {
// The one message each refused command must show.
constexpr const char* kReadOnlyText = "程序文件夹不能写入，本次只能查看数据，修改都不能保存！";
}

// BackupTest supplies Run, Archive, OpenRegister and the record of started programs used below.
class ReadOnlyFolderTest : public BackupTest {};

TEST_F(ReadOnlyFolderTest, BackupRestoreAndCleanDataAreRefusedUpFront) {
    // The contracts table and the settings file are read before any command, so each refusal can
    // be shown to have written neither.
    const std::string contracts = Read(Folder() / "tavo3.DB");
    const std::string settings = Read(Folder() / kSettingsFile);
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"backup", [this] { Run(true, Archive()); }},
        {"restore", [this] { Run(false, Archive()); }},
        {"clean data",
         [this] {
             OpenRegister();
             UserInput::Click(Form23->Button7);
             UserInput::Type(Form33->Edit1, "Ab1");
             UserInput::Click(Form33->Button1);
         }},
    };
    // Declared after the snapshots and before the loop, so all three commands run with it in
    // place.
    ReadOnlyFolders readOnly;
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        const size_t boxes = Boxes().size();
        command();
        // Exactly one new message box per command.
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(LastBox().text, kReadOnlyText);
        EXPECT_TRUE(processes.programs.empty()) << "the archiver never starts";
        EXPECT_EQ(Read(Folder() / "tavo3.DB"), contracts);
        EXPECT_EQ(Read(Folder() / kSettingsFile), settings) << "not even the archive path is written";
        EXPECT_FALSE(Form29->Visible()) << "no wait notice";
        EXPECT_EQ(Form2->Edit1->Text(), "HT-001");
        EXPECT_TRUE(LineTables->Catalogue().Active());
        // Form20 is hidden after each command so the next command starts from the same state.
        Form20->Hide();
    }
}

// The same backup in a writable folder starts the archiver and never shows the read-only message.
TEST_F(ReadOnlyFolderTest, AWritableFolderIsNotRefused) {
    Run(true, Archive());
    EXPECT_FALSE(processes.programs.empty());
    for (const std::string& text : BoxTexts())
        EXPECT_NE(text, kReadOnlyText);
}
