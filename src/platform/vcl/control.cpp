// TControl and TWinControl.
#include "platform/vcl/control.h"

#include <algorithm>
#include <utility>

#include "platform/vcl/backend.h"
#include "platform/vcl/forms.h"

namespace {
// Stacking follows the order controls were placed on their parent and brought to the front.
unsigned long NextStackOrder() {
    // One counter for the whole program, so each later placement or BringToFront gets a higher
    // number than any earlier one.
    static unsigned long last = 0;
    return ++last;
}
} // namespace

TControl::TControl(TComponent* owner) : TComponent(owner), font_([this] { Changed("Font"); }) {}

TControl::~TControl() {
    // The form must stop referring to this control before the control is freed.
    if (TForm* form = ParentForm()) form->Defocus(this, true);
    // Unlinks from the parent's list, which the parent's destructor relies on to empty that list.
    if (parent_) std::erase(parent_->controls_, this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent_ == parent) return;
    if (parent_) {
        // The focus is cleared while the old parent chain is still in place, so ParentForm finds
        // the old form. A form being reparented does not defocus itself.
        if (TForm* form = ParentForm(); form && form != this) form->Defocus(this, true);
        std::erase(parent_->controls_, this);
    }
    // The old parent is kept because an aligned control leaving it frees space there, which the
    // realign below fills.
    TWinControl* old = std::exchange(parent_, parent);
    if (parent_) parent_->controls_.push_back(this);
    // Changing the parent, even to null, puts the control above all its new siblings.
    stackOrder_ = NextStackOrder();
    Changed("Parent");
    if (old && align_ != alNone) old->Realign();
    RealignParent();
}

TForm* TControl::ParentForm() const {
    // The walk starts at this control itself, so a form returns itself and a control under no form
    // gives null.
    for (const TControl* c = this; c; c = c->parent_)
        if (auto* form = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(form);
    return nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // An unchanged rectangle returns before the notice and the parent's realign, so Realign
    // setting a child to the bounds it already has costs nothing.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed("Bounds");
    // An aligned child's new size can change its siblings' layout. Passing this control as `moved`
    // lets it win ties there.
    RealignParent();
}

void TControl::RealignParent() {
    if (parent_ && align_ != alNone) parent_->Realign(this);
}

void TControl::SetVisible(bool value) {
    if (visible_ == value) return;
    visible_ = value;
    Changed("Visible");
    RealignParent();
    // Hiding takes the focus away from this control. Showing can instead cover siblings, which
    // then lose the focus.
    if (!value)
        if (TForm* form = ParentForm(); form && form != this) form->Defocus(this, false);
    if (value) DefocusCovered();
}

// The siblings this control now lies over can no longer be the active control, as if they were hidden.
void TControl::DefocusCovered() {
    TForm* form = ParentForm();
    // Only a windowed control can cover others (CoveredBySibling skips the rest), so a graphic
    // control, a form, or a control without a parent or form returns at once.
    if (!parent_ || !form || form == this || !dynamic_cast<TWinControl*>(this)) return;
    for (TControl* c : parent_->controls_)
        if (c != this && c->CoveredBySibling()) form->Defocus(c, false);
}

bool TControl::Showing() const {
    if (!visible_) return false;
    if (parent_) return parent_->Showing();
    return dynamic_cast<const TForm*>(this) != nullptr;
}

bool TControl::CoveredBySibling() const {
    // A control with no area is never counted as covered.
    if (!parent_ || width_ <= 0 || height_ <= 0) return false;
    for (const TControl* c : parent_->controls_) {
        // Controls without a window of their own are painted under every windowed one.
        if (c == this || !c->visible_ || c->stackOrder_ < stackOrder_ || !dynamic_cast<const TWinControl*>(c))
            continue;
        // Full containment is needed: a sibling at 0,0 sized 100x100 covers one at 10,10 sized
        // 50x50. It does not cover one at 10,10 sized 95x50, whose right edge 105 passes 100.
        if (c->left_ <= left_ && c->top_ <= top_ && c->left_ + c->width_ >= left_ + width_ &&
            c->top_ + c->height_ >= top_ + height_)
            return true;
    }
    return false;
}

void TControl::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Changed("Enabled");
    // Only disabling affects the focus; enabling leaves it unchanged.
    if (!value)
        if (TForm* form = ParentForm(); form && form != this) form->Defocus(this, false);
}

void TControl::SetText(const std::string& value) {
    if (text_ == value) return;
    text_ = value;
    Changed("Text");
    // TextChanged runs only on a real change, so setting the same text again fires no edit's
    // OnChange.
    TextChanged();
}

void TControl::SetColor(TColor value) {
    if (color_ == value) return;
    color_ = value;
    Changed("Color");
}

void TControl::SetHint(const std::string& value) {
    if (hint_ == value) return;
    hint_ = value;
    Changed("Hint");
}

void TControl::SetAlign(TAlign value) {
    if (align_ == value) return;
    align_ = value;
    Changed("Align");
    // Any change of Align realigns the parent, including one to alNone, so the remaining aligned
    // siblings close up the freed space.
    if (parent_) parent_->Realign(this);
}

void TControl::SetCursor(TCursor value) {
    if (cursor_ == value) return;
    cursor_ = value;
    Changed("Cursor");
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::BringToFront() {
    // A fresh, highest number puts the control above every sibling, and any sibling it now fully
    // covers loses the focus.
    stackOrder_ = NextStackOrder();
    Changed("BringToFront");
    DefocusCovered();
}

void TControl::Invalidate() {
    Changed("Invalidate");
}

void TControl::Repaint() {
    Invalidate();
    GetBackend().ProcessPaint();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Deleting from the back ends the loop, because each child's destructor erases it from
    // controls_.
    while (!controls_.empty())
        delete controls_.back(); // each removes itself from the list
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    // The client size is compared before and after, since a derived ClientWidth may differ from
    // Width. Only a real client change realigns the children.
    int clientWidth = ClientWidth(), clientHeight = ClientHeight();
    TControl::SetBounds(left, top, width, height);
    if (ClientWidth() != clientWidth || ClientHeight() != clientHeight) Realign();
}

void TWinControl::Realign(const TControl* moved) {
    if (aligning_) return; // the children placed here report their new bounds back
    aligning_ = true;
    // The guard clears aligning_ on every exit from Realign, including an exception thrown by a
    // child's SetBounds.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{aligning_};
    // A negative client size is treated as zero.
    int left = 0, top = 0, right = std::max(0, ClientWidth()), bottom = std::max(0, ClientHeight());
    // The fixed side order means top and bottom rows span the full width, left and right ones only
    // the height left between them, and alClient children get the rest.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> row;
        for (TControl* c : controls_)
            if (c->Align() == align && c->Visible()) row.push_back(c);
        // The sort key is the distance from the side's edge (negated for bottom and right, so the
        // lowest or rightmost comes first), then false for `moved`, so it goes first on a tie.
        // Example: alTop children at Top 30 and 0 are placed 0 first.
        auto key = [align, moved](const TControl* c) {
            int edge = align == alTop      ? c->Top()
                       : align == alBottom ? -(c->Top() + c->Height())
                       : align == alLeft   ? c->Left()
                       : align == alRight  ? -(c->Left() + c->Width())
                                           : 0;
            return std::pair(edge, c != moved);
        };
        std::stable_sort(row.begin(), row.end(), [&](auto* a, auto* b) { return key(a) < key(b); });
        for (TControl* c : row) {
            // Recomputed for each child because each placement shrinks the free area. In a 200x100
            // client with an alTop of height 30, a later alClient gets 0,30 sized 200x70.
            int width = std::max(0, right - left), height = std::max(0, bottom - top);
            switch (align) {
            case alTop:
                // The child's SetBounds calls back into this parent's Realign, which aligning_
                // stops.
                c->SetBounds(left, top, width, c->Height());
                top += c->Height();
                break;
            case alBottom:
                bottom -= c->Height();
                c->SetBounds(left, bottom, width, c->Height());
                break;
            case alLeft:
                c->SetBounds(left, top, c->Width(), height);
                left += c->Width();
                break;
            case alRight:
                right -= c->Width();
                c->SetBounds(right, top, c->Width(), height);
                break;
            default:
                // Every alClient child gets the same remaining rectangle, so several of them
                // overlap.
                c->SetBounds(left, top, width, height);
                break;
            }
        }
    }
}

void TWinControl::SetTabOrder(int value) {
    tabOrder_ = value;
    Changed("TabOrder");
}

bool TWinControl::CanFocus() const {
    const TForm* form = ParentForm();
    if (!form) return false;
    // Checks each level from this control up to, but not including, the form.
    for (const TControl* c = this; c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled() || c->CoveredBySibling()) return false;
    return true;
}

bool TWinControl::Contains(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

bool TWinControl::Focused() const {
    const TForm* form = ParentForm();
    return form && form->Active() && form->FocusedControl() == this;
}

void TWinControl::SetFocus() {
    TForm* form = ParentForm();
    // Only a missing form throws here; every other case is left to the form's FocusControl.
    if (!form) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    form->FocusControl(this);
}

std::vector<TWinControl*> TWinControl::TabList() const {
    std::vector<TWinControl*> list;
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c)) list.push_back(w);
    std::stable_sort(list.begin(), list.end(), [](TWinControl* a, TWinControl* b) {
        // A negative tab order (the default -1) sorts as 1<<30, after every set order. stable_sort
        // keeps creation order among equal values.
        return (a->tabOrder_ < 0 ? 1 << 30 : a->tabOrder_) < (b->tabOrder_ < 0 ? 1 << 30 : b->tabOrder_);
    });
    return list;
}

bool TWinControl::WantsKey(WORD key) const {
    // Arrow keys are wanted by default; only Tab, Enter and Escape go to the window.
    return key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE;
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
    // A handler that sets key to 0 swallows it, which skips the control's default action.
    if (key) DefaultKeyDown(key, shift);
}

void TWinControl::KeyPress(char32_t& key) {
    if (OnKeyPress) OnKeyPress(this, key);
    // As in KeyDown, a handler can set key to 0 to stop the default typing.
    if (key) DefaultKeyPress(key);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}
