// The password prompt: layout, and its place as the prompt of the edit password gate.
#include "shell/password_prompt.h"

#include "common/edit_password_gate.h"
#include "platform/vcl/layout.h"

// The single password prompt. It is null until it is created.
TForm24* Form24 = nullptr;

TForm24::TForm24(TComponent* owner) : TForm(owner) {
    Name = "Form24";
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetClientWidth(266);
    SetClientHeight(120);

    Label1 = NewControl<TLabel>(this, this, "Label1", 24, 16, 120, 13, "请输入编辑密码：");
    Edit1 = NewControl<TEdit>(this, this, "Edit1", 24, 36, 217, 21);
    // Typed characters are shown as "*".
    Edit1->SetPasswordChar('*');
    Label2 = NewControl<TLabel>(this, this, "Label2", 24, 62, 200, 13, "在“系统设置”中可取消此功能");
    Label2->Font().SetColor(clRed);
    Button1 = NewControl<TButton>(this, this, "Button1", 48, 84, 75, 25, "确定");
    Button1->ModalResult = mrOk;
    Button2 = NewControl<TButton>(this, this, "Button2", 144, 84, 75, 25, "取消");
    Button2->ModalResult = mrCancel;

    OnShow = [this](TObject* s) { FormShow(s); };

    // This registers the dialog as the prompt of the edit password gate. Any result other than OK,
    // including closing the window, gives no answer at all rather than an empty one.
    SetEditPasswordPrompt([this]() -> std::optional<std::string> {
        if (ShowModal() != mrOk) return std::nullopt;
        std::string answer = Edit1->Text();
        Edit1->SetText(""); // the answer does not stay in the hidden window
        return answer;
    });
}

// The prompt is unregistered here, so the gate never calls into a destroyed window.
TForm24::~TForm24() {
    SetEditPasswordPrompt({});
}

// The box is cleared and focused on every showing, so each request starts empty.
void TForm24::FormShow(TObject*) {
    Edit1->SetText("");
    Edit1->SetFocus();
}
