// The stock window: its frame.
#include "stock/stock_window.h"

TForm44* Form44 = nullptr;

TForm44::TForm44(TComponent* owner) : TForm(owner) {
    Name = "Form44";
    SetCaption("库存管理");
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(792);
    SetClientHeight(473);
}
