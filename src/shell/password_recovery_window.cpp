// The password recovery window: layout, the address checks, the request to the mail relay and storing the
// mailed password.
#include "shell/password_recovery_window.h"

#include <cstdio>

#include "common/password_hash.h"
#include "common/please_wait.h"
#include "platform/sys/http/http_post.h"
#include "platform/sys/inifile.h"
#include "platform/sys/text.h"
#include "platform/vcl/layout.h"
#include "shell/login_window.h"
#include "shell/program_pictures.h"
#include "shell/user_passwords.h"

// The single recovery window. It is null until it is created.
TForm55* Form55 = nullptr;

namespace {

// The height of the please-wait popup once the mail has gone out, leaving room for its button.
const int kSentPopupHeight = 85;

// The settings file is read on every request. A missing key gives an empty text, and then no
// request is sent.
std::string RecoveryEndpoint() {
    return TIniFile(kInstallSettingsFile).ReadString(kRecoverySection, kRecoveryEndpointKey, "");
}

// Asks the mail relay to send the password to the address; false when the request did not go through.
bool SendRecoveryMail(const std::string& address, const std::string& password) {
    std::string endpoint = Trim(RecoveryEndpoint());
    if (endpoint.empty()) return false;
    while (!endpoint.empty() && endpoint.back() == '/')
        endpoint.pop_back();
    const std::string message = "您的随机密码是：" + password + ",登录后请尽快修改密码。";
    // The address and the message are converted to GBK and form-encoded, to match the charset
    // given in the Content-Type header.
    const std::string body =
        "val=6&username=" + FormEncode(Utf8ToGbk(address)) + "&textarea=" + FormEncode(Utf8ToGbk(message));
    // The result is just whether HttpPost reports that the request went through; nothing in the
    // reply is read.
    return HttpPost(
        endpoint + "/notebsv.php",
        {{"Accept", "text/html, */*"}, {"Content-Type", "application/x-www-form-urlencoded;charset=gbk"}},
        body);
}

} // namespace

TForm55::TForm55(TComponent* owner) : TForm(owner) {
    Name = "Form55";
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetClientWidth(357);
    SetClientHeight(242);

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 0, 0, 357, 242);
    Panel1->SetAlign(alClient);
    Panel1->SetBevelInner(bvRaised);
    Image1 = NewControl<TImage>(this, Panel1, "Image1", 2, 2, 353, 19);
    LoadProgramPicture(Image1, kLoginStripPicture);
    SpeedButton1 = NewControl<TSpeedButton>(this, Panel1, "SpeedButton1", 335, 3, 17, 16, "×");
    SpeedButton1->SetFlat(true);

    Label1 =
        NewControl<TLabel>(this, Panel1, "Label1", 40, 44, 280, 13, "系统将自动将把随机密码送到您的电子邮箱");
    Label2 = NewControl<TLabel>(this, Panel1, "Label2", 28, 88, 64, 13, "电子邮箱：");
    Edit1 = NewControl<TEdit>(this, Panel1, "Edit1", 92, 84, 160, 21);
    Button2 = NewControl<TButton>(this, Panel1, "Button2", 260, 82, 75, 25, "获取密码");
    Label4 = NewControl<TLabel>(this, Panel1, "Label4", 40, 132, 280, 13,
                                "请随后在系统设置--权限设置里面修改密码");
    Button1 = NewControl<TButton>(this, Panel1, "Button1", 90, 190, 75, 25, "确定");
    Button3 = NewControl<TButton>(this, Panel1, "Button3", 192, 190, 75, 25, "取消");

    // The default draw is 0 to 9999 from SecureRandomBelow. Button2Click still reduces the result
    // modulo 10000.
    DrawNumber = [] { return static_cast<int>(SecureRandomBelow(10000)); };

    OnShow = [this](TObject* s) { FormShow(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Image1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        Image1MouseDown(s, b, sh, x, y);
    };
    Image1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image1MouseMove(s, sh, x, y); };
    Image1->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        Image1MouseUp(s, b, sh, x, y);
    };
}

// The box is prefilled with the address bound to the user row under the table's cursor, or left
// empty when the table has no users. The button caption is reset on each showing.
void TForm55::FormShow(TObject*) {
    TTable& users = *Form51->Table1;
    Edit1->SetText(users.IsEmpty() ? "" : users.FieldByName("email")->AsString());
    Button2->SetCaption("获取密码");
}

// The address must already be bound to the user, and the typed address must match it exactly,
// character for character and case included.
void TForm55::Button2Click(TObject*) {
    TTable& users = *Form51->Table1;
    const std::string address = users.IsEmpty() ? "" : users.FieldByName("email")->AsString();
    if (address.empty()) {
        ShowMessage("未绑定电子邮箱，无法找回！");
        return;
    }
    if (Edit1->Text() != address) {
        ShowMessage("输入的电子邮箱与原绑定邮箱不符！");
        return;
    }
    ShowPleaseWait("    正在提交...", 0);
    // "%04d" always gives four digits: 42 becomes "0042". Eight bytes hold those digits and the
    // terminator.
    char password[8];
    std::snprintf(password, sizeof password, "%04d", DrawNumber() % 10000);
    // On failure the popup is hidden and nothing is stored, so the old password still works.
    if (!SendRecoveryMail(address, password)) {
        Form29->Hide();
        ShowMessage("网络连接失败！");
        return;
    }
    Form29->SetCaption("密码已发送至" + address);
    Form29->SetHeight(kSentPopupHeight);
    Form29->Button1->SetVisible(true);
    // The stored password is changed only after the mail went out, so it is the one the user
    // received. It is stored through storeUserPassword.
    users.Edit();
    users.FieldByName("pass")->SetAsString(storeUserPassword(password));
    users.Post();
}

// OK, Cancel and the strip's "×" all just close the window; nothing is stored here.
void TForm55::Button1Click(TObject*) {
    Close();
}

void TForm55::Button3Click(TObject*) {
    Close();
}

void TForm55::SpeedButton1Click(TObject*) {
    Close();
}

// The title strip passes the press, moves and release to drag_, which moves the borderless window.
void TForm55::Image1MouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
    drag_.Down(x, y);
}

void TForm55::Image1MouseMove(TObject*, TShiftState, int x, int y) {
    drag_.Move(this, x, y);
}

void TForm55::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    drag_.Up();
}
