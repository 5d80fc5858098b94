// Every file the program writes for the user at a chosen path (an exported sheet or workbook, a printed PDF,
// the backup archive) replaces a file of that name only whole: it is written as a temporary file beside the
// target, read back and checked, synced and only then renamed over the target. Any failure removes the
// temporary file and leaves a file there before exactly as it was.
#pragma once

#include <functional>
#include <string>

// Whether the bytes read back from the temporary file are the whole file; empty: the file's own writer
// has checked it, and it is only synced.
using WholeFileCheck = std::function<bool(const std::string& bytes)>;

// `write` fills the temporary file whose path it is given; true when the file is whole under the target's
// name. The target's permissions are kept (a new file gets the usual ones).
bool WriteFileWhole(const std::string& target, const std::function<bool(const std::string& temporary)>& write,
                    const WholeFileCheck& whole);

// The two halves for a writer that runs on its own (a program packing a file in the same folder): a new
// empty temporary file beside the target ("" when none can be made there), and the temporary file
// checked, synced and renamed over the target; on failure it is removed.
std::string TemporaryFileBeside(const std::string& target);
bool PutFileInPlace(const std::string& temporary, const std::string& target, const WholeFileCheck& whole);
