// Registry lookups read the stand-in file through the settings-file reader.
#include "platform/sys/registry.h"

#include "platform/sys/inifile.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

std::string HomeFolder() {
    // HOME wins when set and not empty; otherwise the password entry's home folder.
    const char* home = getenv("HOME");
    if (home && *home) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

} // namespace

std::string RegistryFileName() {
    return HomeFolder() + "/.config/tolm/registry.ini";
}

std::string ReadRegistryDefault(const std::string& keyPath) {
    // The default value is stored under the key "@" in the section named by the whole key path.
    return TIniFile(RegistryFileName()).ReadString(keyPath, "@", "");
}
