// The please-wait popup TForm29: a window showing its caption that long operations show while they work, and
// the one protocol every caller uses to show it.
#pragma once

#include <functional>
#include <string>

#include "platform/vcl/vcl.h"

class TForm29 : public TForm {
public:
    explicit TForm29(TComponent* owner);

    TLabel* Label1 = nullptr; // the message again, in the strip below the caption bar
    TButton* Button1;

    // The caption is the message: the strip shows it too, so that it reads whole whatever the caption bar
    // leaves of it.
    void SetText(const std::string& value) override;
    void Button1Click(TObject* sender);
};

extern TForm29* Form29;

// Caption := text, show the popup, paint it and wait waitMs: the first half of the protocol, for the
// caller that leaves the popup on screen afterwards.
void ShowPleaseWait(const std::string& text, int waitMs = 300);
// The whole protocol: show the popup with text, wait, run the work, hide the popup. The work may hide
// the popup itself before it shows a message. A failing work hides the popup as well, so that no stale
// "please wait" stays on top of the error.
void PleaseWait(const std::string& text, const std::function<void()>& work, int waitMs = 300);
