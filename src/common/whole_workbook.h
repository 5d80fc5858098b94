// The check of a written .xlsx workbook read back: a whole zip archive holding the workbook's parts.
#pragma once

#include <string>

// Whether the bytes are a zip archive whose central directory is where its end record says, each entry's
// local header where the directory says, each entry unpacking to its size and checksum, and the workbook,
// its first sheet and the content types among the entries.
bool WholeWorkbook(const std::string& bytes);
