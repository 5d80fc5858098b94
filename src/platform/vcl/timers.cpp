// TTimer: the backend schedules it from its change notices.
#include "platform/vcl/timers.h"

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    Changed("Enabled");
}

void TTimer::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Changed("Enabled");
}

void TTimer::SetInterval(int value) {
    if (interval_ == value) return;
    interval_ = value;
    Changed("Interval");
}

void TTimer::Timer() {
    if (OnTimer) OnTimer(this);
}
