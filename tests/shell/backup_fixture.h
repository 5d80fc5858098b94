// The backup window over the register's contracts, with the program folder as the data directory, a second
// user logged in and HT-001 current. The archiver is scripted: each start records its argument vector and
// plays its part in the folder (the marker it unpacks, the files a restore unpacks).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/please_wait.h"
#include "contracts/contract_details_window.h"
#include "contracts/register_fixture.h"
#include "platform/sys/files.h"
#include "shell/backup_window.h"
#include "shell/clean_data_window.h"
#include "shell/login_window.h"

namespace fs = std::filesystem;

// Every file of the folder with a hash of its bytes (a folder with 0).
inline std::map<std::string, size_t> Snapshot(const fs::path& folder) {
    std::map<std::string, size_t> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? std::hash<std::string>()(std::string((std::istreambuf_iterator<char>(in)), {}))
                                    : 0;
    }
    return files;
}

class BackupTest : public RegisterTest {
protected:
    void PrepareFolder() override {
        RegisterTest::PrepareFolder();
        AddRow("tqx.db", {{"Name", "张三"}, {"pass", "*"}, {"Qx", "编辑"}});
        fs::create_directories(Folder() / "com");
        SetProgramFolder(Folder().string());
    }
    void SetUp() override {
        RegisterTest::SetUp();
        ASSERT_TRUE(Form51->Table1->Locate("Name", {Variant("张三")}));
        processes.onWatchedStart = [this](const RecordedProcesses::Program& program) {
            PlayArchiver(program);
        };
    }

    std::string Data(const std::string& name) const { return (Folder() / name).string(); }
    std::string Archive() const { return Data("备份/tavo.de"); }

    // 数据备份 or 数据恢复 with the path, then 确定, as a user does it in menu mode.
    void Run(bool backup, const std::string& path) {
        Form20->ShowMenuMode();
        Form20->Show();
        UserInput::Click(backup ? Form20->RadioButton1 : Form20->RadioButton2);
        UserInput::Type(Form20->Edit1, path);
        UserInput::Click(Form20->Button1);
    }

    // What the scripted archiver writes: the archive for "a" (its name after "-t7z"), the marker for
    // "e -ocom", for "l" a listing of `unpacked` (name as stored -> content; a name ending in "/" is a
    // folder, a content starting with "->" a link to the rest), and for "x" those entries under the staging
    // folder, placed as the real archiver places them (a leading "/" and ".." parts dropped).
    void PlayArchiver(const RecordedProcesses::Program& program) {
        const std::vector<std::string>& args = program.args;
        if (args.size() > 2 && args[0] == "a") std::ofstream(args[2]) << "new archive";
        if (args.size() > 1 && args[0] == "e" && args[1] == "-ocom") WriteFile("com/wetcn.db", "marker");
        if (!args.empty() && args[0] == "l") std::ofstream(program.output) << Listing();
        if (args.size() > 2 && args[0] == "x" && args[2].rfind("-o", 0) == 0) {
            const fs::path staging = args[2].substr(2);
            for (const auto& [name, content] : unpacked) {
                fs::path place = staging;
                for (const fs::path& part : fs::path(name).relative_path())
                    if (part != ".." && !part.empty()) place /= part;
                fs::create_directories(name.back() == '/' ? place : place.parent_path());
                if (name.back() == '/') continue;
                if (content.rfind("->", 0) == 0)
                    fs::create_symlink(content.substr(2), place);
                else
                    std::ofstream(place, std::ios::binary) << content;
            }
        }
    }

    std::string Listing() const {
        std::string text = "Path = archive\nType = 7z\n\n----------\n";
        for (const auto& [name, content] : unpacked) {
            const bool folder = name.back() == '/', link = content.rfind("->", 0) == 0;
            text += "Path = " + (folder ? name.substr(0, name.size() - 1) : name) + "\nFolder = " +
                    (folder ? "+" : "-") + "\nAttributes = " +
                    (folder ? "D drwxr-xr-x" : link ? "A lrwxrwxrwx" : "A -rw-r--r--") + "\n\n";
        }
        return text;
    }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Clean data from the register, with the edit password typed.
    void Clean(const std::string& password) {
        OpenRegister();
        UserInput::Click(Form23->Button7);
        UserInput::Type(Form33->Edit1, password);
        UserInput::Click(Form33->Button1);
    }

    std::string LoggedInUser() const { return Form51->Table1->FieldByName("Name")->AsString(); }
    std::string CurrentContract() const { return Form15->Table1->FieldByName("M1")->AsString(); }

    std::map<std::string, std::string> unpacked;
};

// The same with the real archiver, the program's own com/compr.
class BackupRoundTripTest : public BackupTest {
protected:
    void PrepareFolder() override {
        BackupTest::PrepareFolder();
        fs::copy_file(fs::path(TAVO_SOURCE_DIR) / "assets/com/compr", Folder() / "com/compr");
        chmod((Folder() / "com/compr").c_str(), 0755);
    }
    void SetUp() override {
        BackupTest::SetUp();
        processes.realWatched = true;
    }
    // Ticks until the run is over; a generous bound, not a speed check.
    void AwaitRun(const std::function<bool()>& over) {
        for (int i = 0; i < 600 && !over(); ++i) {
            usleep(50000);
            Advance(1000);
        }
        ASSERT_TRUE(over());
    }
};
