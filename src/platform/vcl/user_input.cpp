// The user-input dispatcher.
#include "platform/vcl/user_input.h"

#include <deque>
#include <vector>

#include "platform/vcl/application.h"
#include "platform/vcl/calendars.h"
#include "platform/vcl/check_boxes.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/edits.h"
#include "platform/vcl/media.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/timers.h"

namespace {
// Filled by `InjectKey`; only the outermost `Dispatch` delivers these, oldest first.
struct InjectedKey {
    WORD key;
    TShiftState shift;
};
std::deque<InjectedKey> injected;
// True while the outermost dispatch delivers injected keys; dispatches run meanwhile neither count
// a new action nor deliver keys themselves.
bool draining = false;
unsigned long actionNumber = 0;
// The modal windows open as each dispatch running began, innermost last. A dispatch inside another (a
// display event handled while a message box waits) belongs to its action, unless a modal window opened
// in between: what the person does in that window is an action of its own.
std::vector<size_t> running;

size_t ModalDepth() {
    // Without an Application every dispatch sits at depth 0.
    return Application ? Application->ModalStack().size() : 0;
}

// One message of the loop: an escaping exception goes to the exception box, then the innermost modal
// window ends if its modal result was set.
void RunMessage(const std::function<void()>& action) {
    try {
        action();
        // `ModalEnded` runs only when the action returned normally; an exception skips it.
        if (Application && !Application->ModalStack().empty()) Application->ModalStack().back()->ModalEnded();
    } catch (...) {
        // Without an Application the exception reaches the caller.
        if (!Application) throw;
        Application->HandleException();
    }
}

// A key goes to the focused control of the active window: OnKeyDown, then the character to OnKeyPress,
// then OnKeyUp. The window's key preview comes first; keys the control does not want are the window's.
void DeliverKey(WORD key, TShiftState shift) {
    TForm* form = Screen->ActiveForm();
    // With no active window the key is dropped.
    if (!form) return;
    TWinControl* control = form->FocusedControl() ? form->FocusedControl() : form;
    // When the control does not want the key and the window's `DialogKey` takes it, no key event
    // fires at all.
    if (!control->WantsKey(key) && form->DialogKey(key, shift)) return;
    bool preview = form->KeyPreview && control != form;
    WORD down = key;
    // The preview receives `down` by reference; if it sets it to 0 the control's `OnKeyDown` is
    // skipped. The same holds for the character and for `up` below.
    if (preview) form->KeyDown(down, shift);
    if (down) control->KeyDown(down, shift);
    char32_t ch = KeyChar(key, shift);
    // A tab character reaches `OnKeyPress` only in a control that wants the tab key.
    if (ch == 9 && !control->WantsKey(VK_TAB)) ch = 0;
    if (ch && preview) form->KeyPress(ch);
    if (ch) control->KeyPress(ch);
    WORD up = key;
    if (preview) form->KeyUp(up, shift);
    if (up) control->KeyUp(up, shift);
}

void Require(bool usable, const std::string& what) {
    if (!usable) throw EInvalidOperation("The user cannot reach " + what);
}

std::string Describe(const TComponent* c) {
    return c->Name.empty() ? std::string("a control") : c->Name;
}

// The user's action starts by bringing the control's window forward and, for controls that take the
// focus on a click, focusing it (which fires OnExit of the control left).
void Reach(TControl* control) {
    TForm* form = control->ParentForm();
    if (!form->Active()) form->Show();
    if (control->TakesFocusOnClick())
        if (auto* w = dynamic_cast<TWinControl*>(control); w && form->FocusedControl() != w) w->SetFocus();
}

bool MenuItemUsable(const TMenuItem* item) {
    for (const TMenuItem* i = item; i; i = i->Parent())
        if (!i->Enabled() || !i->Visible()) return false;
    for (const TComponent* owner = item->Owner(); owner; owner = owner->Owner())
        if (auto* form = dynamic_cast<const TForm*>(owner)) return !form->DisabledByModal();
    return true;
}
} // namespace

bool UserInput::CanUse(const TControl* control) {
    if (!control || !control->Showing()) return false;
    // The control and every parent must be enabled and uncovered.
    for (const TControl* c = control; c; c = c->Parent())
        if (!c->Enabled() || c->CoveredBySibling()) return false;
    TForm* form = control->ParentForm();
    return form && !form->DisabledByModal();
}

unsigned long UserInput::ActionNumber() {
    return actionNumber;
}

bool UserInput::ActionUnderWay() {
    // A modal window opened since the innermost dispatch began raises the depth, so the waiting
    // action reports false.
    return !running.empty() && running.back() == ModalDepth();
}

void UserInput::ContinueAction(const std::function<void()>& step) {
    // Unlike `Dispatch`, this counts no action, sends escaping exceptions to the caller, and
    // delivers no injected keys.
    running.push_back(ModalDepth());
    struct Running {
        // The pop happens even when the step throws, so `running` stays balanced.
        ~Running() { running.pop_back(); }
    } ran;
    step();
}

void UserInput::Dispatch(const std::function<void()>& action) {
    const size_t modal = ModalDepth();
    // Example: a click at depth 0 opens a message box (depth 1); a click in the box finds 0 on
    // top, not 1, and counts as a new action. A display event at depth 0 during the first click
    // does not.
    if (!draining && (running.empty() || running.back() != modal)) ++actionNumber;
    running.push_back(modal);
    struct Running {
        ~Running() { running.pop_back(); }
    } ran;
    RunMessage(action);
    // Nested dispatches leave the queue to this outer one, so keys keep their injection order.
    if (draining) return; // an outer dispatch delivers them, in the order they were injected
    struct Draining {
        Draining() { draining = true; }
        ~Draining() { draining = false; }
    } guard;
    // Each key runs as its own message, so one key's exception does not drop the rest. Keys
    // injected by key handlers join this queue and are delivered in this loop too.
    while (!injected.empty()) {
        InjectedKey next = injected.front();
        injected.pop_front();
        RunMessage([&] { DeliverKey(next.key, next.shift); });
    }
}

void UserInput::Click(TControl* control) {
    // An unreachable control throws `EInvalidOperation` to the caller before dispatching, so no
    // exception box shows and no action is counted.
    Require(CanUse(control), Describe(control));
    Dispatch([&] {
        Reach(control);
        // The press lands on the control's centre.
        int x = control->Width() / 2, y = control->Height() / 2;
        control->MouseDown(mbLeft, ssLeft, x, y);
        control->UserClick();
        control->MouseUp(mbLeft, 0, x, y);
    });
}

void UserInput::DblClick(TControl* control) {
    Click(control);
    // The double click runs as a second dispatch, after the click's injected keys are delivered,
    // and it counts as its own action.
    Dispatch([&] {
        if (control->OnDblClick) control->OnDblClick(control);
    });
}

void UserInput::Focus(TWinControl* control) {
    Require(CanUse(control), Describe(control));
    Dispatch([&] {
        TForm* form = control->ParentForm();
        if (!form->Active()) form->Show();
        control->SetFocus();
    });
}

void UserInput::Type(TControl* control, const std::string& text) {
    Require(CanUse(control), Describe(control));
    Dispatch([&] {
        auto* w = dynamic_cast<TWinControl*>(control);
        // This throw happens inside the dispatch, so with an Application it shows as the exception
        // box instead of reaching the caller.
        if (!w) throw EInvalidOperation("Nothing can be typed into " + Describe(control));
        TForm* form = w->ParentForm();
        if (!form->Active()) form->Show();
        if (form->FocusedControl() != w) w->SetFocus();
        if (auto* edit = dynamic_cast<TCustomEdit*>(w))
            edit->UserText(text);
        else if (auto* combo = dynamic_cast<TComboBox*>(w))
            combo->UserText(text);
        else
            throw EInvalidOperation("Nothing can be typed into " + Describe(control));
    });
}

void UserInput::PressKey(TWinControl* control, WORD key, TShiftState shift) {
    Require(CanUse(control), Describe(control));
    Dispatch([&] {
        TForm* form = control->ParentForm();
        if (!form->Active()) form->Show();
        // With the window itself as target, the focus stays where it is and the key goes to the
        // focused control.
        if (control != form && form->FocusedControl() != control) control->SetFocus();
        DeliverKey(key, shift);
    });
}

void UserInput::TypeChar(TWinControl* control, char32_t ch) {
    Require(CanUse(control), Describe(control));
    Dispatch([&] {
        TForm* form = control->ParentForm();
        if (!form->Active()) form->Show();
        if (control != form && form->FocusedControl() != control) control->SetFocus();
        DeliverChar(control, ch);
    });
}

void UserInput::Pick(TComboBox* combo, int index) {
    Require(CanUse(combo), Describe(combo));
    // An index out of range throws before anything is dispatched.
    Require(index >= 0 && index < combo->Items().Count(), "item " + std::to_string(index));
    Dispatch([&] {
        Reach(combo);
        combo->UserPick(index);
    });
}

void UserInput::Pick(TRadioGroup* group, int index) {
    Require(CanUse(group), Describe(group));
    Require(index >= 0 && index < group->Items().Count(), "item " + std::to_string(index));
    Dispatch([&] {
        Reach(group);
        group->UserPick(index);
    });
}

void UserInput::Pick(TMenuItem* item) {
    // A separator line cannot be picked.
    Require(MenuItemUsable(item) && !item->IsLine(), Describe(item));
    Dispatch([&] { item->Click(); });
}

void UserInput::Step(TUpDown* upDown, TUDBtnType button) {
    Require(CanUse(upDown), Describe(upDown));
    Dispatch([&] {
        Reach(upDown);
        // A step presses at the corner (0,0), not the centre as `Click` does.
        upDown->MouseDown(mbLeft, ssLeft, 0, 0);
        upDown->UserStep(button);
        upDown->MouseUp(mbLeft, 0, 0, 0);
    });
}

void UserInput::PickDay(TMonthCalendar* calendar, TDateTime day) {
    Require(CanUse(calendar), Describe(calendar));
    Dispatch([&] {
        Reach(calendar);
        calendar->UserPickDay(day);
    });
}

void UserInput::PageMonth(TMonthCalendar* calendar, int months) {
    Require(CanUse(calendar), Describe(calendar));
    Dispatch([&] {
        Reach(calendar);
        calendar->UserPageMonth(months);
    });
}

void UserInput::Scroll(TScrollBar* bar, TScrollCode code, int position) {
    Require(CanUse(bar), Describe(bar));
    // There is no `Reach`: the window is not brought forward and the focus does not move. The same
    // holds for the media buttons.
    Dispatch([&] { bar->UserScroll(code, position); });
}

void UserInput::ClickMediaButton(TMediaPlayer* player, TMPBtnType button) {
    Require(CanUse(player), Describe(player));
    Dispatch([&] { player->UserClickButton(button); });
}

void UserInput::MouseDown(TControl* control, TMouseButton button, int x, int y, TShiftState shift) {
    Require(CanUse(control), Describe(control));
    Dispatch([&] { control->MouseDown(button, shift, x, y); });
}

void UserInput::MouseMove(TControl* control, int x, int y, TShiftState shift) {
    Require(CanUse(control), Describe(control));
    Dispatch([&] { control->MouseMove(shift, x, y); });
}

void UserInput::MouseUp(TControl* control, TMouseButton button, int x, int y, TShiftState shift) {
    Require(CanUse(control), Describe(control));
    Dispatch([&] { control->MouseUp(button, shift, x, y); });
}

void UserInput::CloseBox(TForm* form) {
    // The window has its own close box only when it has a border and a system menu; otherwise its
    // `CloseBoxButton` stands in.
    const bool ownBox = form->BorderStyle() != bsNone && (form->BorderIcons() & biSystemMenu);
    Require(form->Visible() && !form->DisabledByModal() && (ownBox || form->CloseBoxButton),
            "the close box of " + Describe(form));
    if (!ownBox) {
        // An unreachable `CloseBoxButton` does nothing, and no error is raised.
        if (CanUse(form->CloseBoxButton)) Click(form->CloseBoxButton);
        return;
    }
    Dispatch([&] { form->Close(); });
}

void UserInput::TimerTick(TTimer* timer) {
    Dispatch([&] {
        // A tick on a disabled timer runs no handler but still counts as an action.
        if (timer->Enabled()) timer->Timer();
    });
}

void UserInput::MediaNotify(TMediaPlayer* player) {
    // The medium is always reported as stopped.
    Dispatch([&] { player->Completed(mpStopped); });
}

void InjectKey(WORD key, TShiftState shift) {
    // A key injected outside any dispatch waits for the next one to finish.
    injected.push_back({key, shift});
}

void DeliverChar(TWinControl* control, char32_t ch) {
    TForm* form = control->ParentForm();
    // The preview may clear `ch`, and then the control gets nothing.
    if (form && form->KeyPreview && control != form) form->KeyPress(ch);
    if (ch) control->KeyPress(ch);
}
