// The please-wait popup and its protocol.
#include "common/please_wait.h"

#include "platform/vcl/layout.h"

// This stays null until the form is created. ShowPleaseWait and PleaseWait dereference it, so it
// must exist before either is called.
TForm29* Form29 = nullptr;

TForm29::TForm29(TComponent* owner) : TForm(owner) {
    Name = "Form29";
    Label1 = NewControl<TLabel>(this, this, "Label1", 8, 1, 329, 14);
    SetCaption("         请稍等...");
    SetBorderStyle(bsDialog);
    SetBorderIcons(0);
    BusyNote = true;
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetColor(15381376);
    SetClientWidth(345);
    // A client height of 16 shows only the label strip, which is why Button1 at top 22 lies
    // outside it.
    SetClientHeight(16);

    // Below the visible strip: reachable only when a caller makes the popup taller.
    Button1 = NewControl<TButton>(this, this, "Button1", 135, 22, 75, 25, "确定");
    Button1->SetVisible(false);

    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

void TForm29::SetText(const std::string& value) {
    TForm::SetText(value);
    if (Label1) Label1->SetCaption(value);
}

void TForm29::Button1Click(TObject*) {
    // The height is changed before hiding, so the popup comes back at height 50 on its next Show.
    SetHeight(50);
    Hide();
}

void ShowPleaseWait(const std::string& text, int waitMs) {
    Form29->SetCaption(text);
    Form29->Show();
    // This blocks the calling thread for waitMs milliseconds.
    Sleep(waitMs); // paints the popup first
}

void PleaseWait(const std::string& text, const std::function<void()>& work, int waitMs) {
    ShowPleaseWait(text, waitMs);
    try {
        work();
    } catch (...) {
        Form29->Hide();
        throw;
    }
    Form29->Hide();
}
