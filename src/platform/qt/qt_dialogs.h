// The questions the backend puts to the person: message boxes with Chinese buttons, the standard exception
// box, open and save file dialogs, and the printer set-up dialog.
#pragma once

#include <QString>

#include "platform/vcl/backend.h"

struct PrinterChoice;
class QWidget;

int ShowMessageBox(const MessageBoxRequest& request, QWidget* parent); // IDOK, IDCANCEL, IDYES or IDNO
bool RunFileDialog(FileDialogRequest& request, QWidget* parent);       // false = cancelled
// Where a print to a PDF file goes: a save dialog proposing `file`; a file that exists is replaced only
// after 是 (否 asks again). False, with `file` unchanged, when the person cancels.
bool AskPdfFile(QString& file, QWidget* parent);
bool RunPrinterSetup(PrinterChoice& choice, QWidget* parent);          // 确定 keeps the new choice
