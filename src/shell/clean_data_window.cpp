// The clean-data window: layout.
#include "shell/clean_data_window.h"

#include "common/edit_password_gate.h"
#include "contracts/contract_register_window.h"
#include "platform/vcl/layout.h"
#include "shell/backup_window.h"
#include "shell/main_window.h"
#include "shell/read_only_folder.h"

TForm33* Form33 = nullptr;

TForm33::TForm33(TComponent* owner) : TForm(owner) {
    Name = "Form33";
    SetCaption("清理数据");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(420);
    SetClientHeight(150);

    Label1 = NewControl<TLabel>(this, this, "Label1", 16, 16, 390, 13,
                                "除器材设置和系统设置外，此操作将彻底删除其它所有数据！");
    Label1->Font().SetStyle(fsBold);
    Label2 = NewControl<TLabel>(this, this, "Label2", 60, 58, 64, 13, "编辑密码：");
    Edit1 = NewControl<TEdit>(this, this, "Edit1", 128, 54, 180, 21);
    // Typed characters show as *.
    Edit1->SetPasswordChar('*');
    Button1 = NewControl<TButton>(this, this, "Button1", 100, 104, 75, 25, "确定");
    Button2 = NewControl<TButton>(this, this, "Button2", 240, 104, 75, 25, "取消");

    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

// Asked whatever the locks say: the whole business data goes.
void TForm33::Button1Click(TObject*) {
    // Both windows are hidden before the checks, so a wrong password leaves neither of them open.
    Form23->Hide();
    Hide();
    if (WarnIfFolderReadOnly()) return;
    if (!EditPasswordMatches(Edit1->Text())) {
        ShowMessage("密码错误！");
        return;
    }
    // Form20's Button1Click then skips its name checks and takes the template reset path, clearing
    // the flag itself when it returns.
    Form20->templateReset = 1;
    Form20->Button1Click(Form20);
    // Empties the five rows that ShowContractInformation fills, and then the contract-number box.
    for (int row = 0; row < 5; ++row)
        Form2->ListView2->Items(row).SubItems().SetString(0, "");
    Form2->Edit1->SetText("");
}

void TForm33::Button2Click(TObject*) {
    Hide();
}
