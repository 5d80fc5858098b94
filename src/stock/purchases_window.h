// The purchases window TForm47: the equipment bought, one line a purchase, in tavogj.DB.
#pragma once

#include "stock/stock_register_grid.h"

class TForm47 : public StockRegisterForm {
public:
    explicit TForm47(TComponent* owner);
};

extern TForm47* Form47;
