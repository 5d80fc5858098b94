// TEdit, TMaskEdit, TMemo.
#include "platform/vcl/edits.h"

#include "platform/sys/text.h"

std::string TypedText(const std::string& text, char32_t key) {
    std::string result = text;
    if (key == 8) {
        while (!result.empty() && (static_cast<unsigned char>(result.back()) & 0xC0) == 0x80)
            result.pop_back();
        if (!result.empty()) result.pop_back();
    } else if (key >= 0x20 && key != 0x7F) {
        if (key < 0x80) {
            result += static_cast<char>(key);
        } else if (key < 0x800) {
            result += static_cast<char>(0xC0 | (key >> 6));
            result += static_cast<char>(0x80 | (key & 0x3F));
        } else if (key < 0x10000) {
            result += static_cast<char>(0xE0 | (key >> 12));
            result += static_cast<char>(0x80 | ((key >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (key & 0x3F));
        } else {
            result += static_cast<char>(0xF0 | (key >> 18));
            result += static_cast<char>(0x80 | ((key >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((key >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (key & 0x3F));
        }
    }
    return result;
}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    SetColor(clWindow);
}

void TCustomEdit::SetReadOnly(bool value) {
    if (readOnly_ == value) return;
    readOnly_ = value;
    Changed("ReadOnly");
}

void TCustomEdit::SetPasswordChar(char value) {
    if (passwordChar_ == value) return;
    passwordChar_ = value;
    Changed("PasswordChar");
}

void TCustomEdit::SetMaxLength(int value) {
    if (maxLength_ == value) return;
    maxLength_ = value;
    Changed("MaxLength");
}

void TCustomEdit::UserText(const std::string& text) {
    if (readOnly_) return;
    SetText(maxLength_ > 0 && Length(text) > maxLength_ ? Copy(text, 1, maxLength_) : text);
}

void TCustomEdit::TextChanged() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::DefaultKeyPress(char32_t key) {
    if (readOnly_) return;
    std::string typed = TypedText(Text(), key);
    if (maxLength_ > 0 && Length(typed) > maxLength_) return;
    SetText(typed);
}

TMemo::TMemo(TComponent* owner)
    : TCustomEdit(owner), lines_([this] {
          std::string text = lines_.Text();
          if (!text.empty()) text.pop_back();
          TCustomEdit::SetText(text);
      }) {}

void TMemo::SetText(const std::string& value) {
    lines_.SetText(value);
}

bool TMemo::WantsKey(WORD key) const {
    return key != VK_TAB && key != VK_ESCAPE;
}

void TMemo::DefaultKeyPress(char32_t key) {
    if (key == 13 && !ReadOnly())
        SetText(Text() + "\n");
    else
        TCustomEdit::DefaultKeyPress(key);
}
