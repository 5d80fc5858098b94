// The one entry for user actions, used by the display and by tests alike. Each action runs the handler
// chain as the message loop would: an exception that escapes becomes the standard exception box, keys
// injected meanwhile are delivered afterwards to the focused control, and a modal window whose modal
// result was set ends. Code that calls handlers or setters directly lets exceptions propagate instead.
#pragma once

#include <functional>
#include <string>

#include "platform/sys/datetime.h"
#include "platform/vcl/keys.h"
#include "platform/vcl/media.h"
#include "platform/vcl/scroll_bar.h"
#include "platform/vcl/up_down.h"

class TControl;
class TWinControl;
class TForm;
class TComboBox;
class TRadioGroup;
class TMenuItem;
class TMonthCalendar;
class TTimer;

class UserInput {
public:
    // A control the user can reach now: shown, enabled, not under a sibling, on a window not disabled by a
    // modal one.
    static bool CanUse(const TControl* control);

    static void Click(TControl* control); // takes the focus first when the control can hold it
    static void DblClick(TControl* control);
    static void Focus(TWinControl* control);                      // clicks into it or tabs to it
    static void Type(TControl* control, const std::string& text); // replaces the text of an edit or combo box
    static void PressKey(TWinControl* control, WORD key, TShiftState shift = 0); // focuses it, then the key
    static void TypeChar(TWinControl* control,
                         char32_t ch); // a character without a key (as from an input method)
    static void Pick(TComboBox* combo, int index);
    static void Pick(TRadioGroup* group, int index);
    static void Pick(TMenuItem* item);
    static void Step(TUpDown* upDown, TUDBtnType button);
    static void PickDay(TMonthCalendar* calendar, TDateTime day);
    static void PageMonth(TMonthCalendar* calendar, int months);
    static void Scroll(TScrollBar* bar, TScrollCode code, int position);
    static void ClickMediaButton(TMediaPlayer* player, TMPBtnType button);
    static void MouseDown(TControl* control, TMouseButton button, int x, int y, TShiftState shift = 0);
    static void MouseMove(TControl* control, int x, int y, TShiftState shift = 0);
    static void MouseUp(TControl* control, TMouseButton button, int x, int y, TShiftState shift = 0);
    static void CloseBox(TForm* form); // the window's close box

    // Events of the loop that are not a person: a timer tick, a medium that finished.
    static void TimerTick(TTimer* timer);
    static void MediaNotify(TMediaPlayer* player);

    // Any action run as the message loop runs a message.
    static void Dispatch(const std::function<void()>& action);
    // Counts the user's actions; the keys an action injects, and a dispatch run inside it outside a modal
    // window it opened, belong to it.
    static unsigned long ActionNumber();
    // An action of the loop is being run (its handlers, and the keys it injected); one waiting for a modal
    // window it opened is not, while that window's own actions run.
    static bool ActionUnderWay();
    // Runs a step the last action asked for and the modal loop carries out after it (the close a click
    // asked for with a modal result) as part of that action.
    static void ContinueAction(const std::function<void()>& step);
};

// Queues a key press for the focused control, delivered after the current user action.
void InjectKey(WORD key, TShiftState shift = 0);

// A character typed at a control: its window's key preview first, then the control unless the preview
// swallowed it. A character without a key (an input method) and a grid's paste both type through it.
void DeliverChar(TWinControl* control, char32_t ch);
