// The stock window: its frame.
#include "stock/stock_window.h"

#include "platform/vcl/layout.h"
#include "stock/purchases_window.h"
#include "stock/stock_take_window.h"

TForm44* Form44 = nullptr;

TForm44::TForm44(TComponent* owner) : TForm(owner) {
    Name = "Form44";
    SetCaption("库存管理");
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(792);
    SetClientHeight(473);

    BitBtn4 = NewControl<TBitBtn>(this, this, "BitBtn4", 8, 436, 90, 28, "器材购进");
    BitBtn5 = NewControl<TBitBtn>(this, this, "BitBtn5", 104, 436, 90, 28, "盘亏盘盈");
    BitBtn4->OnClick = [this](TObject* sender) { BitBtn4Click(sender); };
    BitBtn5->OnClick = [this](TObject* sender) { BitBtn5Click(sender); };
}

void TForm44::BitBtn4Click(TObject*) {
    Form47->RecomputeTotal(StockRegisterForm::TotalRule::AllAmounts);
    Form47->Show();
}

void TForm44::BitBtn5Click(TObject*) {
    Form48->Show();
}
