// TUpDown.
#include "platform/vcl/up_down.h"

#include <algorithm>
#include <cstdlib>

namespace {
std::string PositionText(int value, bool thousands) {
    // Commas go before each group of three digits counted from the right: 1234567 gives
    // "1,234,567", and -1000 gives "-1,000".
    std::string digits = std::to_string(std::abs(value));
    std::string text = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (thousands && i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

bool ParsePosition(std::string text, int& value) {
    // Commas are removed wherever they stand, so "1,2,3" reads as 123.
    std::erase(text, ',');
    if (text.empty()) return false;
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // Any text left after the digits rejects the whole text, e.g. "12a".
    if (*end != '\0') return false;
    value = static_cast<int>(parsed);
    return true;
}
} // namespace

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {}

void TUpDown::SetAssociate(TWinControl* edit) {
    // The edit is overwritten with the current position at once.
    associate_ = edit;
    Changed("Associate");
    WriteAssociate();
}

void TUpDown::SetMin(int value) {
    // Neither the stored position nor the edit changes here; the next `SetPosition` applies the
    // new range.
    min_ = value;
    Changed("Min");
}

void TUpDown::SetMax(int value) {
    max_ = value;
    Changed("Max");
}

int TUpDown::Position() const {
    int value;
    // A valid in-range number in the edit becomes the cached position; otherwise the last stored
    // one is returned, e.g. after the user typed "abc".
    if (associate_ && ParsePosition(associate_->Text(), value) && value >= min_ && value <= max_)
        position_ = value;
    return position_;
}

void TUpDown::SetPosition(int value) {
    // `std::clamp` needs `min_ <= max_`.
    position_ = std::clamp(value, min_, max_);
    Changed("Position");
    WriteAssociate();
}

void TUpDown::WriteAssociate() {
    if (associate_) associate_->SetText(PositionText(position_, Thousands));
}

void TUpDown::UserStep(TUDBtnType button) {
    int value = Position() + (button == btNext ? Increment : -Increment);
    // With min 0, max 100, position 100 and Increment 1, the step gives 101: Wrap turns it into 0,
    // otherwise it stays 100.
    if (value > max_) value = Wrap ? min_ : max_;
    if (value < min_) value = Wrap ? max_ : min_;
    SetPosition(value);
    // `OnClick` runs after the edit was rewritten, so the edit's `OnChange` has already fired.
    if (OnClick) OnClick(this, button);
}
