// The media player's bar.
#include "platform/qt/media_peer.h"

#include <QHBoxLayout>
#include <QStyle>

#include "platform/vcl/user_input.h"

namespace {
// Pairs each player button with the standard style icon it shows; the order of kLooks is the order
// of the buttons along the bar.
struct ButtonLook {
    TMPBtnType button;
    QStyle::StandardPixmap icon;
};
const ButtonLook kLooks[] = {
    {TMPBtnType::btPlay, QStyle::SP_MediaPlay},         {TMPBtnType::btPause, QStyle::SP_MediaPause},
    {TMPBtnType::btStop, QStyle::SP_MediaStop},         {TMPBtnType::btNext, QStyle::SP_MediaSkipForward},
    {TMPBtnType::btPrev, QStyle::SP_MediaSkipBackward}, {TMPBtnType::btStep, QStyle::SP_MediaSeekForward},
    {TMPBtnType::btBack, QStyle::SP_MediaSeekBackward}, {TMPBtnType::btRecord, QStyle::SP_DialogYesButton},
    {TMPBtnType::btEject, QStyle::SP_ArrowUp},
};
} // namespace

MediaPlayerPeer::MediaPlayerPeer(TMediaPlayer* player, QWidget* parent)
    : ControlPeer(player, new QWidget(parent)), player_(player) {
    // The buttons sit flush, with no margins or spacing, and each expands, so together they fill
    // the whole bar.
    auto* row = new QHBoxLayout(Widget());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const ButtonLook& look : kLooks) {
        auto* button = new QToolButton(Widget());
        button->setIcon(Widget()->style()->standardIcon(look.icon));
        // A click on a button leaves the focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Copied so each button's handler reports its own button type.
        const TMPBtnType which = look.button;
        QObject::connect(button, &QToolButton::clicked, button,
                         [this, which] { UserAction([&] { UserInput::ClickMediaButton(player_, which); }); });
        row->addWidget(button);
        // Kept with its type, so Update can show and enable each button by its own bit.
        buttons_.emplace_back(which, button);
    }
}

void MediaPlayerPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    // Only a full update (empty property) or a change to either button set touches the buttons.
    if (!property.empty() && property != "VisibleButtons" && property != "EnabledButtons") return;
    for (auto& [which, button] : buttons_) {
        button->setVisible(player_->VisibleButtons() & MPButton(which));
        button->setEnabled(player_->EnabledButtons() & MPButton(which));
    }
}
