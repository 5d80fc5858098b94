// TApplication: windows, message boxes, the exception box.
#include "platform/vcl/application.h"

#include <utility>

#include "platform/db/db_error.h"
#include "platform/vcl/activation.h"
#include "platform/vcl/backend.h"
#include "platform/vcl/user_input.h"

// Set by the constructor; the destructor clears it only while it still points at that instance.
TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr) {
    Application = this;
}

TApplication::~TApplication() {
    ForgetWhatWaitsForActivation(); // it may name the windows that go now
    // Taken from the back so windows go latest first; each pair is popped before OnDestroy runs,
    // so a throwing handler cannot make it run twice.
    while (!created_.empty()) {
        auto [form, clearReference] = created_.back();
        created_.pop_back();
        try {
            if (form->OnDestroy) form->OnDestroy(form);
        } catch (...) { // the program is ending; nothing is left to report to
        }
        delete form;
        // The caller's global pointer is cleared only after delete, through the lambda Create made
        // for it.
        clearReference();
    }
    if (Application == this) Application = nullptr;
}

void TApplication::Register(TForm* form, std::function<void()> clearReference, bool mainCandidate) {
    // Listed before DoCreate, so the window already belongs to the application while its OnCreate
    // runs.
    created_.emplace_back(form, std::move(clearReference));
    form->DoCreate();
    // Only the first candidate becomes main; later windows and non-candidates never replace it.
    if (!mainForm_ && mainCandidate) mainForm_ = form;
    // The backend hears of the window only after DoCreate, once its controls exist.
    GetBackend().ComponentCreated(form);
    if (form->DesignVisible) form->Show();
}

void TApplication::Terminate() {
    terminated_ = true;
    Changed("Terminated");
}

void TApplication::Run() {
    GetBackend().RunMessageLoop();
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return GetBackend().MessageBox({text, caption, flags, BoxKind::MessageBox});
}

void TApplication::ShowException(const std::exception& error) {
    std::string text = error.what();
    // A Chinese sentence already ends in its own full-width mark.
    const bool ended = text.ends_with("！") || text.ends_with("。") || text.ends_with("？");
    // A period is added only when the last byte is above '.': "Disk error" becomes "Disk error.",
    // while "Done!" and text ending in ')' stay as they are.
    if (!text.empty() && !ended && static_cast<unsigned char>(text.back()) > '.') text += '.';
    GetBackend().MessageBox({text, Title, MB_OK | MB_ICONSTOP, BoxKind::Exception});
}

void TApplication::HandleException() {
    try {
        // Rethrows the exception being handled, so this must be called from inside a catch block.
        throw;
    } catch (const EAbort&) {
    } catch (const EDatabaseError& error) {
        if (error.Kind() == DbFailure::FolderMoved) {
            const unsigned long action = UserInput::ActionNumber();
            // exchange stores this action's number; finding it already stored means action 7, say,
            // has shown the folder-moved box, so its later failures stay silent.
            if (std::exchange(folderMoveSaidIn_, action) == action) return;
        }
        ShowException(error);
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

void Sleep(int ms) {
    // Painting first lets a just-shown window appear during the blocking wait.
    GetBackend().ProcessPaint();
    GetBackend().Sleep(ms);
}
