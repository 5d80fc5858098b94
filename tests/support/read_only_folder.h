// Every folder reads as one that cannot be written while an instance lives: the tests run as root, who
// writes anywhere, so the folder's permissions cannot show it.
#pragma once

#include "platform/sys/files.h"

class ReadOnlyFolders {
public:
    ReadOnlyFolders() {
        SetFolderWritableCheck([](const std::string&) { return false; });
    }
    ~ReadOnlyFolders() { SetFolderWritableCheck(nullptr); }
    ReadOnlyFolders(const ReadOnlyFolders&) = delete;
    ReadOnlyFolders& operator=(const ReadOnlyFolders&) = delete;
};
