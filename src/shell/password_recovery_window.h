// The password recovery window TForm55: mails a newly drawn four-digit password to the address bound to
// the user chosen in the login window, through the mail relay of the installation, and stores it.
#pragma once

#include <functional>

#include "platform/vcl/vcl.h"
#include "shell/title_drag.h"

class TForm55 : public TForm {
public:
    explicit TForm55(TComponent* owner);

    TPanel* Panel1;
    TImage* Image1; // title strip: the window is dragged by it
    TSpeedButton* SpeedButton1;
    TLabel* Label2;
    TEdit* Edit1;     // e-mail address
    TButton* Button2; // 获取密码
    TLabel* Label1;
    TLabel* Label4;
    TButton* Button1; // 确定
    TButton* Button3; // 取消

    // The new password: a whole number from 0 to 9999 from a cryptographic source; tests replace it.
    std::function<int()> DrawNumber;

    void FormShow(TObject* sender);
    void Button2Click(TObject* sender);
    void Button1Click(TObject* sender);
    void Button3Click(TObject* sender);
    void SpeedButton1Click(TObject* sender);
    void Image1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void Image1MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void Image1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);

private:
    TitleDrag drag_;
};

extern TForm55* Form55;

// The mail relay's address (scheme, host and port): key "endpoint" of section "recovery" of the installation
// settings file. Without it no request is sent and every recovery fails.
inline constexpr const char* kRecoverySection = "recovery";
inline constexpr const char* kRecoveryEndpointKey = "endpoint";
