// The stock window TForm44: the stock of every equipment item of the general price list.
#pragma once

#include "platform/vcl/vcl.h"

class TForm44 : public TForm {
public:
    explicit TForm44(TComponent* owner);
};

extern TForm44* Form44;
