// Push buttons: TButton and TBitBtn (focusable, Default, ModalResult) and TSpeedButton (never takes focus).
#pragma once

#include "platform/vcl/control.h"

using TModalResult = int;
enum : TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
};

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel = false;
    TModalResult ModalResult = mrNone;
    // The window's own close button (关闭, ⊗, ✓): its click closes the window whatever happens to the
    // line being entered (TForm::CloseByButton); it takes the focus only once that line was left.
    bool ClosesWindow = false;

    // Sets the window's ModalResult (when the button has one), then runs OnClick.
    void Click() override;

    bool WantsKey(WORD key) const override;
    bool TakesFocusOnClick() const override { return !ClosesWindow; }

protected:
    void DefaultKeyPress(char32_t key) override; // Space presses a focused button

private:
    bool default_ = false;
};

// A button with a picture (the glyph is kept by file name).
class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* owner) : TButton(owner) {}

    const std::string& Glyph() const { return glyph_; }
    void SetGlyph(const std::string& fileName);

private:
    std::string glyph_;
};

// Where a button's picture stands against its caption.
enum TButtonLayout { blGlyphLeft, blGlyphTop };

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* owner);

    const std::string& Glyph() const { return glyph_; }
    void SetGlyph(const std::string& fileName);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout value);
    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    bool Down() const { return down_; }
    void SetDown(bool value);

private:
    std::string glyph_;
    TButtonLayout layout_ = blGlyphLeft;
    bool flat_ = false;
    bool down_ = false;
};
