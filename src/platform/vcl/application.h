// TApplication: title, the main window, creation of the windows in start-up order, message boxes,
// the standard exception box and Terminate.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/backend.h"
#include "platform/vcl/forms.h"

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    std::string Title;
    TForm* MainForm() const { return mainForm_; }
    bool Terminated() const { return terminated_; }
    void Terminate();
    void Run(); // the message loop, until Terminate

    // Creates a window: the global reference is set before its OnCreate runs; the first window created
    // this way becomes the main window. Windows are destroyed with the application, latest first, and
    // their references are cleared. A failure in the window's constructor (a table that cannot be opened)
    // propagates; one in OnCreate is reported in the exception box and creation goes on.
    template <class T> void CreateForm(T*& reference) { Create(reference, true); }
    // The same, for a window that is not a candidate for the main window (the splash).
    template <class T> void CreateOwnedForm(T*& reference) { Create(reference, false); }

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
    // The standard exception box (an abort shows nothing); HandleException shows the current exception.
    // That the program folder was moved is said once for each user action: whatever else of the action
    // fails after it fails for that reason.
    void ShowException(const std::exception& error);
    void HandleException();

    // Modal windows being shown, innermost last.
    const std::vector<TForm*>& ModalStack() const { return modalStack_; }

private:
    friend class TForm;
    template <class T> void Create(T*& reference, bool mainCandidate) {
        T* form = new T(this);
        reference = form;
        Register(
            form, [&reference] { reference = nullptr; }, mainCandidate);
    }
    void Register(TForm* form, std::function<void()> clearReference, bool mainCandidate);

    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    std::optional<unsigned long> folderMoveSaidIn_; // the user action that last said the folder was moved
    std::vector<std::pair<TForm*, std::function<void()>>> created_;
    std::vector<TForm*> modalStack_;
};

extern TApplication* Application;

// Waits without handling input or timers, after painting what waits for painting (so a window just
// shown is seen while the caller works).
void Sleep(int ms);
