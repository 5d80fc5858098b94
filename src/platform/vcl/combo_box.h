// TComboBox: a list of items with a free-typed text. Only the user's pick or typing fires OnChange;
// setting ItemIndex or Text in code fires nothing.
#pragma once

#include "platform/vcl/control.h"
#include "platform/vcl/strings.h"

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);

    TStrings& Items() { return items_; }
    const TStrings& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value); // also shows the item's text; -1 clears the selection
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle value);
    int DropDownCount = 8;

    TNotifyEvent OnChange;

    void SetText(const std::string& value) override;
    // The user picks an item from the list (fires OnChange even for the item already chosen).
    void UserPick(int index);
    // The user types a text (not in a drop-down list).
    void UserText(const std::string& text);

protected:
    void DefaultKeyPress(char32_t key) override;

private:
    void ItemsChanged();

    TStrings items_;
    int itemIndex_ = -1;
    TComboBoxStyle style_ = csDropDown;
    bool quiet_ = false;
};
