// The password prompt TForm24: the small modal dialog through which every guarded change asks for the
// edit password.
#pragma once

#include "platform/vcl/vcl.h"

class TForm24 : public TForm {
public:
    explicit TForm24(TComponent* owner);
    ~TForm24() override;

    TLabel* Label1;
    TEdit* Edit1; // shown as "*"
    TLabel* Label2;
    TButton* Button1; // 确定
    TButton* Button2; // 取消

    void FormShow(TObject* sender);
};

extern TForm24* Form24;
