// The edit password gate and the reading of the stored edit password.
#include "common/edit_password_gate.h"

#include "common/password_hash.h"
#include "platform/sys/exception.h"
#include "platform/sys/registry.h"
#include "platform/vcl/application.h"
#include "platform/vcl/dialogs.h"

namespace {
// The prompt lives in a function-local static, so it exists before any window installs one; it
// starts empty.
EditPasswordPrompt& Prompt() {
    static EditPasswordPrompt prompt;
    return prompt;
}

// An empty prompt counts as cancelled and yields no answer.
std::optional<std::string> AskPassword() {
    if (!Prompt()) return std::nullopt;
    return Prompt()();
}
} // namespace

void SetEditPasswordPrompt(EditPasswordPrompt prompt) {
    Prompt() = std::move(prompt);
}

bool EditPasswordMatches(const std::string& answer) {
    const std::string stored = ReadRegistryDefault(kEditPasswordKey);
    // With nothing stored, only an empty answer passes; a typed answer then fails the exact
    // comparison.
    if (answer.empty()) return stored.empty();
    if (IsPasswordHash(stored)) return VerifyPasswordHash(answer, stored);
    return answer == stored;
}

// For example, lock 1 with FullCheck and a wrong answer shows "密码错误!" and returns false, while
// SilentCheck returns false without a message.
bool editPasswordGate(int lock, GateKind kind) {
    if (lock != 1) return true;
    if (kind == GateKind::RefuseWithoutPrompt) {
        Application->MessageBox("您没有编辑权限！", "提示信息", MB_OK);
        return false;
    }
    std::optional<std::string> answer = AskPassword();
    if (kind == GateKind::PromptOnly || !answer) return false;
    if (EditPasswordMatches(*answer)) return true;
    if (kind == GateKind::FullCheck) ShowMessage("密码错误!");
    return false;
}

// Abort throws the silent exception, so the calling event stops there.
void editPasswordGateOrAbort(int lock) {
    if (!editPasswordGate(lock, GateKind::FullCheck)) Abort();
}
