// Checking and storing the users' passwords.
#include "shell/user_passwords.h"

#include "common/password_hash.h"
#include "platform/sys/inifile.h"

// Reads the settings file again on every call; a missing key or section gives "".
std::string InitialPassword() {
    return TIniFile(kInstallSettingsFile).ReadString("users", "initialPassword", "");
}

// A "*" row accepts only the initial password, and never while none is set; a hashed row is
// verified against its hash; any other value must match exactly as typed.
bool checkUserPassword(const std::string& typed, const std::string& stored) {
    if (stored == "*") {
        const std::string initial = InitialPassword();
        return !initial.empty() && typed == initial;
    }
    if (IsPasswordHash(stored)) return VerifyPasswordHash(typed, stored);
    return typed == stored;
}

std::string storeUserPassword(const std::string& password) {
    return HashPassword(password);
}

bool IsPlainStoredPassword(const std::string& stored) {
    return stored != "*" && !IsPasswordHash(stored);
}

// For a hashed or plain row, this asks whether the initial password would log in; with no initial
// password set, only a "*" row counts.
bool HasInitialPassword(const std::string& stored) {
    if (stored == "*") return true;
    const std::string initial = InitialPassword();
    return !initial.empty() && checkUserPassword(initial, stored);
}
