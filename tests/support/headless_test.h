// The fixture of the headless tests: a fresh temporary program folder as the current directory, the
// headless backend (scripted answers, records, a virtual clock starting at a fixed time) and an
// application object whose windows are destroyed after the test.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sys/datetime.h"
#include "platform/vcl/application.h"
#include "platform/vcl/headless_backend.h"

class HeadlessTest : public ::testing::Test {
protected:
    // The virtual clock starts at 2024-05-07 10:00:00.
    static TDateTime StartTime();

    void SetUp() override;
    void TearDown() override;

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

private:
    std::filesystem::path folder_;
    std::filesystem::path previousDirectory_;
};
