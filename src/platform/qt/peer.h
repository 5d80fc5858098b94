// The Qt side of one control: it makes the control's widget, shows the control's state there whenever a
// property changes, and hands the user's actions on the widget to the window layer's user-input dispatcher.
// The widget is a view only: after every user action it shows the control's state again.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/vcl/control.h"

class QKeyEvent;
class QMouseEvent;

class ControlPeer {
public:
    // The widget property that leads from a widget to its peer.
    static constexpr const char* kProperty = "controlPeer";

    ControlPeer(TControl* control, QWidget* widget);
    virtual ~ControlPeer();
    ControlPeer(const ControlPeer&) = delete;
    ControlPeer& operator=(const ControlPeer&) = delete;

    TControl* Control() const { return control_; }
    QWidget* Widget() const { return widget_; }
    // Where the widgets of the control's children go.
    virtual QWidget* ChildArea() const { return widget_; }
    // A child control's widget moved or changed size.
    virtual void ChildMoved() {}

    // A property of the control changed ("" = every property): the widget reads the new value.
    void Changed(std::string_view property);

    // A key for this control goes to the core; true when the widget should then handle it as well
    // (the caret keys of an edit).
    virtual bool AlsoNativeKey(const QKeyEvent*) const { return false; }
    // A mouse press, move, double click or release on the widget or a widget inside it; true when it is
    // used up.
    virtual bool Mouse(QMouseEvent* event, QWidget* receiver);
    // The widget took the focus through a click.
    void FocusedByUser();

    // Runs a user action through the dispatcher (a control out of the user's reach ignores it); then the
    // widget shows the control's state again.
    void UserAction(const std::function<void()>& action);

protected:
    // How the widget reacts to the mouse: as a plain surface (MouseDown, Click, MouseUp from here), or
    // natively with its own signals (buttons, boxes), optionally with OnClick on release (edits, lists).
    enum class MouseKind { Surface, Native, NativeWithClick };
    virtual MouseKind MouseHandling() const { return MouseKind::Surface; }
    // A surface that follows the mouse itself while pressed (a splitter) gets the moves without OnMouseMove.
    virtual bool TracksDrag() const { return false; }

    virtual void Update(std::string_view property);
    // The control's colour is painted only where the platform would not take the parent's.
    virtual bool OwnBackground() const { return Control()->Color() != clBtnFace; }
    virtual QPalette::ColorRole BackgroundRole() const { return QPalette::Window; }
    void ApplyPalette();
    bool Updating() const { return updating_ > 0; }

    // Marks the widget as being updated from the core, so its own change signals are ignored meanwhile.
    class Updater {
    public:
        explicit Updater(ControlPeer* peer) : peer_(peer) { ++peer_->updating_; }
        ~Updater() { --peer_->updating_; }

    private:
        ControlPeer* peer_;
    };

private:
    TControl* control_;
    QPointer<QWidget> widget_;
    int updating_ = 0;
    bool pressed_ = false;
    bool doubleClicked_ = false;
};

// The peer for a control of any kind the window layer has (nullptr for a control without a display).
std::unique_ptr<ControlPeer> CreatePeer(TControl* control, QWidget* parentArea);
