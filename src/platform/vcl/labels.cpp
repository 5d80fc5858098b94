// TLabel and TImage.
#include "platform/vcl/labels.h"

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {}

// The picture's change notice is reported as a "Picture" change of the image, the same way the
// setters below report theirs.
TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_([this] { Changed("Picture"); }) {}

void TImage::SetTransparent(bool value) {
    if (transparent_ == value) return;
    transparent_ = value;
    Changed("Transparent");
}

void TImage::SetStretch(bool value) {
    if (stretch_ == value) return;
    stretch_ = value;
    Changed("Stretch");
}
