// The stock window TForm44: the stock of every equipment item of the general price list.
#pragma once

#include "platform/vcl/vcl.h"

class TForm44 : public TForm {
public:
    explicit TForm44(TComponent* owner);

    TBitBtn* BitBtn2; // 初始库存
    TBitBtn* BitBtn4; // 器材购进
    TBitBtn* BitBtn5; // 盘亏盘盈

    void BitBtn2Click(TObject* sender);
    void BitBtn4Click(TObject* sender);
    void BitBtn5Click(TObject* sender);
};

extern TForm44* Form44;
