// TEdit, TMaskEdit, TMemo.
#include "platform/vcl/edits.h"

#include <algorithm>

#include "platform/sys/text.h"

namespace {
// Encodes one code point as UTF-8 in one to four bytes. For example, U+00E9 is below 0x800, so it
// gives 0xC0|(0xE9>>6) = 0xC3 and then 0x80|(0xE9&0x3F) = 0xA9.
std::string Utf8(char32_t key) {
    std::string result;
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
    return result;
}

// The byte offset of the character at a position of a UTF-8 text.
size_t ByteOffset(const std::string& text, int chars) {
    size_t i = 0;
    // Each step passes one lead byte and then any continuation bytes (10xxxxxx). A count beyond
    // the text stops at its end, so the result never exceeds text.size().
    while (i < text.size() && chars-- > 0) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}
} // namespace

// Puts the caret at the end with no selection, so the general overload appends the key or removes
// the last character.
std::string TypedText(const std::string& text, char32_t key) {
    int start = Length(text), length = 0;
    return TypedText(text, key, start, length);
}

std::string TypedText(const std::string& text, char32_t key, int& selStart, int& selLength) {
    int count = Length(text);
    // Clamping keeps substr within the text whatever the caller passes. For example, selStart 9 on
    // a 5-character text becomes 5, with selLength 0.
    selStart = std::clamp(selStart, 0, count);
    selLength = std::clamp(selLength, 0, count - selStart);
    size_t from = ByteOffset(text, selStart), to = ByteOffset(text, selStart + selLength);
    std::string inserted;
    // Key 8 is Backspace. With a selection it removes just that range. With none it widens the
    // range back by one character and moves the caret there. At position 0 nothing is removed.
    if (key == 8) {
        if (selLength == 0 && selStart > 0) from = ByteOffset(text, --selStart);
    } else if ((key >= 0x20 && key != 0x7F) || key == '\n') {
        inserted = Utf8(key);
    } else {
        // Other control keys and DEL (0x7F) return the text unchanged and leave the caret and
        // selection as clamped.
        return text;
    }
    // After an insertion the caret sits just past the new character. For example, "ab" with caret
    // 1 and key 'x' gives "axb" with selStart 2.
    selLength = 0;
    if (!inserted.empty()) ++selStart;
    return text.substr(0, from) + inserted + text.substr(to);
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

bool TCustomEdit::Fits(const std::string& text) const {
    return FitsGbkBytes(text, maxLength_);
}

// A refused replacement is dropped without notice, so neither the text nor OnChange is touched.
void TCustomEdit::UserText(const std::string& text) {
    if (readOnly_ || !Fits(text)) return;
    SetText(text);
}

// The caret goes back to the end before OnChange runs, so a handler sees it there. TypeAtCaret
// puts the typed position back afterwards.
void TCustomEdit::TextChanged() {
    selStart_ = -1;
    selLength_ = 0;
    if (OnChange) OnChange(this);
}

int TCustomEdit::SelStart() const {
    int count = Length(Text());
    // -1 stands for the end. A stored caret beyond a text that has since grown shorter is capped
    // at its length.
    return selStart_ < 0 ? count : std::min(selStart_, count);
}

void TCustomEdit::SetSelStart(int value) {
    selStart_ = std::clamp(value, 0, Length(Text()));
    selLength_ = 0;
}

void TCustomEdit::SetSelLength(int value) {
    // The selection may not reach past the end of the text, counted from the current caret.
    selLength_ = std::clamp(value, 0, Length(Text()) - SelStart());
}

void TCustomEdit::DefaultKeyPress(char32_t key) {
    TypeAtCaret(key);
}

void TCustomEdit::TypeAtCaret(char32_t key) {
    if (readOnly_) return;
    // Works on copies of the caret and the selection, so a key that makes the text too long leaves
    // both as they were.
    int start = SelStart(), length = selLength_;
    std::string typed = TypedText(Text(), key, start, length);
    if (!Fits(typed)) return;
    SetText(typed);
    // SetText resets the caret to the end through TextChanged, which is why the typed position is
    // restored after it.
    if (Text() == typed) selStart_ = start; // unless OnChange rewrote the text
}

// Whenever the lines change, the edit's text is set from their joined text with its last character
// dropped. It calls the base SetText directly, because TMemo::SetText would hand the text back to
// lines_.
TMemo::TMemo(TComponent* owner)
    : TCustomEdit(owner), lines_([this] {
          std::string text = lines_.Text();
          if (!text.empty()) text.pop_back();
          TCustomEdit::SetText(text);
      }) {}

// Text set in code goes through Lines, whose callback then stores it as the edit's text.
void TMemo::SetText(const std::string& value) {
    lines_.SetText(value);
}

// A memo takes every key except Tab and Escape, which are left to the form.
bool TMemo::WantsKey(WORD key) const {
    return key != VK_TAB && key != VK_ESCAPE;
}

void TMemo::DefaultKeyPress(char32_t key) {
    // Enter arrives as 13 and is stored as "\n", the one control character TypedText inserts.
    TypeAtCaret(key == 13 ? U'\n' : key);
}
