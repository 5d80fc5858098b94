// Menus and menu items.
#include "platform/vcl/menus.h"

#include <algorithm>

#include "platform/vcl/backend.h"

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
    // Children lose their back-link so that their own destructors do not erase from this item once
    // it is gone. Then this item removes itself from its parent's list.
    for (TMenuItem* item : items_)
        item->parent_ = nullptr;
    if (parent_) std::erase(parent_->items_, this);
}

void TMenuItem::SetCaption(const std::string& value) {
    caption_ = value;
    Changed("Caption");
}

void TMenuItem::SetChecked(bool value) {
    // An unchanged value sends no Changed notice; the same holds for Enabled and Visible.
    if (checked_ == value) return;
    checked_ = value;
    Changed("Checked");
}

void TMenuItem::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Changed("Enabled");
}

void TMenuItem::SetVisible(bool value) {
    if (visible_ == value) return;
    visible_ = value;
    Changed("Visible");
}

void TMenuItem::Add(TMenuItem* item) {
    // This sets the parent back-link that the destructor uses to unlink the item.
    item->parent_ = this;
    items_.push_back(item);
    Changed("Items");
}

TMenuItem* TMenuItem::Find(const std::string& caption) const {
    for (TMenuItem* item : items_)
        if (StripHotkey(item->caption_) == caption) return item;
    return nullptr;
}

void TMenuItem::Click() {
    // A disabled item, or one without a handler, ignores the click.
    if (enabled_ && OnClick) OnClick(this);
}

// The invisible root item is created with the menu as its owner.
TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) {}

void TPopupMenu::Popup(int x, int y) {
    // OnPopup runs before the backend shows the menu, so a handler can adjust items first.
    if (OnPopup) OnPopup(this);
    GetBackend().Popup(this, x, y);
}

std::string StripHotkey(const std::string& caption) {
    std::string result;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') result += '&';
            ++i;
            if (i < caption.size() && caption[i] != '&') result += caption[i];
            continue;
        }
        result += caption[i];
    }
    return result;
}
