// The fixture of the headless tests: a fresh temporary program folder as the current directory, the
// headless backend (scripted answers, records, a virtual clock starting at a fixed time), a process
// service that records programs and documents, and an application object whose windows are destroyed
// after the test.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sys/datetime.h"
#include "platform/sys/process.h"
#include "platform/vcl/application.h"
#include "platform/vcl/headless_backend.h"

// Programs started and documents opened, recorded instead of run.
class RecordedProcesses : public ProcessService {
public:
    struct Program {
        std::string path;
        std::vector<std::string> args;
        bool shown;
        std::string output = {}; // where a watched program's standard output goes ("" = nowhere)
    };
    std::vector<Program> programs;
    std::vector<std::string> documents;
    bool startResult = true; // what starting a program reports

    bool startProgram(const std::string& path, const std::vector<std::string>& args, bool shown) override {
        programs.push_back({path, args, shown});
        return startResult;
    }
    bool openDocument(const std::string& pathOrUrl) override {
        documents.push_back(pathOrUrl);
        return true;
    }

    // Watched programs (the archiver) are recorded among the programs, hidden. Each start takes the next
    // scripted exit status (0 when none is left; nullopt = running until the test sets watched[n - 1]);
    // onWatchedStart plays the program's part (the files it would write). With realWatched they run.
    std::deque<std::optional<int>> scriptedExits;
    std::vector<std::optional<int>> watched;
    std::function<void(const Program&)> onWatchedStart;
    bool realWatched = false;

    int startWatched(const std::string& path, const std::vector<std::string>& args,
                     const std::string& output = "") override {
        programs.push_back({path, args, false, output});
        if (realWatched) return real_.startWatched(path, args, output);
        if (onWatchedStart) onWatchedStart(programs.back());
        std::optional<int> status = 0;
        if (!scriptedExits.empty()) {
            status = scriptedExits.front();
            scriptedExits.pop_front();
        }
        watched.push_back(status);
        return static_cast<int>(watched.size());
    }
    std::optional<int> exitStatus(int program) override {
        if (realWatched) return real_.exitStatus(program);
        return watched.at(static_cast<size_t>(program - 1));
    }

private:
    SystemProcesses real_;
};

class HeadlessTest : public ::testing::Test {
protected:
    // The virtual clock starts at 2024-05-07 10:00:00.
    static TDateTime StartTime();

    void SetUp() override;
    void TearDown() override;
    // Runs once the temporary folder exists, before it becomes the current directory and anything is
    // written into it (a test mounts a small file system there).
    virtual void FolderMade() {}

    // The clock: moves on, firing timers that come due.
    void Advance(int ms) { backend.Advance(ms); }

    // Message boxes: answer by text or in order; every box shown is recorded.
    void AnswerBox(const std::string& text, int answer) { backend.AnswerBox(text, answer); }
    void AnswerNextBox(int answer) { backend.AnswerNextBox(answer); }
    const std::vector<MessageBoxRequest>& Boxes() const { return backend.Boxes(); }
    std::vector<std::string> BoxTexts() const;
    const MessageBoxRequest& LastBox() const; // fails the test when no box was shown

    // Modal windows: the body acts on the window and ends its showing.
    void OnModal(TForm* form, std::function<void()> body) { backend.OnModal(form, std::move(body)); }

    // File dialogs: the next dialog chooses this file, or is cancelled.
    void ChooseFile(const std::string& fileName) { backend.AnswerFileDialog(fileName); }
    void CancelFileDialog() { backend.AnswerFileDialog(std::nullopt); }

    // The temporary program folder (also the current directory).
    const std::filesystem::path& Folder() const { return folder_; }
    void WriteFile(const std::string& name, const std::string& content = "") const;

    HeadlessBackend backend;
    RecordedProcesses processes;

private:
    std::filesystem::path folder_;
    std::filesystem::path previousDirectory_;
};
