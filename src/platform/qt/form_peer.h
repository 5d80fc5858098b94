// A window of the core as a top-level Qt window: caption, border style and icons, stay on top, place and
// size, maximised state, colour, main menu and focus. The close box and the person's moves and resizes
// go back to the core.
#pragma once

#include <memory>

#include "platform/qt/menu_peer.h"
#include "platform/qt/peer.h"
#include "platform/vcl/forms.h"

class QMenuBar;

class FormPeer : public ControlPeer {
public:
    explicit FormPeer(TForm* form);
    ~FormPeer() override;

    TForm* Form() const { return static_cast<TForm*>(Control()); }
    QWidget* ChildArea() const override { return client_; }
    MenuBarPeer* MenuBar() const { return menuBar_.get(); }

    // Shows the window if the core has it visible (a window without area stays unseen).
    void ShowWindow();
    void FocusShown();

    // From the window: the person used the close box, moved, resized or maximised it.
    void CloseBox();
    void Placed();

protected:
    void Update(std::string_view property) override;
    bool OwnBackground() const override { return true; }

private:
    void ApplyFlags();
    void ApplyGeometry();
    void ApplyMenu();
    int MenuHeight() const;
    bool Zoomed() const;

    QWidget* client_;
    QMenuBar* bar_ = nullptr;
    QPointer<QWidget> opener_; // the window that opened this one
    std::unique_ptr<MenuBarPeer> menuBar_;
};
