// TMediaPlayer (plays through the backend) and TWebBrowser (shows a page through the backend).
#pragma once

#include "platform/vcl/control.h"

// A media command that fails (no medium open, file missing).
class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};

enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpPaused, mpOpen };

// The buttons of the player's bar (scoped: the up-down's buttons share two names); a button set holds
// the bits 1 << button.
enum class TMPBtnType { btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject };
using TButtonSet = unsigned;
constexpr TButtonSet MPButton(TMPBtnType button) {
    return 1u << static_cast<unsigned>(button);
}
inline constexpr TButtonSet kAllMPButtons = (MPButton(TMPBtnType::btEject) << 1) - 1;

class TMediaPlayer : public TWinControl {
public:
    explicit TMediaPlayer(TComponent* owner);
    ~TMediaPlayer() override;

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& value);
    TWinControl* Display() const { return display_; }
    void SetDisplay(TWinControl* value);
    bool Notify = false; // OnNotify comes once when the next command completes (Play sets it itself)

    // The bar: which buttons show and which take a click. With AutoEnable off the player leaves
    // EnabledButtons as they were set.
    TButtonSet VisibleButtons() const { return visibleButtons_; }
    void SetVisibleButtons(TButtonSet value);
    TButtonSet EnabledButtons() const { return enabledButtons_; }
    void SetEnabledButtons(TButtonSet value);
    bool AutoEnable = true;

    void Open();
    void Close();
    void Play();
    void Pause();
    void Stop();
    int Position(); // milliseconds
    void SetPosition(int ms);
    int SeekTarget() const { return seekTo_; } // the position a Seek command goes to
    int Length();
    TMPModes Mode() const { return mode_; }
    bool IsOpen() const { return mode_ != mpNotReady; }

    TNotifyEvent OnNotify;
    // A button of the bar clicked: the handler may clear doDefault to skip the button's command.
    std::function<void(TObject* sender, TMPBtnType button, bool& doDefault)> OnClick;
    void UserClickButton(TMPBtnType button); // a shown, enabled button only
    // The backend reports the end of a command (playing reached the end).
    void Completed(TMPModes newMode);

private:
    void RequireOpen() const;

    std::string fileName_;
    TWinControl* display_ = nullptr;
    TMPModes mode_ = mpNotReady;
    int seekTo_ = 0;
    TButtonSet visibleButtons_ = kAllMPButtons;
    TButtonSet enabledButtons_ = kAllMPButtons;
};

class TWebBrowser : public TWinControl {
public:
    explicit TWebBrowser(TComponent* owner) : TWinControl(owner) {}

    void Navigate(const std::string& url);
    const std::string& LocationURL() const { return url_; }

private:
    std::string url_;
};
