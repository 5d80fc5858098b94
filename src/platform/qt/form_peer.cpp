// Top-level windows for the core's forms.
#include "platform/qt/form_peer.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QWindow>

#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_convert.h"
#include "platform/vcl/user_input.h"

namespace {
// Brings a window to the front (the offscreen platform of the tests has no stacking to change).
void Raise(QWidget* window) {
    if (QGuiApplication::platformName() != "offscreen") window->raise();
}

// The top-level widget: lays out the menu bar and the client area, and reports what the person does to
// the window itself.
class FormWindow : public QWidget {
public:
    explicit FormWindow(FormPeer* peer) : peer_(peer) {}
    QMenuBar* bar = nullptr;
    QWidget* client = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        peer_->CloseBox();
    }
    void resizeEvent(QResizeEvent* event) override {
        int top = bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
        if (bar) bar->setGeometry(0, 0, width(), top);
        client->setGeometry(0, top, width(), height() - top);
        if (event->spontaneous()) peer_->Placed();
    }
    void moveEvent(QMoveEvent* event) override {
        if (event->spontaneous()) peer_->Placed();
    }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && event->spontaneous()) peer_->Placed();
    }

private:
    FormPeer* peer_;
};
} // namespace

FormPeer::FormPeer(TForm* form) : ControlPeer(form, new FormWindow(this)) {
    auto* window = static_cast<FormWindow*>(Widget());
    client_ = new QWidget(window);
    client_->setObjectName("client");
    client_->setAutoFillBackground(true);
    window->client = client_;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
}

FormPeer::~FormPeer() = default;

bool FormPeer::Zoomed() const {
    return Form()->WindowState() == wsMaximized;
}

int FormPeer::MenuHeight() const {
    return bar_ ? bar_->sizeHint().height() : 0;
}

void FormPeer::Update(std::string_view property) {
    TForm* form = Form();
    QWidget* window = Widget();
    bool all = property.empty();
    if (all || property == "Bounds") ApplyGeometry();
    if (all || property == "Visible") {
        if (form->Visible()) {
            // A window coming on screen belongs to the window that opens it: it stays in front of it.
            if (!window->isVisible()) {
                opener_ = QtBackend::Current()->OpenerOf(form);
                ApplyFlags();
            }
            QtBackend::Current()->ScheduleShow(this);
        } else {
            window->hide();
        }
    }
    // An empty title would make the desktop show the program's name instead: a blank keeps the bar empty.
    if (all || property == "Text")
        window->setWindowTitle(form->Caption().empty() ? QStringLiteral(" ") : QStr(form->Caption()));
    if (all || property == "Enabled") window->setEnabled(form->Enabled());
    if (all || property == "Color" || property == "Font") {
        window->setFont(QtFont(form->Font()));
        QPalette palette = client_->palette();
        palette.setColor(QPalette::Window, QtColor(form->Color()));
        SetEnabledColor(palette, QPalette::WindowText, QtColor(form->Font().Color()));
        client_->setPalette(palette);
    }
    if (all || property == "Hint") window->setToolTip(QStr(form->Hint()));
    if (all || property == "FormStyle" || property == "BorderStyle" || property == "BorderIcons")
        ApplyFlags();
    if (all || property == "Menu") ApplyMenu();
    if (property == "WindowState" && window->isVisible()) ShowWindow();
    if (property == "BringToFront" && window->isVisible()) {
        Raise(window);
        window->activateWindow();
    }
    if (property == "Focus") FocusShown();
}

void FormPeer::ApplyMenu() {
    TMainMenu* menu = Form()->Menu();
    if (menuBar_ && menuBar_->Menu() == menu) return;
    menuBar_.reset();
    delete bar_;
    bar_ = nullptr;
    if (menu) {
        auto* window = static_cast<FormWindow*>(Widget());
        bar_ = new QMenuBar(window);
        bar_->setFont(QtFont(Form()->Font()));
        bar_->show();
        window->bar = bar_;
        menuBar_ = std::make_unique<MenuBarPeer>(menu, bar_);
    }
    static_cast<FormWindow*>(Widget())->bar = bar_;
    ApplyGeometry();
}

// The core's bounds are the outer frame; Qt sizes the client area (here: menu bar and client).
void FormPeer::ApplyGeometry() {
    TForm* form = Form();
    QWidget* window = Widget();
    if (Zoomed() && window->isVisible()) return; // the desktop decides the size of a maximised window
    // A window about to be shown maximised takes its normal place first: the desktop gives it back on
    // restore.
    auto [left, top, width, height] = form->NormalBounds();
    int frameWidth = form->Width() - form->ClientWidth(), frameHeight = form->Height() - form->ClientHeight();
    QSize size(std::max(1, width - frameWidth), std::max(1, height - frameHeight + MenuHeight()));
    bool fixed = form->BorderStyle() != bsSizeable && form->BorderStyle() != bsSizeToolWin;
    if (fixed) {
        window->setFixedSize(size);
    } else {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->resize(size);
    }
    window->move(left, top);
    if (window->isVisible() && (form->Width() <= 0 || form->Height() <= 0)) window->hide();
    if (!window->isVisible() && form->Visible() && form->Width() > 0 && form->Height() > 0)
        QtBackend::Current()->ScheduleShow(this);
}

void FormPeer::ApplyFlags() {
    TForm* form = Form();
    QWidget* window = Widget();
    TBorderIcons icons = form->BorderIcons();
    Qt::WindowFlags flags;
    switch (form->BorderStyle()) {
    case bsNone:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    // A desktop may draw a close box on every caption bar, whatever the window asks for: a busy note is a
    // splash to the desktop, with neither.
    case bsDialog:
        flags = form->BusyNote ? Qt::SplashScreen
                               : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    default:
        // A modal window is a dialog of its opener, whatever its border: only a dialog's transient parent
        // reaches the desktop, which then keeps it in front of that window.
        flags = (form->Modal() && opener_ ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                Qt::WindowTitleHint;
        break;
    }
    if (form->BorderStyle() != bsNone && (icons & biSystemMenu)) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        bool minMax = form->BorderStyle() == bsSingle || form->BorderStyle() == bsSizeable;
        if (minMax && (icons & biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
        if (minMax && (icons & biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
    }
    bool openerOnTop = opener_ && (opener_->windowFlags() & Qt::WindowStaysOnTopHint);
    if (form->FormStyle() == fsStayOnTop || openerOnTop) flags |= Qt::WindowStaysOnTopHint;
    if (window->windowFlags() == flags) return;
    // Staying on top alone changes: the desktop is told while the window stays on screen. Setting the
    // widget's flags would take it off the screen for a moment, and lose a click into it.
    if (window->windowHandle() && (window->windowFlags() ^ flags) == Qt::WindowStaysOnTopHint) {
        window->overrideWindowFlags(flags);
        window->windowHandle()->setFlags(flags);
        return;
    }
    bool shown = window->isVisible();
    window->setWindowFlags(flags); // hides the window
    ApplyGeometry();
    if (shown) ShowWindow();
}

namespace {
// The window a window shown is kept in front of: its opener, unless the opener was itself opened, however
// far back, by this window (a window shown again after the one it opened). Qt walks the openers of every
// window whenever a modal box comes up, and would go round such a circle forever.
QWindow* OpenerHandle(QWidget* opener, QWindow* own) {
    QWindow* handle = opener ? opener->windowHandle() : nullptr;
    for (QWindow* window = handle; window; window = window->transientParent())
        if (window == own) return nullptr;
    return handle;
}
} // namespace

void FormPeer::ShowWindow() {
    TForm* form = Form();
    QWidget* window = Widget();
    if (!form->Visible() || form->Width() <= 0 || form->Height() <= 0) return;
    window->winId(); // the native window knows its opener before it is mapped
    window->windowHandle()->setTransientParent(OpenerHandle(opener_, window->windowHandle()));
    switch (form->WindowState()) {
    case wsMaximized:
        window->showMaximized();
        break;
    case wsMinimized:
        window->showMinimized();
        break;
    default:
        if (window->isMaximized() || window->isMinimized()) window->showNormal();
        ApplyGeometry();
        window->show();
        break;
    }
    Raise(window);
    if (form->Active()) window->activateWindow();
    FocusShown();
}

void FormPeer::FocusShown() {
    QWidget* window = Widget();
    if (!window->isVisible()) return;
    TWinControl* focused = Form()->FocusedControl();
    QWidget* target = focused ? QtBackend::Current()->WidgetOf(focused) : nullptr;
    if (target && !target->hasFocus()) {
        target->setFocus(Qt::OtherFocusReason);
        QtBackend::Current()->PeerOf(focused)->Changed("Value"); // the caret shows where the core has it
    } else if (!target && window->focusWidget())
        window->focusWidget()->clearFocus();
}

void FormPeer::CloseBox() {
    TForm* form = Form();
    if (form->DisabledByModal()) return;
    UserAction([&] { UserInput::CloseBox(form); });
}

// The person moved, resized, maximised or restored the window: the core takes the new place.
void FormPeer::Placed() {
    TForm* form = Form();
    QWidget* window = Widget();
    TWindowState state = window->isMaximized() ? wsMaximized : window->isMinimized() ? wsMinimized : wsNormal;
    QPoint at = window->frameGeometry().topLeft();
    int clientHeight = window->height() - MenuHeight();
    UserAction([&] {
        UserInput::Dispatch([&] {
            TWindowState was = form->WindowState();
            if (state != was) form->SetWindowState(state);
            // A restored window goes back to the core's normal place; the size read above is still the old
            // one.
            if (state == wsMinimized || (state == wsNormal && was != wsNormal)) return;
            // The core's bounds are the outer frame; the core lays its controls out in the new client area.
            int width = window->width() + form->Width() - form->ClientWidth();
            int height = clientHeight + form->Height() - form->ClientHeight();
            if (state == wsMaximized)
                form->SetMaximizedBounds(at.x(), at.y(), width, height);
            else
                form->SetBounds(at.x(), at.y(), width, height);
        });
    });
}
