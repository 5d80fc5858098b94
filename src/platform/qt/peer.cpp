// The common part of every control's peer: geometry, visibility, colour, font, hint, cursor, mouse, focus.
#include "platform/qt/peer.h"

#include <QMouseEvent>
#include <QtGlobal>

#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_convert.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/user_input.h"

ControlPeer::ControlPeer(TControl* control, QWidget* widget) : control_(control), widget_(widget) {
    widget->setObjectName(QStr(control->Name));
}

// Deleting through the QPointer does nothing when Qt has already deleted the widget. Deleting the
// widget also deletes its child widgets.
ControlPeer::~ControlPeer() {
    delete widget_.data();
}

void ControlPeer::Changed(std::string_view property) {
    if (!widget_) return;
    // Raises updating_ while Update runs, so change signals fired by the widget's own setters are
    // ignored. Update is virtual so that each peer kind can add its own properties.
    Updater updater(this);
    Update(property);
}

void ControlPeer::Update(std::string_view property) {
    bool all = property.empty();
    QWidget* w = widget_;
    if (all || property == "Bounds") {
        // A negative size is shown as 0; for example, Width -5 gives a width of 0. The parent's
        // peer then hears that a child moved.
        w->setGeometry(control_->Left(), control_->Top(), std::max(0, control_->Width()),
                       std::max(0, control_->Height()));
        if (ControlPeer* parent = QtBackend::Current()->PeerOf(control_->Parent())) parent->ChildMoved();
    }
    if (all || property == "Visible") w->setVisible(control_->Visible());
    if (all || property == "Enabled") w->setEnabled(control_->Enabled());
    // Color and Font share one step because the palette carries both the font's text colour and
    // the control's background.
    if (all || property == "Color" || property == "Font") {
        w->setFont(QtFont(control_->Font()));
        ApplyPalette();
    }
    if (all || property == "Hint") w->setToolTip(QStr(control_->Hint()));
    if (all || property == "Cursor") {
        // Any cursor without a mapping falls back to the widget's default cursor.
        switch (control_->Cursor()) {
        case crHandPoint:
            w->setCursor(Qt::PointingHandCursor);
            break;
        case crHourGlass:
            w->setCursor(Qt::WaitCursor);
            break;
        case crIBeam:
            w->setCursor(Qt::IBeamCursor);
            break;
        case crHSplit:
            w->setCursor(Qt::SplitHCursor);
            break;
        default:
            w->unsetCursor();
            break;
        }
    }
    // Each "BringToFront" change raises the widget above its siblings, and so does a full refresh
    // with "".
    if (all || property == "BringToFront") w->raise();
}

void ControlPeer::ApplyPalette() {
    QPalette palette = widget_->palette();
    QColor text = QtColor(control_->Font().Color());
    // The font colour goes to all three text roles, so labels, edits and buttons all use it.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        SetEnabledColor(palette, role, text);
    bool own = OwnBackground();
    if (own) SetEnabledColor(palette, BackgroundRole(), QtColor(control_->Color()));
    widget_->setPalette(palette);
    // Auto-fill is switched on only for the Window role; a widget whose background uses another
    // role paints that role itself.
    widget_->setAutoFillBackground(own && BackgroundRole() == QPalette::Window);
}

void ControlPeer::UserAction(const std::function<void()>& action) {
    // Taken before the action, because the action may destroy the control. That also deletes this
    // peer and its widget, and `alive` turns null before any member is touched.
    QPointer<QWidget> alive = widget_;
    try {
        action();
    } catch (const EInvalidOperation&) { // the control is out of the user's reach: nothing happens
    } catch (const std::exception& error) {
        qWarning("user action failed: %s", error.what());
    }
    // Refreshed only while this peer is still the control's peer, so a peer that was replaced
    // meanwhile does nothing.
    if (alive && QtBackend::Current()->PeerOf(control_) == this) Changed("Value");
}

void ControlPeer::FocusedByUser() {
    auto* control = dynamic_cast<TWinControl*>(control_);
    TForm* form = control_->ParentForm();
    // Only a windowed control on a form that the core does not already have focused goes on, so a
    // focus the core set itself causes no second round.
    if (!control || !form || form->FocusedControl() == control) return;
    UserAction([&] { UserInput::Focus(control); });
    // The form's widget is told afterwards, so it can show the focus the core ended with.
    if (QtBackend::Current()->PeerOf(form)) QtBackend::Current()->PeerOf(form)->Changed("Focus");
}

bool ControlPeer::Mouse(QMouseEvent* event, QWidget* receiver) {
    MouseKind kind = MouseHandling();
    if (kind == MouseKind::Native) return false;
    // A surface answers for itself, not for the scroll bars or frames inside it.
    if (kind == MouseKind::Surface && receiver != widget_ && receiver != ChildArea()) return false;
    TControl* c = control_;
    // Mapped from the global position, because the receiver may be a widget inside this one.
    QPoint at = widget_->mapFromGlobal(event->globalPosition().toPoint());
    TMouseButton button = MouseButton(event->button());
    TShiftState shift = ShiftState(event->modifiers(), event->buttons());
    bool left = event->button() == Qt::LeftButton;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press is recorded even for native widgets, so a later release can tell whether it is a
        // click.
        pressed_ = true;
        doubleClicked_ = false;
        if (kind != MouseKind::Surface) return false;
        UserAction([&] { UserInput::MouseDown(c, button, at.x(), at.y(), shift); });
        return true;
    case QEvent::MouseButtonDblClick:
        pressed_ = true;
        doubleClicked_ = true;
        // A double click is sent for every kind so that OnDblClick runs, but it is used up only
        // for a surface. The surface also gets a MouseDown with ssDouble.
        UserAction([&] {
            UserInput::Dispatch([&] {
                if (kind == MouseKind::Surface) c->MouseDown(button, shift | ssDouble, at.x(), at.y());
                if (left && c->OnDblClick) c->OnDblClick(c);
            });
        });
        return kind == MouseKind::Surface;
    case QEvent::MouseMove:
        if (kind != MouseKind::Surface) return false;
        // A move is always used up on a surface, but it reaches the core only with OnMouseMove or
        // during a tracked drag.
        if (c->OnMouseMove || (pressed_ && TracksDrag()))
            UserAction([&] { UserInput::MouseMove(c, at.x(), at.y(), shift); });
        return true;
    case QEvent::MouseButtonRelease: {
        // A click needs a press that started here, no double click in between, the left button,
        // and a release inside the widget. For example, pressing at (5,5) on a 100-wide widget and
        // releasing at (200,5) gives no click.
        bool click = pressed_ && !doubleClicked_ && left && widget_->rect().contains(at);
        pressed_ = false;
        if (kind == MouseKind::Surface) {
            UserAction([&] {
                UserInput::Dispatch([&] {
                    if (click) c->UserClick();
                    c->MouseUp(button, shift, at.x(), at.y());
                });
            });
            return true;
        }
        // Only NativeWithClick gets here, since Native returned earlier. False lets the widget
        // handle the release too.
        if (click) UserAction([&] { UserInput::Click(c); });
        return false;
    }
    default:
        return false;
    }
}
