// File and printer dialogs, ShowMessage and MessageDlg.
#include "platform/vcl/dialogs.h"

#include <filesystem>

#include "platform/vcl/application.h"

bool TOpenDialog::Execute() {
    FileDialogRequest request{Kind(), Title, Filter, FilterIndex, DefaultExt, InitialDir, FileName};
    if (!GetBackend().FileDialog(request)) return false;
    // A name typed without extension gets the default one, as the system's dialog does.
    if (!DefaultExt.empty() && !std::filesystem::path(request.fileName).has_extension())
        request.fileName += "." + DefaultExt;
    FileName = request.fileName;
    FilterIndex = request.filterIndex;
    return true;
}

bool TPrinterSetupDialog::Execute() {
    return GetBackend().PrinterSetup();
}

void ShowMessage(const std::string& text) {
    GetBackend().MessageBox({text, Application ? Application->Title : "", MB_OK, BoxKind::ShowMessage});
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int /*helpContext*/) {
    static const unsigned kButtons[] = {MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL};
    static const unsigned kIcons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};
    static const char* kCaptions[] = {"Warning", "Error", "Information", "Confirm", nullptr};
    std::string caption = kCaptions[type] ? kCaptions[type] : (Application ? Application->Title : "");
    // The answers IDOK … IDNO have the values of mrOk … mrNo.
    return GetBackend().MessageBox({text, caption, kButtons[buttons] | kIcons[type], BoxKind::MessageDlg});
}
