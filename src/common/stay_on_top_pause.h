// A stay-on-top window steps back while a preview runs, and comes forward again however it ends.
#pragma once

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
