// The initial-stock window: created in its place among the windows, hidden until the stock work shows it.
#include "stock/initial_stock_window.h"

TForm46* Form46 = nullptr;

TForm46::TForm46(TComponent* owner) : TForm(owner) {
    Name = "Form46";
    SetCaption("初始库存");
}

// The row completion comes with the stock window's grid.
void TForm46::DBGrid1ColExit(TObject*) {}
