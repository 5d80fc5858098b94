// The backup window: layout and its two modes.
#include "shell/backup_window.h"

#include "platform/vcl/layout.h"

TForm20* Form20 = nullptr;

TForm20::TForm20(TComponent* owner) : TForm(owner) {
    Name = "Form20";
    SetCaption("备份恢复");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(400);
    SetClientHeight(170);

    RadioButton1 = NewControl<TRadioButton>(this, this, "RadioButton1", 40, 20, 90, 17, "数据备份");
    RadioButton1->SetChecked(true);
    RadioButton2 = NewControl<TRadioButton>(this, this, "RadioButton2", 160, 20, 90, 17, "数据恢复");
    Label1 = NewControl<TLabel>(this, this, "Label1", 20, 60, 64, 13, "文件位置：");
    Edit1 = NewControl<TEdit>(this, this, "Edit1", 86, 56, 220, 21);
    Button2 = NewControl<TButton>(this, this, "Button2", 314, 54, 60, 25, "浏览");
    Button1 = NewControl<TButton>(this, this, "Button1", 100, 120, 75, 25, "确定");
    Button3 = NewControl<TButton>(this, this, "Button3", 220, 120, 75, 25, "取消");
    Label2 = NewControl<TLabel>(this, this, "Label2", 120, 20, 160, 13, "是否进行数据库备份？");
    Button4 = NewControl<TButton>(this, this, "Button4", 60, 120, 75, 25, "是");
    Button5 = NewControl<TButton>(this, this, "Button5", 160, 120, 75, 25, "否");
    Button6 = NewControl<TButton>(this, this, "Button6", 260, 120, 75, 25, "取消");
    for (TControl* exitOnly : std::initializer_list<TControl*>{Label2, Button4, Button5, Button6})
        exitOnly->SetVisible(false);
}

void TForm20::ShowMenuMode() {
    exitMode = 0;
    SetCaption("备份恢复");
    for (TControl* exitOnly : std::initializer_list<TControl*>{Label2, Button4, Button5, Button6})
        exitOnly->SetVisible(false);
    for (TControl* menuOnly : std::initializer_list<TControl*>{RadioButton1, RadioButton2, Button1, Button3})
        menuOnly->SetVisible(true);
}
