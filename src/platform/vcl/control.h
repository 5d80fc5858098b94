// TControl and TWinControl: geometry, visibility, text, colour, font, parent, focus, and the key and mouse
// events. Derived controls override the virtual hooks to add their own behaviour to user input.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/component.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/keys.h"

class TWinControl;
class TForm;
class TPopupMenu;

using TKeyEvent = std::function<void(TObject* sender, WORD& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char32_t& key)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TCursor { crDefault, crArrow, crHandPoint, crHourGlass, crIBeam, crHSplit };

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    TForm* ParentForm() const; // the window this control lies on (itself for a window)

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    virtual void SetBounds(int left, int top, int width, int height);
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Showing() const; // visible together with every parent up to a shown window
    // A visible windowed sibling stacked above this control covers the whole of it: the user cannot see it.
    bool CoveredBySibling() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool value);

    // Caption and Text are the same window text, as on the platform.
    const std::string& Caption() const { return text_; }
    void SetCaption(const std::string& value) { SetText(value); }
    const std::string& Text() const { return text_; }
    virtual void SetText(const std::string& value);

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& value);
    // An aligned control is placed by its parent (TWinControl::Realign); its own size counts only across.
    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor value);

    bool ShowHint = false;
    TPopupMenu* PopupMenu = nullptr;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // Runs what a click does: the control's own action, then OnClick (buttons, check boxes and so on extend
    // it).
    virtual void Click();
    void BringToFront();
    void Invalidate(); // asks the display to paint the control again
    void Repaint();    // paints it now (a no-op without a display)

    // Hooks for the user-input dispatcher; a control kind overrides what it reacts to.
    virtual bool CanFocus() const { return false; }
    virtual bool TakesFocusOnClick() const { return false; }
    virtual void UserClick() { Click(); }
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

protected:
    // Called after the window text changed (by code or by the user); edits fire OnChange here.
    virtual void TextChanged() {}
    void InitVisible(bool value) { visible_ = value; }
    using TComponent::Changed;

private:
    void RealignParent(); // after a change that moves the aligned controls of the parent
    void DefocusCovered();
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    std::string text_;
    TColor color_ = clBtnFace;
    TFont font_;
    std::string hint_;
    TAlign align_ = alNone;
    TCursor cursor_ = crDefault;
    unsigned long stackOrder_ = 0; // among its siblings, the higher lies over the lower
};

// A control without a window of its own (labels, images, speed buttons): it never takes the focus.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
};

// A control that can hold other controls and take the keyboard focus.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(index); }

    // A new client size places the aligned children again.
    void SetBounds(int left, int top, int width, int height) override;
    // Places the visible aligned children: alTop ones stacked from the
    // top, alBottom from the bottom, then alLeft from the left, alRight from the right, and alClient ones
    // get what is left. On one side the child nearest its edge goes first; on a tie `moved` (the child
    // whose change asked for this), then the order of creation.
    void Realign(const TControl* moved = nullptr);

    bool TabStop = false;
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int value);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    // This control and its parents up to the window are visible, enabled and not covered by a sibling.
    bool CanFocus() const override;
    bool TakesFocusOnClick() const override { return TabStop; }
    bool Contains(const TControl* control) const; // itself or a control inside it
    bool Focused() const;
    void SetFocus(); // EInvalidOperation when it cannot take the focus

    // Controls in tab order, then in creation order.
    std::vector<TWinControl*> TabList() const;

    // Key hooks. WantsKey: keys the control handles itself rather than the window (Tab, arrows, Enter).
    virtual bool WantsKey(WORD key) const;
    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyPress(char32_t& key);
    virtual void KeyUp(WORD& key, TShiftState shift);

protected:
    // What the control does with a key nobody swallowed (an edit inserts a character, a grid moves).
    virtual void DefaultKeyDown(WORD /*key*/, TShiftState /*shift*/) {}
    virtual void DefaultKeyPress(char32_t /*key*/) {}

private:
    friend class TControl;
    std::vector<TControl*> controls_;
    int tabOrder_ = -1;
    bool aligning_ = false;
};
