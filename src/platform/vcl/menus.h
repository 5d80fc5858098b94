// Main and popup menus. A caption "-" makes a separator; "&" marks the accelerator letter.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/component.h"

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    bool Checked() const { return checked_; }
    void SetChecked(bool value); // fires nothing
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    bool IsLine() const { return caption_ == "-"; }

    TMenuItem* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(index); }
    void Add(TMenuItem* item);
    TMenuItem* Find(const std::string& caption) const; // caption without "&"

    TNotifyEvent OnClick;
    void Click();

private:
    std::string caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* owner);
    TMenuItem* Items() const { return items_; }

private:
    TMenuItem* items_; // the invisible root, owned by the menu
};

class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
public:
    using TMenu::TMenu;
    TNotifyEvent OnPopup;
    void Popup(int x, int y); // the display shows it; a pick comes back as a menu-item click
};

// The caption without its "&" marks ("退出[&X]" -> "退出[X]", "&&" -> "&").
std::string StripHotkey(const std::string& caption);
