// The backup window TForm20: backup and restore of the data directory, chosen from the menu (menu mode) or
// offered when the program ends (exit mode).
#pragma once

#include "platform/vcl/vcl.h"

class TForm20 : public TForm {
public:
    explicit TForm20(TComponent* owner);

    TRadioButton* RadioButton1; // 数据备份
    TRadioButton* RadioButton2; // 数据恢复
    TLabel* Label1;
    TEdit* Edit1;     // path of the archive
    TButton* Button2; // 浏览
    TButton* Button1; // 确定
    TButton* Button3; // 取消
    TLabel* Label2;   // the exit question
    TButton* Button4; // 是
    TButton* Button5; // 否
    TButton* Button6; // 取消

    int exitMode = 0; // 1 = the exit prompt, 0 = menu mode

    // Menu mode: the choice with 确定 and 取消; the exit question hidden.
    void ShowMenuMode();
};

extern TForm20* Form20;
