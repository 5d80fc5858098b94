// The Qt backend: shows the window layer's windows as Qt widgets, runs the event loop and the modal loops,
// asks the person at the screen (message boxes, file and printer dialogs) and ticks the timers in real time.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/qt/printer_choice.h"
#include "platform/vcl/backend.h"

class ControlPeer;
class FormPeer;
class MediaSession;
class QEventLoop;
class QKeyEvent;
class QTimer;
class QWidget;
class TControl;
class TMenuItem;
class TTimer;

class QtBackend : public QObject, public Backend {
public:
    // Needs a QApplication. Installs itself as the window layer's backend until destroyed.
    QtBackend();
    ~QtBackend() override;
    static QtBackend* Current();

    ControlPeer* PeerOf(const TComponent* component) const;
    QWidget* WidgetOf(const TComponent* component) const; // nullptr when not shown through Qt
    ControlPeer* PeerAt(QWidget* widget) const;           // the peer whose widget holds this one
    // The printer or PDF file chosen in the set-up dialog or a preview's print dialog, for the run.
    const PrinterChoice& Choice() const { return printerChoice_; }
    void SetChoice(const PrinterChoice& choice) { printerChoice_ = choice; }
    void SetPrinterList(PrinterList printers) { printers_ = std::move(printers); } // the system's by default

    // A window becomes visible once the loop runs or something is painted, with its final place and size.
    void ScheduleShow(FormPeer* form);
    // The window that opens `opened` (a window or, for nullptr, a box or dialog): the innermost running
    // modal window, else the active window; nullptr when none is on screen.
    QWidget* OpenerOf(const TForm* opened) const;

    // Backend
    void ComponentCreated(TComponent* component) override;
    void ComponentChanged(TComponent* component, const char* property) override;
    void ComponentDestroyed(TComponent* component) override;
    void RunMessageLoop() override;
    void RunModal(TForm* form) override;
    void ProcessPaint() override;
    void Sleep(int ms) override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    int MessageBox(const MessageBoxRequest& request) override;
    bool FileDialog(FileDialogRequest& request) override;
    bool PrinterSetup() override;
    void Popup(TPopupMenu* menu, int x, int y) override;
    void PreviewReport(const ReportDocument& document) override;
    void PrintReport(const ReportDocument& document) override;
    void Media(TMediaPlayer* player, MediaCommand command) override;
    int MediaPosition(TMediaPlayer* player) override;
    int MediaLength(TMediaPlayer* player) override;
    void Navigate(TWebBrowser* browser, const std::string& url) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Mirror(TControl* control, QWidget* parentArea);
    void Unmirror(TControl* control);
    void Reparent(TControl* control);
    void TimerChanged(TTimer* timer);
    void MenuItemChanged(TMenuItem* item, const char* property);
    std::vector<QWidget*> FlushShows(); // the windows that came on screen
    void QuitLoops(const TComponent* component, const char* property);
    bool Key(FormPeer* form, QWidget* receiver, QKeyEvent* event);
    bool InputMethod(FormPeer* form, QWidget* receiver, QEvent* event);
    QWidget* ParentWindow() const; // the window a box belongs to
    QWidget* AskingWindow() const; // the window a file or printer dialog belongs to
    QWidget* FrontWindow(const std::function<bool(const TForm*)>& counts) const;

    std::unordered_map<const TComponent*, std::unique_ptr<ControlPeer>> peers_;
    std::unordered_map<const TComponent*, std::unique_ptr<QTimer>> timers_;
    struct ModalLoop {
        TForm* form;
        QEventLoop* loop;
    };
    std::vector<ModalLoop> modalLoops_;
    QEventLoop* mainLoop_ = nullptr;
    std::vector<FormPeer*> pendingShows_;
    PrinterChoice printerChoice_;
    PrinterList printers_ = SystemPrinters;
    std::unordered_map<const TComponent*, std::unique_ptr<MediaSession>> media_;
    bool forwarding_ = false;
};
