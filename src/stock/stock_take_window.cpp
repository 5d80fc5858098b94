// The stock-take window: the register's layout with the kind of finding instead of price and amount.
#include "stock/stock_take_window.h"

TForm48* Form48 = nullptr;

namespace {
const StockRegisterLayout kStockTake{
    "Form48", "库存盘点盈亏情况登记", "tavopd.DB", 784, 527, poScreenCenter, "盘点日期",
    false,    &kStockTakeConversion};
}

TForm48::TForm48(TComponent* owner) : StockRegisterForm(owner, kStockTake) {}
