// TScrollBar.
#include "platform/vcl/scroll_bar.h"

#include <algorithm>

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
}

void TScrollBar::SetParams(int position, int min, int max) {
    // max below min throws before anything changes; min equal to max is allowed.
    if (max < min) throw EInvalidOperation("Scroll bar property out of range");
    // Position is clamped to the new range, and the Range notice comes before the Position notice.
    // For example, SetMax(50) at position 80 clamps to 50, sends both notices and fires OnChange.
    // OnChange fires only when the position really moves.
    position = std::clamp(position, min, max);
    if (min != min_ || max != max_) {
        min_ = min;
        max_ = max;
        Changed("Range");
    }
    if (position == position_) return;
    position_ = position;
    Changed("Position");
    if (OnChange) OnChange(this);
}

void TScrollBar::SetPageSize(int value) {
    if (pageSize_ == value) return;
    pageSize_ = value;
    Changed("PageSize");
}

void TScrollBar::UserScroll(TScrollCode code, int position) {
    // Line, page, top, bottom and end codes replace the given position; scPosition and scTrack
    // keep the one passed in.
    switch (code) {
    case scLineUp:
        position = position_ - SmallChange;
        break;
    case scLineDown:
        position = position_ + SmallChange;
        break;
    case scPageUp:
        position = position_ - LargeChange;
        break;
    case scPageDown:
        position = position_ + LargeChange;
        break;
    case scTop:
        position = min_;
        break;
    case scBottom:
        position = max_;
        break;
    case scEndScroll:
        position = position_;
        break;
    default:
        break;
    }
    position = std::clamp(position, min_, max_);
    // The position is clamped before OnScroll. The handler may change it by reference, and
    // SetPosition clamps it again.
    if (OnScroll) OnScroll(this, code, position);
    SetPosition(position);
}
