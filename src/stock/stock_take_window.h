// The stock-take window TForm48: losses and gains a count of the stock finds, in tavopd.DB.
#pragma once

#include "stock/stock_register_grid.h"

class TForm48 : public StockRegisterForm {
public:
    explicit TForm48(TComponent* owner);
};

extern TForm48* Form48;
