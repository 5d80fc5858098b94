// The settlement bill window TForm11: the result of the last settlement with its view options.
#pragma once

#include "platform/vcl/vcl.h"

class TForm11 : public TForm {
public:
    explicit TForm11(TComponent* owner);

    TPanel* Panel1;       // header
    TCheckBox* CheckBox1; // 仅按名称
    TCheckBox* CheckBox2; // 已收含押金
    TCheckBox* CheckBox3; // 显示小计
    TCheckBox* CheckBox4; // 显示在租
    TCheckBox* CheckBox5; // 日期排序
    TCheckBox* CheckBox6; // 打印件数
    TCheckBox* CheckBox7; // 负数清零
    TCheckBox* CheckBox8; // 启用最少天数
    TEdit* Edit1;         // the minimum number of days
    TLabel* Label18;
    TCheckBox* CheckBox9; // 增强色
};

extern TForm11* Form11;
