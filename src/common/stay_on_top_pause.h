// A stay-on-top window steps back while a preview runs, and comes forward again however it ends.
#pragma once

#include <string>

#include "platform/vcl/forms.h"

class StayOnTopPause {
public:
    explicit StayOnTopPause(TForm* window)
        : window_(window && window->FormStyle() == fsStayOnTop ? window : nullptr) {
        if (window_) window_->SetFormStyle(fsNormal);
    }
    ~StayOnTopPause() {
        if (window_) window_->SetFormStyle(fsStayOnTop);
    }
    StayOnTopPause(const StayOnTopPause&) = delete;
    StayOnTopPause& operator=(const StayOnTopPause&) = delete;

private:
    TForm* window_;
};

// Hands the file to the desktop. The shown windows that stay on top step back, so that the program that
// opens it comes up in front of them; they stay on top again once the person comes back to this program
// or clicks or types into one of its windows, or at once when the desktop cannot open it. False in that
// case.
bool OpenInFront(const std::string& path);
