// TCheckBox, TRadioButton, TRadioGroup.
#include "platform/vcl/check_boxes.h"

namespace {
// Tab, Enter, Escape and the four arrow keys are left to the window. VK_LEFT to VK_DOWN is checked
// as one range of key codes.
bool IsArrowOrDialogKey(WORD key) {
    return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || (key >= VK_LEFT && key <= VK_DOWN);
}
} // namespace

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
}

void TCheckBox::SetChecked(bool value) {
    if (checked_ == value) return;
    checked_ = value;
    Changed("Checked");
    // Click runs only after a real change, so setting Checked from code fires OnClick just as the
    // user's toggle does.
    Click();
}

void TCheckBox::UserClick() {
    SetChecked(!checked_);
}

bool TCheckBox::WantsKey(WORD key) const {
    return !IsArrowOrDialogKey(key);
}

void TCheckBox::DefaultKeyPress(char32_t key) {
    if (key == ' ') UserClick();
}

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {}

void TRadioButton::SetChecked(bool value) {
    if (checked_ == value) return;
    checked_ = value;
    // Only the checked button of a group is a tab stop, so Tab enters the group at its selection.
    TabStop = value;
    Changed("Checked");
    // Unchecking stops here: siblings are not touched and no OnClick fires.
    if (!value) return;
    // Each sibling gets SetChecked(false). One that is already unchecked returns early, and none
    // of these calls reaches Click, so only this button fires OnClick.
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i)); sibling && sibling != this)
                sibling->SetChecked(false);
    Click();
}

bool TRadioButton::WantsKey(WORD key) const {
    return !IsArrowOrDialogKey(key);
}

TRadioGroup::TRadioGroup(TComponent* owner)
    : TWinControl(owner), items_([this] {
          // Removing items below the selection moves it to the last remaining item, or to -1 when
          // the list becomes empty (Count 0 gives -1). Only an Items notice is sent, with no
          // ItemIndex notice and no OnClick.
          if (itemIndex_ >= items_.Count()) itemIndex_ = items_.Count() - 1;
          Changed("Items");
      }) {
    TabStop = true;
}

void TRadioGroup::SetItemIndex(int value) {
    // Clamped into -1..Count-1. With 3 items, 7 becomes 2 and -5 becomes -1; with no items, any
    // value becomes -1.
    if (value < -1) value = -1;
    if (value >= items_.Count()) value = items_.Count() - 1;
    if (value == itemIndex_) return;
    itemIndex_ = value;
    Changed("ItemIndex");
    // Clearing to -1 sends the notice but not OnClick.
    if (value >= 0) Click();
}

void TRadioGroup::SetColumns(int value) {
    if (columns_ == value) return;
    columns_ = value;
    Changed("Columns");
}
