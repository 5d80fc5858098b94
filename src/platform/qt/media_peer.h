// The media player's bar: one button for each visible player button, enabled as the player says.
#pragma once

#include <QToolButton>
#include <vector>

#include "platform/qt/peer.h"
#include "platform/vcl/media.h"

class MediaPlayerPeer : public ControlPeer {
public:
    MediaPlayerPeer(TMediaPlayer* player, QWidget* parent);

protected:
    void Update(std::string_view property) override;
    MouseKind MouseHandling() const override { return MouseKind::Native; }

private:
    TMediaPlayer* player_;
    std::vector<std::pair<TMPBtnType, QToolButton*>> buttons_;
};
