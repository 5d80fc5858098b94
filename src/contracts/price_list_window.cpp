// The price-list window: its data set over pric.db.
#include "contracts/price_list_window.h"

#include "platform/vcl/layout.h"

TForm41* Form41 = nullptr;

TForm41::TForm41(TComponent* owner) : TForm(owner) {
    Name = "Form41";
    SetCaption("器材设置");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(330);
    SetClientHeight(300);

    SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1", 240, 40, 70, 25, "添加");
    SpeedButton1->SetFlat(true);
    BitBtn4 = NewControl<TBitBtn>(this, this, "BitBtn4", 130, 260, 75, 28);

    Table1 = std::make_unique<TTable>("Table1");
    Table1->SetTableName("pric.db");
    Table1->SetFilter("m1<>'*'");
    Table1->SetFiltered(true);
    Table1->Open();
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Table1.get());
    Query1 = std::make_unique<TQuery>("Query1");
}

long long TForm41::ChosenId() const {
    return Table1->FieldByName("M2")->AsInteger();
}
