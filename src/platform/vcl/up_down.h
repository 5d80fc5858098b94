// TUpDown: a pair of arrows that steps a number and writes it into its associated edit. Moving it, in
// code or by the user, rewrites the edit, which fires the edit's OnChange.
#pragma once

#include "platform/vcl/control.h"

enum TUDBtnType { btNext, btPrev };
using TUDClickEvent = std::function<void(TObject* sender, TUDBtnType button)>;

class TUpDown : public TWinControl {
public:
    explicit TUpDown(TComponent* owner);

    TWinControl* Associate() const { return associate_; }
    void SetAssociate(TWinControl* edit);
    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    // Read through the associated edit, as the platform does: a valid number in range there is the position.
    int Position() const;
    void SetPosition(int value);
    int Increment = 1;
    bool Thousands = true;
    bool Wrap = false;

    TUDClickEvent OnClick;

    // One step up (btNext) or down (btPrev), as a click on an arrow.
    void UserStep(TUDBtnType button);

private:
    void WriteAssociate();

    TWinControl* associate_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    mutable int position_ = 0;
};
