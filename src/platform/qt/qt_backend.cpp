// The Qt backend: the mirror of the control tree, the loops, the input routing, timers and questions.
#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrinter>
#include <QProxyStyle>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <algorithm>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/qt/display_peers.h"
#include "platform/qt/form_peer.h"
#include "platform/qt/media_session.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/report_painter.h"
#include "platform/qt/text_peers.h"
#include "platform/report/page_model.h"
#include "platform/vcl/activation.h"
#include "platform/vcl/application.h"
#include "platform/vcl/media.h"
#include "platform/vcl/printer_error.h"
#include "platform/vcl/timers.h"
#include "platform/vcl/user_input.h"

namespace {
QtBackend* current = nullptr;

// Qt's Fusion look, with dialog buttons in the platform's order (是 否 取消, 确定 取消) and without pictures,
// and password boxes showing the control's own password character.
class DesktopStyle : public QProxyStyle {
public:
    DesktopStyle() : QProxyStyle("Fusion") {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonLayout) return QDialogButtonBox::WinLayout;
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return false;
        if (hint == SH_LineEdit_PasswordCharacter) {
            QVariant own = widget ? widget->property(kPasswordCharProperty) : QVariant();
            return own.isValid() ? own.toInt() : '*';
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
    // Column titles start 2 pixels in from the column's left edge.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_HeaderMargin) return 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The texts Qt's Chinese translations leave out: the kinds the file dialog names its entries by.
class FileKindTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        static const std::pair<const char*, const char*> kTexts[] = {
            {"Drive", "驱动器"}, {"Folder", "文件夹"}, {"File", "文件"}, {"%1 File", "%1 文件"}};
        if (std::string_view(context) != "QAbstractFileIconProvider") return {};
        for (const auto& [english, chinese] : kTexts)
            if (std::string_view(source) == english) return QString::fromUtf8(chinese);
        return {};
    }
};

// The person works in the program again. Not while a dialog of the platform's own (a file dialog, a
// preview, a message) is in front: a window that stays on top again would cover it.
void BackInProgram() {
    if (!QApplication::activeModalWidget()) ProgramActivated();
}

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}
} // namespace

QtBackend::QtBackend() {
    current = this;
    // A Chinese desktop: Qt's own dialogs and the calendar speak Chinese.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* translator = new QTranslator(qApp);
    if (translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    QCoreApplication::installTranslator(new FileKindTexts(this));
    QApplication::setStyle(new DesktopStyle);
    QFont font(DefaultFontFamily());
    font.setPixelSize(12);
    QApplication::setFont(font);
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's FFmpeg media backend needs no further system packages.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    qApp->installEventFilter(this);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) BackInProgram();
    });
    SetBackend(this);
}

QtBackend::~QtBackend() {
    qApp->removeEventFilter(this);
    SetBackend(nullptr);
    pendingShows_.clear();
    media_.clear();
    peers_.clear();
    timers_.clear();
    // Timers of destroyed components wait for the loop to delete them; it may not run again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    current = nullptr;
}

QtBackend* QtBackend::Current() {
    return current;
}

ControlPeer* QtBackend::PeerOf(const TComponent* component) const {
    auto it = peers_.find(component);
    return it == peers_.end() ? nullptr : it->second.get();
}

QWidget* QtBackend::WidgetOf(const TComponent* component) const {
    ControlPeer* peer = PeerOf(component);
    return peer ? peer->Widget() : nullptr;
}

ControlPeer* QtBackend::PeerAt(QWidget* widget) const {
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QVariant peer = w->property(ControlPeer::kProperty);
        if (peer.isValid()) return static_cast<ControlPeer*>(peer.value<void*>());
    }
    return nullptr;
}

// --- The mirror of the control tree ---

void QtBackend::Mirror(TControl* control, QWidget* parentArea) {
    std::unique_ptr<ControlPeer> created = CreatePeer(control, parentArea);
    ControlPeer* peer = created.get();
    peer->Widget()->setProperty(ControlPeer::kProperty, QVariant::fromValue(static_cast<void*>(peer)));
    peers_[control] = std::move(created);
    peer->Changed("");
    if (auto* container = dynamic_cast<TWinControl*>(control))
        for (int i = 0; i < container->ControlCount(); ++i)
            Mirror(container->Controls(i), peer->ChildArea());
}

void QtBackend::Unmirror(TControl* control) {
    if (auto* container = dynamic_cast<TWinControl*>(control))
        for (int i = 0; i < container->ControlCount(); ++i)
            Unmirror(container->Controls(i));
    ComponentDestroyed(control);
}

// A control moved to another parent, or a control created after its window announces itself.
void QtBackend::Reparent(TControl* control) {
    ControlPeer* parent = PeerOf(control->Parent());
    ControlPeer* peer = PeerOf(control);
    if (!parent) {
        if (peer) Unmirror(control);
    } else if (peer) {
        peer->Widget()->setParent(parent->ChildArea());
        peer->Changed("");
    } else {
        Mirror(control, parent->ChildArea());
    }
}

void QtBackend::ComponentCreated(TComponent* component) {
    if (auto* form = dynamic_cast<TForm*>(component); form && !PeerOf(form)) Mirror(form, nullptr);
}

void QtBackend::ComponentChanged(TComponent* component, const char* property) {
    std::string_view name = property;
    if (auto* timer = dynamic_cast<TTimer*>(component)) {
        TimerChanged(timer);
    } else if (auto* item = dynamic_cast<TMenuItem*>(component)) {
        MenuItemChanged(item, property);
    } else if (auto* control = dynamic_cast<TControl*>(component); control && name == "Parent") {
        Reparent(control);
    } else if (ControlPeer* peer = PeerOf(component)) {
        peer->Changed(name);
    }
    QuitLoops(component, property);
}

// Called while the component is being destroyed: only its address may be used.
void QtBackend::ComponentDestroyed(TComponent* component) {
    if (auto it = peers_.find(component); it != peers_.end()) {
        ControlPeer* peer = it->second.get();
        std::erase_if(pendingShows_, [peer](FormPeer* form) { return form == peer; });
        peers_.erase(it);
    }
    media_.erase(component);
    if (auto it = timers_.find(component); it != timers_.end()) {
        it->second->stop();
        it->second.release()->deleteLater(); // it may be the timer that is ticking now
        timers_.erase(it);
    }
    for (auto& [control, peer] : peers_)
        if (auto* form = dynamic_cast<FormPeer*>(peer.get()); form && form->MenuBar())
            form->MenuBar()->ItemDestroyed(component);
}

void QtBackend::MenuItemChanged(TMenuItem* item, const char* property) {
    for (auto& [control, peer] : peers_)
        if (auto* form = dynamic_cast<FormPeer*>(peer.get()); form && form->MenuBar())
            if (form->MenuBar()->ItemChanged(item, property)) return;
}

// Every change of a timer restarts its count; a tick is a message of the loop.
void QtBackend::TimerChanged(TTimer* timer) {
    std::unique_ptr<QTimer>& qtTimer = timers_[timer];
    if (!qtTimer) {
        qtTimer = std::make_unique<QTimer>();
        QObject::connect(qtTimer.get(), &QTimer::timeout, qtTimer.get(),
                         [timer] { UserInput::TimerTick(timer); });
    }
    if (timer->Running())
        qtTimer->start(timer->Interval());
    else
        qtTimer->stop();
}

// --- Loops ---

void QtBackend::ScheduleShow(FormPeer* form) {
    if (std::find(pendingShows_.begin(), pendingShows_.end(), form) != pendingShows_.end()) return;
    pendingShows_.push_back(form);
    if (pendingShows_.size() == 1)
        QMetaObject::invokeMethod(
            this, [this] { FlushShows(); }, Qt::QueuedConnection);
}

std::vector<QWidget*> QtBackend::FlushShows() {
    std::vector<FormPeer*> shows;
    shows.swap(pendingShows_);
    std::vector<QWidget*> shown;
    for (FormPeer* form : shows) {
        bool before = form->Widget()->isVisible();
        form->ShowWindow();
        if (!before && form->Widget()->isVisible()) shown.push_back(form->Widget());
    }
    return shown;
}

void QtBackend::QuitLoops(const TComponent* component, const char* property) {
    std::string_view name = property;
    if (component == Application && name == "Terminated") {
        for (ModalLoop& modal : modalLoops_)
            modal.loop->quit();
        if (mainLoop_) mainLoop_->quit();
    } else if (name == "ModalResult" || name == "Visible") {
        for (ModalLoop& modal : modalLoops_)
            if (modal.form == component) modal.loop->quit();
    }
}

void QtBackend::RunMessageLoop() {
    QEventLoop loop;
    QEventLoop* outer = std::exchange(mainLoop_, &loop);
    FlushShows();
    while (Application && !Application->Terminated())
        loop.exec();
    mainLoop_ = outer;
}

void QtBackend::RunModal(TForm* form) {
    QEventLoop loop;
    modalLoops_.push_back({form, &loop});
    FlushShows();
    try {
        // Keys injected while the window was being shown (its first cell) go to it now, before the person's
        // first click or key: delivered later, they would undo it.
        UserInput::Dispatch([] {});
        while (!form->ModalEnded())
            loop.exec(QEventLoop::DialogExec);
    } catch (...) {
        modalLoops_.pop_back();
        throw;
    }
    modalLoops_.pop_back();
}

// Shows the windows waiting to be shown and paints every window now, without taking input or timers. A
// window just shown is waited for until the desktop has put it on screen.
void QtBackend::ProcessPaint() {
    std::vector<QWidget*> shown = FlushShows();
    const auto flags = QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;
    auto onScreen = [&shown] {
        return std::all_of(shown.begin(), shown.end(), [](QWidget* window) {
            return window->isMinimized() || (window->windowHandle() && window->windowHandle()->isExposed());
        });
    };
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(flags, 10);
    } while (!onScreen() && waited.elapsed() < 500);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) window->repaint();
}

void QtBackend::Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int QtBackend::ScreenWidth() {
    return QGuiApplication::primaryScreen()->geometry().width();
}

int QtBackend::ScreenHeight() {
    return QGuiApplication::primaryScreen()->geometry().height();
}

// --- Input routing ---

// Input for windows that a modal window has disabled goes nowhere; a press brings the modal window forward.
bool QtBackend::eventFilter(QObject* watched, QEvent* event) {
    QEvent::Type type = event->type();
    // Also while the program never stopped being the active one.
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) BackInProgram();
    bool clickFocus =
        type == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    if (forwarding_ || !(IsInput(type) || clickFocus)) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    ControlPeer* peer = widget ? PeerAt(widget) : nullptr;
    if (!peer) return false;
    TForm* form = peer->Control()->ParentForm();
    auto* formPeer = dynamic_cast<FormPeer*>(PeerOf(form));
    if (!formPeer) return false;
    if (form->DisabledByModal()) {
        if (type == QEvent::MouseButtonPress && !modalLoops_.empty())
            if (QWidget* modal = WidgetOf(modalLoops_.back().form)) modal->activateWindow();
        return IsInput(type);
    }
    switch (type) {
    case QEvent::KeyPress:
        return Key(formPeer, widget, static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
        return InputMethod(formPeer, widget, event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return peer->Mouse(static_cast<QMouseEvent*>(event), widget);
    case QEvent::ContextMenu:
        for (TControl* c = peer->Control(); c; c = c->Parent())
            if (TPopupMenu* menu = c->PopupMenu) {
                QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
                peer->UserAction([&] { UserInput::Dispatch([&] { menu->Popup(at.x(), at.y()); }); });
                return true;
            }
        return false;
    case QEvent::FocusIn:
        peer->FocusedByUser();
        return false;
    default:
        return false;
    }
}

// A key goes to the core's focused control (or the window); the widget sees it too only for caret keys.
bool QtBackend::Key(FormPeer* form, QWidget* receiver, QKeyEvent* event) {
    TForm* core = form->Form();
    TWinControl* target = core->FocusedControl() ? core->FocusedControl() : core;
    ControlPeer* peer = PeerOf(target) ? PeerOf(target) : form;
    WORD key = VirtualKey(event->key());
    TShiftState shift = ShiftState(event->modifiers());
    QList<uint> text = event->text().toUcs4();
    bool printable = !text.isEmpty() && QChar::isPrint(text.front());
    if (!key && !printable) return false;
    bool native = peer != form && peer->AlsoNativeKey(event) &&
                  (receiver == peer->Widget() || peer->Widget()->isAncestorOf(receiver));
    // A character the key alone does not explain (caps lock, another keyboard layout, punctuation)
    // arrives as typed text without the key. With Ctrl alone held, it is a command key (Ctrl+V).
    bool command = (shift & ssCtrl) && !(shift & ssAlt);
    bool plainKey = !printable || command || (text.size() == 1 && KeyChar(key, shift) == text.front());
    peer->UserAction([&] {
        if (key && plainKey)
            UserInput::PressKey(target, key, shift);
        else
            for (char32_t ch : text)
                UserInput::TypeChar(target, ch);
    });
    return !(native && core->FocusedControl() == target);
}

// Text from an input method (Chinese entry) reaches the core as typed characters; the widget keeps showing
// the text being composed.
bool QtBackend::InputMethod(FormPeer* form, QWidget* receiver, QEvent* event) {
    auto* input = static_cast<QInputMethodEvent*>(event);
    if (input->commitString().isEmpty()) return false;
    TForm* core = form->Form();
    TWinControl* target = core->FocusedControl() ? core->FocusedControl() : core;
    ControlPeer* peer = PeerOf(target) ? PeerOf(target) : form;
    QString committed = input->commitString();
    peer->UserAction([&] {
        for (char32_t ch : committed.toUcs4())
            UserInput::TypeChar(target, ch);
    });
    QInputMethodEvent composing(input->preeditString(), input->attributes());
    forwarding_ = true;
    QCoreApplication::sendEvent(receiver, &composing);
    forwarding_ = false;
    return true;
}

// --- Questions and services ---

// The innermost running modal window that `counts`, else the active window when it counts; nullptr when
// none is on screen.
QWidget* QtBackend::FrontWindow(const std::function<bool(const TForm*)>& counts) const {
    const TForm* front = nullptr;
    if (Application)
        for (auto it = Application->ModalStack().rbegin(); it != Application->ModalStack().rend() && !front;
             ++it)
            if (counts(*it)) front = *it;
    if (!front && counts(Screen->ActiveForm())) front = Screen->ActiveForm();
    QWidget* window = front ? WidgetOf(front) : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

// Popups the person cannot close (the splash, the please-wait note) come and go by themselves: they open
// nothing, so no window stays on top because one of them did.
QWidget* QtBackend::OpenerOf(const TForm* opened) const {
    return FrontWindow([opened](const TForm* form) {
        return form && form != opened && form->BorderStyle() != bsNone &&
               (form->BorderIcons() & biSystemMenu);
    });
}

QWidget* QtBackend::ParentWindow() const {
    return OpenerOf(nullptr);
}

// A file is chosen for the window the person works in, also a borderless one of its own that stays on top
// (statistics, bill): its dialog must come up in front of it.
QWidget* QtBackend::AskingWindow() const {
    return FrontWindow([](const TForm* form) { return form != nullptr; });
}

int QtBackend::MessageBox(const MessageBoxRequest& request) {
    FlushShows();
    return ShowMessageBox(request, ParentWindow());
}

bool QtBackend::FileDialog(FileDialogRequest& request) {
    return RunFileDialog(request, AskingWindow());
}

bool QtBackend::PrinterSetup() {
    return RunPrinterSetup(printerChoice_, AskingWindow());
}

void QtBackend::PreviewReport(const ReportDocument& document) {
    QPrinter printer(QPrinter::HighResolution);
    ApplyChoice(printer, printerChoice_);
    auto askFile = [&document](QPrinter& target, QWidget* preview) {
        QString file = ProposedPdfFile(target.outputFileName(), document.subject, document.title);
        if (!AskPdfFile(file, preview)) return false;
        target.setOutputFileName(file);
        return true;
    };
    PreviewOutcome outcome = RunReportPreview(printer, document, ParentWindow(), askFile);
    if (outcome == PreviewOutcome::Closed) return;
    printerChoice_ = ChoiceOf(printer);
    if (outcome == PreviewOutcome::PrintFailed) throw EPrinter(PrintFailure(printer));
}

void QtBackend::PrintReport(const ReportDocument& document) {
    CheckChoice(printerChoice_, printers_());
    // Each print to a file asks where, from the folder printed to last: no print replaces another unasked.
    if (!printerChoice_.pdfFile.isEmpty()) {
        QString file = ProposedPdfFile(printerChoice_.pdfFile, document.subject, document.title);
        if (!AskPdfFile(file, AskingWindow())) return;
        printerChoice_.pdfFile = file;
    }
    QPrinter printer(QPrinter::HighResolution);
    ApplyChoice(printer, printerChoice_);
    SetUpPrinter(printer, document);
    if (!PaintReport(printer, document)) throw EPrinter(PrintFailure(printer));
}

void QtBackend::Popup(TPopupMenu* menu, int x, int y) {
    ExecPopup(menu, QPoint(x, y), ParentWindow());
}

// A player gets its session when it opens its medium; closing ends the session.
void QtBackend::Media(TMediaPlayer* player, MediaCommand command) {
    std::unique_ptr<MediaSession>& session = media_[player];
    if (!session) session = std::make_unique<MediaSession>(player);
    session->Command(command);
    if (command == MediaCommand::Close) media_.erase(player);
}

int QtBackend::MediaPosition(TMediaPlayer* player) {
    auto it = media_.find(player);
    return it == media_.end() ? 0 : it->second->Position();
}

int QtBackend::MediaLength(TMediaPlayer* player) {
    auto it = media_.find(player);
    return it == media_.end() ? 0 : it->second->Length();
}

void QtBackend::Navigate(TWebBrowser* browser, const std::string& url) {
    if (auto* peer = dynamic_cast<BrowserPeer*>(PeerOf(browser))) peer->Navigate(url);
}

std::string QtBackend::ClipboardText() {
    return StdStr(QGuiApplication::clipboard()->text());
}

void QtBackend::SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QStr(text));
}
