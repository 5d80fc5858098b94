// Where an exported file goes: the save dialog, the question before overwriting, the message for a file
// that cannot be written and the hand-over to the desktop. Every writer of an exported file uses it.
#pragma once

#include <functional>
#include <string>

#include "platform/sys/whole_file.h"

struct ExportFileDialog {
    std::string title; // empty: the dialog's own
    std::string filter;
    std::string defaultExt;
    // A window's dialog that proposes the last chosen file again; none: every export starts from "R001".
    std::string* keptFileName = nullptr;
};

// Writes the file at the path (a temporary file beside the chosen one); false when it could not be written.
using ExportFileWriter = std::function<bool(const std::string& path)>;

// Asks for the file (initial name "R001" or the kept one) and before overwriting one, then writes it whole
// (WriteFileWhole, `whole` checking what was written); a file that could not be written is reported, left as
// it was and never opened. True when written.
bool exportToChosenFile(const ExportFileDialog& dialog, bool openAfterwards, const ExportFileWriter& write,
                        const WholeFileCheck& whole);
