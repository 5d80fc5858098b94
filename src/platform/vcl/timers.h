// TTimer: fires OnTimer every Interval milliseconds while Enabled, on the backend's clock.
// Every change restarts the count, as on the platform.
#pragma once

#include "platform/vcl/component.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    int Interval() const { return interval_; }
    void SetInterval(int value);
    bool Running() const { return enabled_ && interval_ > 0; }

    TNotifyEvent OnTimer;
    void Timer(); // runs OnTimer

private:
    bool enabled_ = true;
    int interval_ = 1000;
};
