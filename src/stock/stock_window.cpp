// The stock window: its frame.
#include "stock/stock_window.h"

#include "platform/vcl/layout.h"
#include "settlement/settlement_window.h"
#include "stock/initial_stock_window.h"
#include "stock/purchases_window.h"
#include "stock/stock_take_window.h"

TForm44* Form44 = nullptr;

namespace {
// The general list's equipment rows (no fee rows, no deleted rows): where the stock windows find items.
const char* const kStockCatalogueFilter = "m2<>'*' and m13='0' and (mz is null or mz=0)";
} // namespace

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

    // First in the top bar.
    BitBtn2 = NewControl<TBitBtn>(this, this, "BitBtn2", 8, 6, 90, 28, "初始库存");
    BitBtn2->OnClick = [this](TObject* sender) { BitBtn2Click(sender); };
}

// The opening stock is typed into the general list's equipment rows; closing this window puts the
// catalogue's filter back.
void TForm44::BitBtn2Click(TObject*) {
    Form1->Table1->SetFilter(kStockCatalogueFilter);
    Form46->ShowModal();
}

void TForm44::BitBtn4Click(TObject*) {
    Form47->RecomputeTotal(StockRegisterForm::TotalRule::AllAmounts);
    Form47->Show();
}

void TForm44::BitBtn5Click(TObject*) {
    Form48->Show();
}
