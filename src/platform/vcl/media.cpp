// TMediaPlayer and TWebBrowser.
#include "platform/vcl/media.h"

#include "platform/vcl/backend.h"

TMediaPlayer::TMediaPlayer(TComponent* owner) : TWinControl(owner) {}

// The backend is told to close only when a device is open, meaning the mode is not mpNotReady.
TMediaPlayer::~TMediaPlayer() {
    if (IsOpen()) GetBackend().Media(this, MediaCommand::Close);
}

void TMediaPlayer::SetFileName(const std::string& value) {
    fileName_ = value;
    Changed("FileName");
}

void TMediaPlayer::SetDisplay(TWinControl* value) {
    display_ = value;
    Changed("Display");
}

void TMediaPlayer::SetVisibleButtons(TButtonSet value) {
    visibleButtons_ = value;
    Changed("VisibleButtons");
}

void TMediaPlayer::SetEnabledButtons(TButtonSet value) {
    enabledButtons_ = value;
    Changed("EnabledButtons");
}

void TMediaPlayer::UserClickButton(TMPBtnType button) {
    // The button's bit must be in both sets. For example, btPause is bit 1 (value 2); with enabled
    // set to 0b101 (Play and Stop), 2 & 5 is 0, so the click is dropped before OnClick runs.
    if (!(visibleButtons_ & enabledButtons_ & MPButton(button))) return;
    bool doDefault = true;
    // OnClick may clear doDefault to keep the button's command from running.
    if (OnClick) OnClick(this, button, doDefault);
    if (!doDefault) return;
    switch (button) {
    case TMPBtnType::btPlay:
        Play();
        break;
    case TMPBtnType::btPause:
        Pause();
        break;
    case TMPBtnType::btStop:
        Stop();
        break;
    case TMPBtnType::btEject:
        Close();
        break;
    default:
        break; // tracks, steps and recording: the system's media have none
    }
}

void TMediaPlayer::RequireOpen() const {
    if (!IsOpen()) throw EMCIDeviceError("No MCI device open");
}

void TMediaPlayer::Open() {
    // Reopening closes the current device first; after any open the mode is mpStopped.
    if (IsOpen()) Close();
    GetBackend().Media(this, MediaCommand::Open);
    mode_ = mpStopped;
    Changed("Mode");
}

void TMediaPlayer::Close() {
    if (!IsOpen()) return;
    GetBackend().Media(this, MediaCommand::Close);
    mode_ = mpNotReady;
    Changed("Mode");
}

void TMediaPlayer::Play() {
    RequireOpen();
    // Because Play sets Notify on every call, OnNotify fires on the next Completed after each
    // play.
    Notify = true; // playing reports its end, as the platform's play does by default
    GetBackend().Media(this, MediaCommand::Play);
    mode_ = mpPlaying;
    Changed("Mode");
}

void TMediaPlayer::Pause() {
    RequireOpen();
    // Pause toggles. On a paused player it resumes through Play, which also arms Notify.
    if (mode_ == mpPaused) {
        Play();
        return;
    }
    GetBackend().Media(this, MediaCommand::Pause);
    mode_ = mpPaused;
    Changed("Mode");
}

void TMediaPlayer::Stop() {
    RequireOpen();
    GetBackend().Media(this, MediaCommand::Stop);
    mode_ = mpStopped;
    Changed("Mode");
}

int TMediaPlayer::Position() {
    // A closed player reports 0 here rather than throwing as the commands do; Length works the
    // same way.
    return IsOpen() ? GetBackend().MediaPosition(this) : 0;
}

void TMediaPlayer::SetPosition(int ms) {
    RequireOpen();
    // seekTo_ is set before the Seek command is sent, so SeekTarget already holds the new
    // position. After a seek the mode is mpStopped.
    seekTo_ = ms;
    GetBackend().Media(this, MediaCommand::Seek);
    mode_ = mpStopped;
    Changed("Mode");
}

int TMediaPlayer::Length() {
    return IsOpen() ? GetBackend().MediaLength(this) : 0;
}

void TMediaPlayer::Completed(TMPModes newMode) {
    // The mode is updated on every report. Notify is cleared before OnNotify runs, so the handler
    // fires once per arming, and a handler that calls Play arms it again for its own end.
    mode_ = newMode;
    Changed("Mode");
    if (!Notify) return;
    Notify = false;
    if (OnNotify) OnNotify(this);
}

void TWebBrowser::Navigate(const std::string& url) {
    // LocationURL gives the last address asked for, recorded before the backend is told.
    url_ = url;
    GetBackend().Navigate(this, url);
}
