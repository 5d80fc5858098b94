// The services the window layer needs from a display or a person. The core calls them; the headless
// backend answers from a script for tests, the Qt backend asks a real person. A backend keeps no copy
// of control state: it is told which property changed and reads the value from the control itself.
#pragma once

#include <string>

class TComponent;
struct ReportDocument;
class TForm;
class TMediaPlayer;
class TPopupMenu;
class TWebBrowser;

// Message box flags and answers, with the platform's values.
enum : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_BUTTONMASK = 0x0F,
    MB_ICONMASK = 0xF0,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Where a box comes from: MessageBox, ShowMessage, MessageDlg, or the standard exception box.
enum class BoxKind { MessageBox, ShowMessage, MessageDlg, Exception };

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    unsigned flags = MB_OK;
    BoxKind kind = BoxKind::MessageBox;
};

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;
    std::string filter; // "文本文件|*.txt|所有文件|*.*"
    int filterIndex = 1;
    std::string defaultExt;
    std::string initialDir;
    std::string fileName; // in: proposed; out: chosen
};

enum class MediaCommand { Open, Close, Play, Pause, Stop, Seek };

class Backend {
public:
    virtual ~Backend() = default;

    // Mirroring the control tree. ComponentCreated comes once a window is fully built (its controls
    // exist); a control created later announces itself through a "Parent" change. Property names are the
    // public property names ("Caption", "Visible", "Items", "Checked", …; "Invalidate" asks for a repaint).
    virtual void ComponentCreated(TComponent* component) = 0;
    virtual void ComponentChanged(TComponent* component, const char* property) = 0;
    virtual void ComponentDestroyed(TComponent* component) = 0;

    // Loops. RunModal returns once form->ModalEnded(); input arrives through UserInput meanwhile.
    virtual void RunMessageLoop() = 0; // until Application->Terminated()
    virtual void RunModal(TForm* form) = 0;
    virtual void ProcessPaint() = 0; // paints what waits for painting; no input, no timers
    virtual void Sleep(int ms) = 0;  // blocks; no input, no timers

    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;

    // Questions to a person.
    virtual int MessageBox(const MessageBoxRequest& request) = 0; // IDOK, IDCANCEL, IDYES or IDNO
    virtual bool FileDialog(FileDialogRequest& request) = 0;      // false = cancelled
    virtual bool PrinterSetup() = 0;                              // false = cancelled
    virtual void Popup(TPopupMenu* menu, int x, int y) = 0;       // a pick clicks the item later

    // Reports. Preview returns once its window is closed; the person may print the same pages from it.
    // Print goes to the current printer without a dialog; a printer that cannot be opened throws.
    virtual void PreviewReport(const ReportDocument& document) = 0;
    virtual void PrintReport(const ReportDocument& document) = 0;

    // Media and browser. A failing media command throws EMCIDeviceError. (Programs and documents are
    // started through the process service of platform/sys.)
    virtual void Media(TMediaPlayer* player, MediaCommand command) = 0;
    virtual int MediaPosition(TMediaPlayer* player) = 0; // milliseconds
    virtual int MediaLength(TMediaPlayer* player) = 0;
    virtual void Navigate(TWebBrowser* browser, const std::string& url) = 0;

    // The desktop's clipboard text (without a desktop: the program's own).
    virtual std::string ClipboardText() { return clipboard_; }
    virtual void SetClipboardText(const std::string& text) { clipboard_ = text; }

private:
    std::string clipboard_;
};

// The backend in use. Until one is installed, a headless backend with no script answers.
Backend& GetBackend();
void SetBackend(Backend* backend); // nullptr = the default headless backend
