// File and printer dialogs, run through the backend, and the message helpers ShowMessage and MessageDlg.
#pragma once

#include "platform/vcl/backend.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/component.h"

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}

    std::string Filter;
    int FilterIndex = 1;
    std::string DefaultExt;
    std::string FileName;
    std::string InitialDir;
    std::string Title;
    TNotifyEvent OnTypeChange;

    bool Execute(); // true and FileName set when the user chose a file

protected:
    virtual FileDialogKind Kind() const { return FileDialogKind::Open; }
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;

protected:
    FileDialogKind Kind() const override { return FileDialogKind::Save; }
};

class TPrinterSetupDialog : public TComponent {
public:
    explicit TPrinterSetupDialog(TComponent* owner) : TComponent(owner) {}
    bool Execute();
};

// A plain message: the text, the application title as caption, one OK button.
void ShowMessage(const std::string& text);

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// The button sets a message dialog offers.
enum TMsgDlgButtons { mbOK, mbOKCancel, mbYesNo, mbYesNoCancel };
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int helpContext = 0);
