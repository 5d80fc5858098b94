// The program started through Qt in a fresh folder holding the movement fixture, for the screen tests.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/qt_shots.h"
#include "platform/sys/files.h"
#include "shell/creation_order.h"
#include "shell/main_window.h"
#include "support/movement_fixture.h"
#include "support/temp_data_dir.h"

// The program started through Qt in a fresh folder holding the movement fixture and what `write` adds,
// with HT'1 the current contract; the previous folder is current again when it ends.
class FixtureProgram {
public:
    explicit FixtureProgram(const std::function<void()>& write = [] {}) : previous_(GetCurrentDir()) {
        MakeShippedTables(folder_.Path());
        SetCurrentDir(folder_.Path());
        SetProgramFolder(TAVO_BINARY_DIR "/dist"); // the button pictures
        WriteMovementFixture();
        write();
        backend_.emplace();
        application_.emplace();
        CreateSplash();
        CreateWindows();
        Form2->SetWidth(800);
        Form2->Edit1->SetText("HT'1");
        Form2->PanelC();
    }
    ~FixtureProgram() {
        application_.reset();
        backend_.reset();
        SetProgramFolder("");
        SetCurrentDir(previous_);
    }
    QtBackend& backend() { return *backend_; }

private:
    ScreensApp qt_;
    TempDataDir folder_;
    std::string previous_;
    std::optional<QtBackend> backend_;
    std::optional<TApplication> application_;
};
