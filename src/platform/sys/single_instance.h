// A named lock standing in for a named mutex: it exists while any process that created or opened it lives.
#pragma once

#include <string>

// false when the lock cannot be made (the mutex "failed"); otherwise alreadyExists tells whether another
// holder made it first. The lock stays held until the process ends, whatever the answer.
bool CreateNamedLock(const std::string& name, bool& alreadyExists);

// $XDG_RUNTIME_DIR, else /tmp/tavo-<uid> (made private to the user); "" when neither is usable.
std::string LockFolder();
