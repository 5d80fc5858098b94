// The purchases window: the register's layout with price, amount and total.
#include "stock/purchases_window.h"

TForm47* Form47 = nullptr;

namespace {
const StockRegisterLayout kPurchases{"Form47",   "器材购进", "tavogj.DB",         792, 491, poDesktopCenter,
                                     "购进日期", true,       &kPurchaseConversion};
}

TForm47::TForm47(TComponent* owner) : StockRegisterForm(owner, kPurchases) {}
