// Building a window's controls as its layout declares them: kind, name, parent, bounds and caption.
#pragma once

#include <string>

#include "platform/vcl/control.h"

// A control owned by `owner` (its window), placed in `parent`.
template <class T>
T* NewControl(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width,
              int height, const std::string& caption = "") {
    auto* control = new T(owner);
    control->Name = name;
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    if (!caption.empty()) control->SetCaption(caption);
    return control;
}
