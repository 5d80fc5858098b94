// The users' stored passwords: "*" (the installation's initial password applies), a salted hash, or an
// older plain password kept as typed, which the next successful login replaces by its hash.
#pragma once

#include <string>

// The installation settings file beside the program, written once by the installation; the program only
// reads it. The initial password is its key "initialPassword" of section "users".
inline constexpr const char* kInstallSettingsFile = "install.ini";

// The initial password of the installation; "" when none is set (then "*" rows cannot log in).
std::string InitialPassword();

bool checkUserPassword(const std::string& typed, const std::string& stored);
std::string storeUserPassword(const std::string& password);

// A stored value that is neither "*" nor a hash: written before passwords were hashed.
bool IsPlainStoredPassword(const std::string& stored);
// The user's password is the initial one.
bool HasInitialPassword(const std::string& stored);
