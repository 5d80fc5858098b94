// A print to a PDF file is painted into a temporary file beside the file, read back whole, synced and only
// then given the file's name; any failure leaves neither the temporary file nor a changed file.
#pragma once

#include <functional>

class QPrinter;

// Runs `paint` with the printer writing a new temporary file beside its output file, then points the
// printer back at that file; true once the painted file is whole under the file's name (a file there before
// is replaced). False when the temporary file cannot be made, `paint` fails or the file is not whole.
bool PrintPdfFile(QPrinter& printer, const std::function<bool()>& paint);

