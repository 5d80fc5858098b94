// The edit password gate: while the lock of a change is on, the change asks for the edit password, which is
// the same for all users and set outside the program (read-only registry value).
#pragma once

#include <functional>
#include <optional>
#include <string>

enum class GateKind {
    FullCheck,           // prompt; cancel refuses silently, a wrong password shows "密码错误!"
    SilentCheck,         // as FullCheck, but a wrong password shows nothing
    PromptOnly,          // prompt, then refuse whatever was typed (the command needs the lock off)
    RefuseWithoutPrompt, // "您没有编辑权限！" and refuse
};

// Shows the password prompt modally: the typed text when 确定 closed it, nothing otherwise. The prompt
// window installs itself when it is created; without one every prompt counts as cancelled.
using EditPasswordPrompt = std::function<std::optional<std::string>()>;
void SetEditPasswordPrompt(EditPasswordPrompt prompt);

inline constexpr const char* kEditPasswordKey = "Software\\tolm\\t&vkdwmz1";

// The answer against the stored edit password, read afresh: an Argon2id value is verified as a hash,
// any other value compared exactly; an empty answer never matches a stored password.
bool EditPasswordMatches(const std::string& answer);

// True when the change may go on: at once while the lock is not 1, otherwise as the kind decides.
bool editPasswordGate(int lock, GateKind kind);
// The full check inside a data-set event: a refusal throws the silent abort, which vetoes the change.
void editPasswordGateOrAbort(int lock);
