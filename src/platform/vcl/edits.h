// Text entry controls: TEdit, TMaskEdit and TMemo. Setting Text in code fires OnChange as typing does,
// but only when the text really changes.
#pragma once

#include "platform/vcl/control.h"
#include "platform/vcl/strings.h"

// The text after typing a character at its end: Backspace removes the last character, a printable one is
// appended, anything else changes nothing.
std::string TypedText(const std::string& text, char32_t key);
// The same at a caret with a selection (in characters): the character replaces the selection, Backspace
// removes it or the character before the caret; the caret moves on and the selection is gone.
std::string TypedText(const std::string& text, char32_t key, int& selStart, int& selLength);

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* owner);

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char value);
    int MaxLength() const { return maxLength_; } // GBK bytes the user may type, 0 = no limit
    void SetMaxLength(int value);

    TNotifyEvent OnChange;

    // The user replaces the whole text (refused when read-only or longer than MaxLength).
    virtual void UserText(const std::string& text);
    bool TakesFocusOnClick() const override { return true; }

    // The caret and the selection, in characters. Typed characters go there; a display reports where the
    // person put them. Any other change of the text puts the caret back at the end.
    int SelStart() const;
    void SetSelStart(int value); // also clears the selection
    int SelLength() const { return selLength_; }
    void SetSelLength(int value);

protected:
    void TextChanged() override;
    void DefaultKeyPress(char32_t key) override;
    void TypeAtCaret(char32_t key);
    bool Fits(const std::string& text) const; // within MaxLength

private:
    bool readOnly_ = false;
    char passwordChar_ = 0;
    int maxLength_ = 0;
    int selStart_ = -1; // -1: at the end of the text
    int selLength_ = 0;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
};

class TMaskEdit : public TCustomEdit {
public:
    explicit TMaskEdit(TComponent* owner) : TCustomEdit(owner) {}
};

// A multi-line edit; Text is its Lines joined with "\n".
class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* owner);

    TStrings& Lines() { return lines_; }
    const TStrings& Lines() const { return lines_; }
    bool WordWrap = true;

    void SetText(const std::string& value) override;
    bool WantsKey(WORD key) const override;

protected:
    void DefaultKeyPress(char32_t key) override; // Enter starts a new line

private:
    TStrings lines_;
};
