// Media playing through Qt Multimedia.
#include "platform/qt/media_session.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QUrl>

#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_convert.h"
#include "platform/vcl/user_input.h"

MediaSession::MediaSession(TMediaPlayer* player) : player_(player) {
    // Without a sound device (a server, the tests) the medium plays silently.
    if (!QMediaDevices::audioOutputs().isEmpty()) media_.setAudioOutput(&audio_);
    QObject::connect(&media_, &QMediaPlayer::mediaStatusChanged, &media_,
                     [this](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia) UserInput::MediaNotify(player_);
                     });
}

MediaSession::~MediaSession() {
    delete video_.data();
}

// Opening is finished when the medium is loaded, as the platform's open command returns only then: the
// wait lets no input and no timer through. The video output is there before the medium loads, so that its
// frames are decoded for the display and the position moves on.
void MediaSession::Open() {
    QFileInfo file(QStr(player_->FileName()));
    if (!file.isFile()) throw EMCIDeviceError("找不到媒体文件：" + player_->FileName());
    AttachVideo();
    // Read through an open file: the media library does not find a path with Chinese characters.
    media_.setSourceDevice(nullptr);
    file_.close();
    file_.setFileName(file.absoluteFilePath());
    if (!file_.open(QIODevice::ReadOnly)) throw EMCIDeviceError("无法播放媒体文件：" + player_->FileName());
    media_.setSourceDevice(&file_, QUrl::fromLocalFile(file.absoluteFilePath()));
    QElapsedTimer waited;
    waited.start();
    while (media_.mediaStatus() == QMediaPlayer::LoadingMedia && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers,
                                        20);
    if (media_.mediaStatus() == QMediaPlayer::InvalidMedia || media_.mediaStatus() == QMediaPlayer::NoMedia)
        throw EMCIDeviceError("无法播放媒体文件：" + player_->FileName());
}

// A video plays inside the display control, filling it; the output stays hidden until a video plays.
void MediaSession::AttachVideo() {
    QWidget* display = player_->Display() ? QtBackend::Current()->WidgetOf(player_->Display()) : nullptr;
    if (!display || (video_ && video_->parentWidget() == display)) return;
    delete video_.data();
    video_ = new QVideoWidget(display);
    video_->hide();
    media_.setVideoOutput(video_.data());
}

void MediaSession::ShowVideo() {
    AttachVideo();
    if (!video_ || !media_.hasVideo()) return;
    video_->setGeometry(video_->parentWidget()->rect());
    video_->show();
}

void MediaSession::Command(MediaCommand command) {
    switch (command) {
    case MediaCommand::Open:
        Open();
        break;
    case MediaCommand::Close:
        media_.stop();
        media_.setSourceDevice(nullptr);
        file_.close();
        delete video_.data();
        break;
    case MediaCommand::Play:
        ShowVideo();
        media_.play();
        break;
    case MediaCommand::Pause:
        media_.pause();
        break;
    case MediaCommand::Stop:
        media_.pause();
        break; // stopping keeps the position, as the platform's stop does
    case MediaCommand::Seek:
        media_.pause();
        media_.setPosition(player_->SeekTarget());
        break;
    }
}
