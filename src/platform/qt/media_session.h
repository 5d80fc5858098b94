// Plays the file of a media player with Qt Multimedia: the sound, and a video inside the player's display
// control. The end of playing reaches the core as the loop's media notice.
#pragma once

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <QVideoWidget>

#include "platform/vcl/backend.h"
#include "platform/vcl/media.h"

class MediaSession {
public:
    explicit MediaSession(TMediaPlayer* player);
    ~MediaSession();
    MediaSession(const MediaSession&) = delete;
    MediaSession& operator=(const MediaSession&) = delete;

    void Command(MediaCommand command); // EMCIDeviceError when the medium cannot be played
    int Position() const { return static_cast<int>(media_.position()); }
    int Length() const { return static_cast<int>(media_.duration()); }

private:
    void Open();
    void AttachVideo();
    void ShowVideo();

    TMediaPlayer* player_;
    QFile file_; // declared before the player, which reads it until its end
    QMediaPlayer media_;
    QAudioOutput audio_;
    QPointer<QVideoWidget> video_;
};
