// The next edit password prompt answered as a user does: typed and confirmed, or cancelled (nullopt).
#pragma once

#include <optional>
#include <string>

#include "platform/vcl/headless_backend.h"
#include "platform/vcl/user_input.h"
#include "shell/password_prompt.h"

inline void AnswerPasswordPrompt(HeadlessBackend& backend, const std::optional<std::string>& typed) {
    backend.OnModal(Form24, [typed] {
        if (!typed) return UserInput::Click(Form24->Button2);
        UserInput::Type(Form24->Edit1, *typed);
        UserInput::Click(Form24->Button1);
    });
}

// How many times the edit password prompt has been shown so far.
inline int PasswordPromptsShown(const HeadlessBackend& backend) {
    int shown = 0;
    for (TForm* form : backend.ModalsShown())
        shown += form == Form24;
    return shown;
}
