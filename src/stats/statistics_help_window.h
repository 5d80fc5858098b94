// The statistics workbench's help popup TForm32: seven lines on how the workbench counts.
#pragma once

#include "platform/vcl/vcl.h"

class TForm32 : public TForm {
public:
    explicit TForm32(TComponent* owner);

    TPanel* Panel1;
    TButton* Button6; // 关闭

    void Button6Click(TObject* sender);
};

extern TForm32* Form32;
