// Read-only stand-in for the per-user registry: ~/.config/tolm/registry.ini holds one section per key path
// under the user's hive (as "Software\tolm\t&vkdwmz1") and "@" for the key's default value.
#pragma once

#include <string>

std::string RegistryFileName(); // under $HOME, so tests point it elsewhere
// The key's default value; "" when the file, the key or the value is missing. Nothing here ever writes.
std::string ReadRegistryDefault(const std::string& keyPath);
