// TForm, a window: shown and hidden (never recreated), closed through OnCloseQuery/OnClose, shown modally
// until it gets a modal result. TScreen: the screen's size and the active window.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/control.h"

class TMainMenu;

enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// Runs the writes of a window's close. With the program folder moved away nothing can be written: that is
// said (once for the user's action) and the answer is false, so the window closes all the same, the lines
// being entered in its grids dropped. Any other failure propagates and keeps the window open.
bool WriteOnClose(const std::function<void()>& write);
// The one close path of a window's lines: every grid's line being entered is left through its owner as
// closing leaves it, and what was refused on the way goes (LineEntry::Close). A window's close runs it
// before its own writes.
void LeaveLinesOnClose(const TWinControl& window);

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition value);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons value);
    // A window drawn without a close box of its own may still get one from the desktop: that one presses
    // this button (the window's 关闭 or 取消). None: such a close box does nothing.
    TControl* CloseBoxButton = nullptr;
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState value);
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* value);

    // The client area is the window less its frame, caption bar and menu bar.
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientWidth(int value);
    void SetClientHeight(int value);
    void SetBounds(int left, int top, int width, int height) override;
    // The place the desktop gave the maximised window (the backend reports it); ignored when not maximised.
    void SetMaximizedBounds(int left, int top, int width, int height);
    // Left, top, width and height the window gets back when restored (its own bounds while not maximised).
    std::array<int, 4> NormalBounds() const;

    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    bool KeyPreview = false;
    // A window whose layout marks it visible is shown once its creation (OnCreate included) is done.
    bool DesignVisible = false;
    // A note the program shows and hides by itself while it works: the desktop offers nothing to click on
    // it (no close, minimise or maximise button).
    bool BusyNote = false;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;

    // Show on a hidden window shows it (OnShow); on a shown one it only brings it forward.
    void SetVisible(bool value) override;
    bool Active() const;
    // Close hides the window after OnCloseQuery and OnClose agree; on a modal window it ends the showing.
    void Close();
    // Runs the command of the window's own close button as a close: the lines being entered in the
    // window's grids are left as closing leaves them (LeaveLinesOnClose), then the command runs. When the folder refuses a write
    // on the way (WriteOnClose), the pending lines are dropped and the window closes all the same.
    void CloseByButton(const std::function<void()>& command);
    bool CloseQuery();
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value);
    bool Modal() const { return modal_; }
    // For the modal loop: true once the modal showing is over (a modal result that OnCloseQuery and
    // OnClose accepted, or the application terminating).
    bool ModalEnded();
    // A window shown before the current modal window opened takes no input until it ends.
    bool DisabledByModal() const { return disabledByModal_ > 0; }

    bool CanFocus() const override { return false; }
    bool WantsKey(WORD) const override { return true; }

    // The window whose lines this non-modal dialog writes (杂费): the dialog's actions are line entry in
    // that window, checked against the line the dialog was opened for.
    TForm* DialogOf = nullptr;
    // The close is run as part of the user's action that asked for it: a modal result set by a click, the
    // close carried out by the modal loop after it (选择合同).
    bool ClosingForAction() const { return closingForAction_; }

    // Runs OnCreate; the window's creation (TApplication::CreateForm) calls it once the object is built.
    void DoCreate();
    // Moves the focus to a control of this window, firing OnExit and OnEnter while the window is active.
    void FocusControl(TWinControl* control);
    void SelectNext(TWinControl* current, bool forward);
    TWinControl* FocusedControl() const { return focusedControl_; }
    // Keys the window handles for its controls: Tab and arrows move the focus, Enter presses the focused
    // or the default button, Escape the cancel button. True when the key was used.
    bool DialogKey(WORD key, TShiftState shift);
    // A control of this window is hidden, disabled or destroyed: it can no longer be the active control.
    void Defocus(const TControl* control, bool removing);

private:
    friend class TScreen;
    void Activate();
    void Deactivate();
    void PlaceOnShow();
    void ApplyWindowState();
    void MoveFocus(TWinControl* control);
    int FrameWidth() const;
    int CaptionHeight() const;

    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TWindowState windowState_ = wsNormal;
    TMainMenu* menu_ = nullptr;
    TWinControl* activeControl_ = nullptr;
    TWinControl* focusedControl_ = nullptr;
    int normalBounds_[4] = {0, 0, 0, 0};
    bool zoomed_ = false;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    bool modalEnded_ = false;
    bool endingModal_ = false; // its close is being decided (a question it asks runs the event loop)
    bool closeAskedByAction_ = false; // the modal result was set by a user's action
    bool closingForAction_ = false;
    int disabledByModal_ = 0;
    friend class TApplication;
};

class TScreen {
public:
    int Width() const;
    int Height() const;
    TForm* ActiveForm() const { return activeForm_; }
    TWinControl* ActiveControl() const; // the focused control of the active window
    int FormCount() const { return static_cast<int>(forms_.size()); }
    TForm* Forms(int index) const { return forms_.at(index); }
    TCursor Cursor = crDefault;

private:
    friend class TForm;
    void Add(TForm* form) { forms_.push_back(form); }
    void Remove(TForm* form);
    void Activate(TForm* form);    // makes it the active window
    void Deactivated(TForm* form); // it was hidden: the last active shown window takes over

    std::vector<TForm*> forms_;
    std::vector<TForm*> activation_; // shown windows, most recently active last
    TForm* activeForm_ = nullptr;
};

extern TScreen* Screen;
