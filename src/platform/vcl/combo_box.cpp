// TComboBox.
#include "platform/vcl/combo_box.h"

#include "platform/vcl/edits.h"

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner), items_([this] { ItemsChanged(); }) {
    TabStop = true;
    SetColor(clWindow);
}

void TComboBox::ItemsChanged() {
    // A selection past the new end becomes -1 instead of moving to the last item, and the shown
    // text is left as it was.
    if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
    Changed("Items");
}

void TComboBox::SetItemIndex(int value) {
    // Out-of-range values become -1. There is no equality check, so the notice and the text update
    // happen even for the current index.
    if (value < 0 || value >= items_.Count()) value = -1;
    itemIndex_ = value;
    Changed("ItemIndex");
    // Calls the base SetText directly, bypassing this class's override, which would look the text
    // up in the items again.
    TControl::SetText(value >= 0 ? items_[value] : std::string());
}

void TComboBox::SetStyle(TComboBoxStyle value) {
    if (style_ == value) return;
    style_ = value;
    Changed("Style");
}

void TComboBox::SetText(const std::string& value) {
    int index = items_.IndexOf(value);
    // In a drop-down list the text must be an item: an unknown text gives index -1, which clears
    // the text.
    if (style_ == csDropDownList) {
        SetItemIndex(index);
        return;
    }
    // In csDropDown any text is kept, and ItemIndex follows it, becoming -1 when IndexOf finds no
    // item.
    itemIndex_ = index;
    Changed("ItemIndex");
    TControl::SetText(value);
}

void TComboBox::UserPick(int index) {
    SetItemIndex(index);
    if (OnChange) OnChange(this);
}

void TComboBox::UserText(const std::string& text) {
    // Typing into a drop-down list is ignored, and an unchanged text fires no OnChange.
    if (style_ == csDropDownList || text == Text()) return;
    SetText(text);
    if (OnChange) OnChange(this);
}

void TComboBox::DefaultKeyPress(char32_t key) {
    // The key is applied to the current text and passed through UserText, so a drop-down list
    // ignores it.
    UserText(TypedText(Text(), key));
}
