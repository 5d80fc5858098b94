// TForm and TScreen: showing, closing, modal showing, activation and focus.
#include "platform/vcl/forms.h"

#include <algorithm>

#include "platform/db/db_error.h"
#include "platform/vcl/application.h"
#include "platform/vcl/backend.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/user_input.h"

// A single static screen. Each TForm registers with it through Screen in its constructor.
static TScreen screenInstance;
TScreen* Screen = &screenInstance;

namespace {
const char* kCannotFocus = "Cannot focus a disabled or invisible window";

// Focusable controls inside a container, in tab order, depth first.
void CollectTabStops(const TWinControl* parent, std::vector<TWinControl*>& out) {
    // A control is added before its children, so the order is the container first and then its
    // contents. Children of a container that cannot take focus are still visited.
    for (TWinControl* c : parent->TabList()) {
        if (c->TabStop && c->CanFocus()) out.push_back(c);
        CollectTabStops(c, out);
    }
}

// A close whose writes the moved folder refused: the lines being entered in the window's grids go
// unstored, so that nothing of them is written later.
void DropRefusedLines(const TWinControl* parent) {
    // Searches nested containers, but not inside a grid itself.
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* grid = dynamic_cast<TDBGrid*>(parent->Controls(i)))
            grid->Line().Drop();
        else if (auto* inner = dynamic_cast<TWinControl*>(parent->Controls(i)))
            DropRefusedLines(inner);
}

// Returns the first button, depth first, that can take focus and is either the Cancel button or
// the Default one, whichever is asked for.
TButton* FindButton(const TWinControl* parent, bool cancel) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (auto* b = dynamic_cast<TButton*>(c); b && (cancel ? b->Cancel : b->Default()) && b->CanFocus())
            return b;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (TButton* b = FindButton(w, cancel)) return b;
    }
    return nullptr;
}
} // namespace

// Forms start hidden and join Screen's list at once.
TForm::TForm(TComponent* owner) : TWinControl(owner) {
    InitVisible(false);
    Screen->Add(this);
}

// Also removing the form from the modal stack leaves no pointer to it there if it is destroyed
// while modal.
TForm::~TForm() {
    Screen->Remove(this);
    if (Application) std::erase(Application->modalStack_, this);
}

void TForm::SetFormStyle(TFormStyle value) {
    if (formStyle_ == value) return;
    formStyle_ = value;
    Changed("FormStyle");
}

void TForm::SetPosition(TPosition value) {
    if (position_ == value) return;
    position_ = value;
    Changed("Position");
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
    if (borderStyle_ == value) return;
    borderStyle_ = value;
    Changed("BorderStyle");
    Realign(); // the frame changes the client area
}

void TForm::SetBorderIcons(TBorderIcons value) {
    if (borderIcons_ == value) return;
    borderIcons_ = value;
    Changed("BorderIcons");
}

void TForm::SetWindowState(TWindowState value) {
    if (windowState_ == value) return;
    windowState_ = value;
    if (Visible()) ApplyWindowState();
    Changed("WindowState");
}

void TForm::SetMenu(TMainMenu* value) {
    menu_ = value;
    Changed("Menu");
    // A menu takes 19 pixels of client height, so the controls are laid out again.
    Realign();
}

// Frame sizes (3 or 4 pixels a side, a 19- or 15-pixel caption), so that client and outer sizes relate as
// the windows' layouts expect.
int TForm::FrameWidth() const {
    switch (borderStyle_) {
    case bsNone:
        return 0;
    case bsSizeable:
    case bsSizeToolWin:
        return 4;
    default:
        return 3;
    }
}

int TForm::CaptionHeight() const {
    switch (borderStyle_) {
    case bsNone:
        return 0;
    case bsToolWindow:
    case bsSizeToolWin:
        return 15;
    default:
        return 19;
    }
}

int TForm::ClientWidth() const {
    return Width() - 2 * FrameWidth();
}

int TForm::ClientHeight() const {
    // For example, a sizeable window 400 pixels tall with a menu: 400 - 8 - 19 - 19 = 354.
    return Height() - 2 * FrameWidth() - CaptionHeight() - (menu_ ? 19 : 0);
}

void TForm::SetClientWidth(int value) {
    SetWidth(value + 2 * FrameWidth());
}

void TForm::SetClientHeight(int value) {
    // The inverse of ClientHeight, so setting a client height and reading it back gives the same
    // value.
    SetHeight(value + 2 * FrameWidth() + CaptionHeight() + (menu_ ? 19 : 0));
}

void TForm::SetBounds(int left, int top, int width, int height) {
    if (zoomed_) { // a maximised window keeps its size; the bounds are those it gets back when restored
        normalBounds_[0] = left, normalBounds_[1] = top, normalBounds_[2] = width, normalBounds_[3] = height;
        return;
    }
    TWinControl::SetBounds(left, top, width, height);
}

void TForm::SetMaximizedBounds(int left, int top, int width, int height) {
    // Takes effect only while maximised; otherwise the call is ignored.
    if (zoomed_) TWinControl::SetBounds(left, top, width, height);
}

std::array<int, 4> TForm::NormalBounds() const {
    // While maximised, these are the bounds saved for restoring, not the current ones.
    if (zoomed_) return {normalBounds_[0], normalBounds_[1], normalBounds_[2], normalBounds_[3]};
    return {Left(), Top(), Width(), Height()};
}

void TForm::ApplyWindowState() {
    // The bounds are saved before zooming so that a later restore can put the window back. The
    // frame is pushed off-screen on every side: with frame 4 on an 800-pixel screen, left is -4
    // and width is 808. Only maximising changes the bounds; other states just restore.
    if (windowState_ == wsMaximized && !zoomed_) {
        normalBounds_[0] = Left(), normalBounds_[1] = Top(), normalBounds_[2] = Width(),
        normalBounds_[3] = Height();
        int frame = FrameWidth();
        TWinControl::SetBounds(-frame, -frame, Screen->Width() + 2 * frame, Screen->Height() + 2 * frame);
        zoomed_ = true;
    } else if (windowState_ != wsMaximized && zoomed_) {
        zoomed_ = false;
        TWinControl::SetBounds(normalBounds_[0], normalBounds_[1], normalBounds_[2], normalBounds_[3]);
    }
}

// Centring happens at the first showing only; afterwards the window keeps where it was.
void TForm::PlaceOnShow() {
    int x = Left(), y = Top();
    TForm* main = Application ? Application->MainForm() : nullptr;
    switch (position_) {
    case poMainFormCenter:
        if (main && main != this) {
            // Centres on the main form. For example, a main form at left 100 and 600 wide, with
            // this form 200 wide, gives x = 100 + 200 = 300.
            x = main->Left() + (main->Width() - Width()) / 2;
            y = main->Top() + (main->Height() - Height()) / 2;
            break;
        }
        // A form that is itself the main form, or has none, is centred on the screen. The values
        // are clamped at 0 so that an oversized window keeps its top-left corner visible.
        [[fallthrough]];
    case poScreenCenter:
    case poDesktopCenter:
        x = std::max(0, (Screen->Width() - Width()) / 2);
        y = std::max(0, (Screen->Height() - Height()) / 2);
        break;
    default:
        break;
    }
    // After one placement the position becomes poDesigned, so later showings keep wherever the
    // window was.
    if (position_ != poDesigned && position_ != poDefault) {
        SetBounds(x, y, Width(), Height());
        position_ = poDesigned;
    }
    ApplyWindowState();
}

void TForm::SetVisible(bool value) {
    // Showing a window that is already visible only raises and activates it; OnShow does not run
    // again.
    if (value && Visible()) {
        BringToFront();
        Screen->Activate(this);
        return;
    }
    if (!value && !Visible()) return;
    TWinControl::SetVisible(value);
    if (value) {
        try { // as on the platform, a failing OnShow is reported and the window shows all the same
            if (OnShow) OnShow(this);
        } catch (...) {
            Application->HandleException();
        }
        // Placement comes after OnShow, so sizes set there are used for centring.
        PlaceOnShow();
        Screen->Activate(this);
    } else {
        // Hiding a modal window that has no result yet gives it mrCancel.
        if (modal_ && modalResult_ == mrNone) modalResult_ = mrCancel;
        if (OnHide) OnHide(this);
        // Screen then activates the most recently active form that is still visible.
        Screen->Deactivated(this);
    }
}

bool TForm::Active() const {
    return Screen->ActiveForm() == this;
}

// Closes each grid's line in this window and its nested containers.
void LeaveLinesOnClose(const TWinControl& window) {
    for (int i = 0; i < window.ControlCount(); ++i)
        if (auto* grid = dynamic_cast<TDBGrid*>(window.Controls(i)))
            grid->Line().Close();
        else if (auto* inner = dynamic_cast<TWinControl*>(window.Controls(i)))
            LeaveLinesOnClose(*inner);
}

// Only a FolderMoved database error is reported and turned into false. Any other exception passes
// through unchanged.
bool WriteOnClose(const std::function<void()>& write) {
    try {
        write();
        return true;
    } catch (const EDatabaseError& error) {
        if (error.Kind() != DbFailure::FolderMoved) throw;
        Application->HandleException();
        return false;
    }
}

bool TForm::CloseQuery() {
    bool canClose = true;
    // The handler may set canClose to false to refuse the close.
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    // A modal window closes by getting a result. ModalEnded then asks the close questions.
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    TCloseAction action = caHide;
    // CloseQuery and OnClose run inside WriteOnClose. If their writes are refused, the grids'
    // lines are dropped and the window hides anyway.
    const bool written = WriteOnClose([&] {
        if (!CloseQuery())
            action = caNone;
        else if (OnClose)
            OnClose(this, action);
    });
    if (!written) {
        DropRefusedLines(this);
        action = caHide;
    }
    if (action == caNone) return;
    // Closing the main form ends the application instead of hiding it.
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Hide(); // caFree too: every window lives for the whole run
}

// Runs the command with the grids' lines closed first. If the writes are refused, the lines are
// dropped and a plain Close follows.
void TForm::CloseByButton(const std::function<void()>& command) {
    const bool written = WriteOnClose([&] {
        LeaveLinesOnClose(*this);
        command();
    });
    if (written) return;
    DropRefusedLines(this);
    Close(); // what the close writes is refused too, and said no more
}

void TForm::SetModalResult(TModalResult value) {
    modalResult_ = value;
    // Records whether the result was set during a user action, so that ModalEnded runs the close
    // as part of that action.
    closeAskedByAction_ = value != mrNone && UserInput::ActionUnderWay();
    Changed("ModalResult");
}

TModalResult TForm::ShowModal() {
    // A window that is visible, disabled or already modal cannot be shown modally.
    if (Visible() || !Enabled() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
    std::vector<TForm*> disabled;
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TForm* f = Screen->Forms(i); f != this && f->Visible()) {
            // A count rather than a flag, so nested modal windows each disable and re-enable the
            // other visible forms in turn.
            ++f->disabledByModal_;
            f->Changed("DisabledByModal");
            disabled.push_back(f);
        }
    // The cursor is default during the modal run and restored afterwards.
    TCursor savedCursor = Screen->Cursor;
    Screen->Cursor = crDefault;
    modal_ = true;
    modalEnded_ = false;
    Application->modalStack_.push_back(this);
    // Runs on both the normal and the exception path, so the modal stack, the disabled forms, the
    // cursor and the visibility are always put back.
    auto restore = [&] {
        std::erase(Application->modalStack_, this);
        for (TForm* f : disabled) {
            --f->disabledByModal_;
            f->Changed("DisabledByModal");
        }
        Screen->Cursor = savedCursor;
        modal_ = false;
        Hide();
    };
    try {
        Show();
        // The result is cleared after Show, so a value set before or while showing does not end
        // the run at once.
        modalResult_ = mrNone;
        GetBackend().RunModal(this);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return modalResult_;
}

bool TForm::ModalEnded() {
    // Once true, it stays true until the next ShowModal.
    if (modalEnded_) return true;
    // A message dispatched while the close asks its questions (a timer's tick) finds the close under way.
    if (endingModal_) return false;
    // Decided's destructor clears the flag on every exit, exceptions included.
    endingModal_ = true;
    struct Decided {
        bool& ending;
        ~Decided() { ending = false; }
    } decided{endingModal_};
    // When the application is terminating, the run ends with mrCancel and no close questions are
    // asked.
    if (Application->Terminated()) {
        modalResult_ = mrCancel;
    } else if (modalResult_ != mrNone) {
        TCloseAction action = caNone;
        try {
            bool written = true;
            auto close = [&] {
                written = WriteOnClose([&] {
                    if (CloseQuery()) {
                        action = caHide;
                        if (OnClose) OnClose(this, action);
                    }
                });
            };
            if (closeAskedByAction_) {
                // The close a click asked for is part of that click, whichever window it showed meanwhile:
                // its writes are checked as the click's.
                closingForAction_ = true;
                struct Closing {
                    bool& flag;
                    ~Closing() { flag = false; }
                } closing{closingForAction_};
                // Already inside an action, the close runs at once; otherwise it runs as a
                // continuation of that action.
                if (UserInput::ActionUnderWay())
                    close();
                else
                    UserInput::ContinueAction(close);
            } else {
                close();
            }
            if (!written) {
                DropRefusedLines(this);
                action = caHide;
            }
        } catch (...) { // a close that fails keeps the window open, as a refused one does
            modalResult_ = mrNone;
            throw;
        }
        // A refusing CloseQuery, or an OnClose that leaves caNone, clears the result so the modal
        // run goes on.
        if (action == caNone) modalResult_ = mrNone;
    }
    modalEnded_ = modalResult_ != mrNone;
    return modalEnded_;
}

void TForm::DoCreate() {
    try { // as on the platform, a failing OnCreate is reported and creation goes on
        if (OnCreate) OnCreate(this);
    } catch (...) {
        Application->HandleException();
    }
}

void TForm::SetActiveControl(TWinControl* control) {
    FocusControl(control);
}

void TForm::FocusControl(TWinControl* control) {
    // Null is accepted and clears the focus.
    if (control && (control->ParentForm() != this || !control->CanFocus()))
        throw EInvalidOperation(kCannotFocus);
    activeControl_ = control;
    // A form that is not active only remembers the control; Activate moves the focus there later.
    if (Active()) MoveFocus(control);
}

void TForm::MoveFocus(TWinControl* control) {
    if (focusedControl_ == control) return;
    TWinControl* old = focusedControl_;
    if (old) {
        try {
            old->DoExit();
        } catch (...) { // a refusing OnExit keeps the focus where it was
            activeControl_ = old;
            throw;
        }
    }
    // OnExit of the old control has already run; the new control gets DoEnter after Changed.
    focusedControl_ = control;
    Changed("Focus");
    if (control) control->DoEnter();
}

// Clears any reference to the control or to something inside it. The focused control is cleared
// only when the control is being removed.
void TForm::Defocus(const TControl* control, bool removing) {
    auto* container = dynamic_cast<const TWinControl*>(control);
    auto inside = [&](const TWinControl* c) {
        return c && (c == control || (container && container->Contains(c)));
    };
    if (inside(activeControl_)) activeControl_ = nullptr;
    if (removing && inside(focusedControl_)) focusedControl_ = nullptr;
}

void TForm::SelectNext(TWinControl* current, bool forward) {
    std::vector<TWinControl*> stops;
    CollectTabStops(this, stops);
    if (stops.empty()) return;
    auto it = std::find(stops.begin(), stops.end(), current);
    int n = static_cast<int>(stops.size());
    // Wraps around. With 3 stops and current at 2, forward gives (2+1)%3 = 0; backward from 0
    // gives (0+2)%3 = 2. A control not among the stops starts at the first stop, or the last one
    // going backward.
    int index = it == stops.end() ? (forward ? 0 : n - 1)
                                  : (static_cast<int>(it - stops.begin()) + (forward ? 1 : n - 1)) % n;
    FocusControl(stops[index]);
}

bool TForm::DialogKey(WORD key, TShiftState shift) {
    // Combinations with Alt or Ctrl are left to other handling.
    if (shift & (ssAlt | ssCtrl)) return false;
    switch (key) {
    case VK_TAB:
        SelectNext(activeControl_, !(shift & ssShift));
        return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        // Arrows move among the focusable siblings in the same parent, wrapping, and ignore
        // TabStop.
        if (!activeControl_ || !activeControl_->Parent()) return false;
        std::vector<TWinControl*> siblings;
        for (TWinControl* c : activeControl_->Parent()->TabList())
            if (c->CanFocus()) siblings.push_back(c);
        auto it = std::find(siblings.begin(), siblings.end(), activeControl_);
        if (it == siblings.end()) return false;
        int n = static_cast<int>(siblings.size());
        int step = (key == VK_RIGHT || key == VK_DOWN) ? 1 : n - 1;
        FocusControl(siblings[(static_cast<int>(it - siblings.begin()) + step) % n]);
        return true;
    }
    case VK_RETURN:
    case VK_ESCAPE: {
        TButton* button = nullptr;
        // Return clicks the focused button if there is one, else the default button; Escape looks
        // only for the Cancel button.
        if (key == VK_RETURN) button = dynamic_cast<TButton*>(focusedControl_);
        if (!button) button = FindButton(this, key == VK_ESCAPE);
        if (!button) return false;
        button->Click();
        return true;
    }
    default:
        return false;
    }
}

void TForm::Activate() {
    if (OnActivate) OnActivate(this);
    // If the remembered control cannot take focus, the first tab stop is used, or none.
    if (!activeControl_ || !activeControl_->CanFocus()) {
        std::vector<TWinControl*> stops;
        CollectTabStops(this, stops);
        activeControl_ = stops.empty() ? nullptr : stops.front();
    }
    MoveFocus(activeControl_);
}

void TForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

int TScreen::Width() const {
    return GetBackend().ScreenWidth();
}

int TScreen::Height() const {
    return GetBackend().ScreenHeight();
}

TWinControl* TScreen::ActiveControl() const {
    return activeForm_ ? activeForm_->FocusedControl() : nullptr;
}

void TScreen::Remove(TForm* form) {
    // Clears all three references, so no pointer to a destroyed form remains.
    std::erase(forms_, form);
    std::erase(activation_, form);
    if (activeForm_ == form) activeForm_ = nullptr;
}

void TScreen::Activate(TForm* form) {
    // Moving the form to the end keeps activation_ ordered by last activation, even when it is
    // already active.
    std::erase(activation_, form);
    activation_.push_back(form);
    if (activeForm_ == form) return;
    TForm* old = activeForm_;
    activeForm_ = form;
    // The old form's Deactivate runs before the new form's Activate.
    if (old) old->Deactivate();
    form->Activate();
}

void TScreen::Deactivated(TForm* form) {
    std::erase(activation_, form);
    if (activeForm_ != form) return;
    activeForm_ = nullptr;
    form->Deactivate();
    // Falls back to the most recently activated form that is still visible.
    for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
        if ((*it)->Visible()) {
            Activate(*it);
            return;
        }
}
