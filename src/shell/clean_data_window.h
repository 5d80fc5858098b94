// The clean-data window TForm33: empties the business data after the edit password is typed.
#pragma once

#include "platform/vcl/vcl.h"

class TForm33 : public TForm {
public:
    explicit TForm33(TComponent* owner);

    TLabel* Label1; // the warning
    TLabel* Label2;
    TEdit* Edit1;     // the edit password
    TButton* Button1; // 确定
    TButton* Button2; // 取消

    void Button1Click(TObject* sender);
    void Button2Click(TObject* sender);
};

extern TForm33* Form33;
