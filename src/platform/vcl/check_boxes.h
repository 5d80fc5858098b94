// Check boxes, radio buttons and radio groups. Changing their state in code runs OnClick just as the
// user's click does, and only on a real change.
#pragma once

#include <memory>

#include "platform/vcl/control.h"
#include "platform/vcl/strings.h"

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);

    bool Checked() const { return checked_; }
    void SetChecked(bool value); // fires OnClick when the state changes
    void UserClick() override;   // toggles
    bool WantsKey(WORD key) const override;

protected:
    void DefaultKeyPress(char32_t key) override; // Space toggles

private:
    bool checked_ = false;
};

// Checking one radio button unchecks its siblings (same parent). Only becoming checked fires OnClick;
// code may uncheck every button of a group.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* owner);

    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    void UserClick() override { SetChecked(true); }
    bool TakesFocusOnClick() const override { return true; }
    bool WantsKey(WORD key) const override;

private:
    bool checked_ = false;
};

// A group box of radio buttons built from Items. Setting ItemIndex fires OnClick unless it is -1 or
// unchanged; an index past the end selects the last item.
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* owner);

    TStrings& Items() { return items_; }
    const TStrings& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);
    int Columns() const { return columns_; }
    void SetColumns(int value);

    void UserPick(int index) { SetItemIndex(index); }

private:
    TStrings items_;
    int itemIndex_ = -1;
    int columns_ = 1;
};
