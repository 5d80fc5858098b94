// TMediaPlayer (plays through the backend) and TWebBrowser (shows a page through the backend).
#pragma once

#include "platform/vcl/control.h"

// A media command that fails (no medium open, file missing).
class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};

enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpPaused, mpOpen };

class TMediaPlayer : public TWinControl {
public:
    explicit TMediaPlayer(TComponent* owner);
    ~TMediaPlayer() override;

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& value);
    TWinControl* Display() const { return display_; }
    void SetDisplay(TWinControl* value);
    bool Notify = false; // OnNotify comes once when the next command completes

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
    // The backend reports the end of a command (playing reached the end).
    void Completed(TMPModes newMode);

private:
    void RequireOpen() const;

    std::string fileName_;
    TWinControl* display_ = nullptr;
    TMPModes mode_ = mpNotReady;
    int seekTo_ = 0;
};

class TWebBrowser : public TWinControl {
public:
    explicit TWebBrowser(TComponent* owner) : TWinControl(owner) {}

    void Navigate(const std::string& url);
    const std::string& LocationURL() const { return url_; }

private:
    std::string url_;
};
