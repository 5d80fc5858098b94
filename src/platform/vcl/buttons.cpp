// TButton, TBitBtn, TSpeedButton.
#include "platform/vcl/buttons.h"

#include "platform/vcl/forms.h"

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    TabStop = true;
}

void TButton::SetDefault(bool value) {
    if (default_ == value) return;
    default_ = value;
    Changed("Default");
}

void TButton::Click() {
    TForm* form = ParentForm();
    auto click = [&] {
        // The window's ModalResult is set before OnClick runs, so the handler sees it already set.
        if (form) form->SetModalResult(ModalResult);
        TWinControl::Click();
    };
    // An ordinary button, or one without a form, clicks at once; only a closing button goes
    // through CloseByButton, which runs the lambda.
    if (!ClosesWindow || !form) return click();
    form->CloseByButton([&] {
        // As a click takes the focus, once the line was left.
        if (form->FocusedControl() != this && CanFocus()) SetFocus();
        click();
    });
}

bool TButton::WantsKey(WORD key) const {
    // Tab, Enter, Escape and the arrow keys are refused; the range test relies on VK_LEFT to
    // VK_DOWN being consecutive.
    return key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE && (key < VK_LEFT || key > VK_DOWN);
}

void TButton::DefaultKeyPress(char32_t key) {
    if (key == ' ') Click();
}

void TBitBtn::SetGlyph(const std::string& fileName) {
    glyph_ = fileName;
    Changed("Glyph");
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {}

// SetGlyph and SetLayout report a change even when the value is the same, unlike SetFlat and
// SetDown.
void TSpeedButton::SetGlyph(const std::string& fileName) {
    glyph_ = fileName;
    Changed("Glyph");
}

void TSpeedButton::SetLayout(TButtonLayout value) {
    layout_ = value;
    Changed("Layout");
}

void TSpeedButton::SetFlat(bool value) {
    if (flat_ == value) return;
    flat_ = value;
    Changed("Flat");
}

void TSpeedButton::SetDown(bool value) {
    if (down_ == value) return;
    down_ = value;
    Changed("Down");
}
