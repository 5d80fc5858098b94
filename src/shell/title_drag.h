// Dragging a borderless window by its title picture. A press stores the pointer as the origin (a press on
// the picture's left edge, x = 0, starts no drag); each move then shifts the window by the pointer's
// offset from it; release ends the drag.
#pragma once

#include "platform/vcl/forms.h"

class TitleDrag {
public:
    void Down(int x, int y) {
        x_ = x;
        y_ = y;
    }
    void Move(TForm* form, int x, int y) const {
        if (x_ <= 0) return;
        form->SetLeft(form->Left() + x - x_);
        form->SetTop(form->Top() + y - y_);
    }
    void Up() { x_ = 0; }

private:
    int x_ = 0;
    int y_ = 0;
};
