// The questions the backend puts to the person: message boxes with Chinese buttons, the standard exception
// box, open and save file dialogs, and the printer set-up dialog.
#pragma once

#include "platform/vcl/backend.h"

struct PrinterChoice;
class QWidget;

int ShowMessageBox(const MessageBoxRequest& request, QWidget* parent); // IDOK, IDCANCEL, IDYES or IDNO
bool RunFileDialog(FileDialogRequest& request, QWidget* parent);       // false = cancelled
bool RunPrinterSetup(PrinterChoice& choice, QWidget* parent);          // 确定 keeps the new choice
