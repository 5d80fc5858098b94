// TLabel and TImage: controls that only show something and report clicks and mouse moves.
#pragma once

#include "platform/vcl/control.h"

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    bool Transparent = false;
    bool AutoSize = true;
    bool WordWrap = false; // breaks its text into lines within its width; the height stays as set
};

// A picture on a window. Its Width may be changed at run time (a progress bar grows that way).
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);

    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);

private:
    TPicture picture_;
    bool transparent_ = false;
    bool stretch_ = false;
};
