// The catalogue editor: its data set over tavo.DB.
#include "contracts/catalogue_window.h"

#include "platform/sys/numbers.h"
#include "platform/vcl/layout.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(TComponent* owner) : TForm(owner) {
    Name = "Form3";
    SetCaption("器材设置");
    SetBorderStyle(bsSingle);
    SetFormStyle(fsStayOnTop);
    SetPosition(poMainFormCenter);
    SetClientWidth(700);
    SetClientHeight(420);

    Label1 = NewControl<TLabel>(this, this, "Label1", 420, 12, 200, 13);
    Label1->Font().SetStyle(fsBold);

    Table1 = std::make_unique<TTable>("Table1");
    Table1->SetTableName("tavo.DB");
    Table1->SetFilter("m2<>'*'");
    Table1->SetFiltered(true);
    Table1->Open();
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Table1.get());
}

std::string PriceListEquipmentFilter(long long priceListId) {
    // The id is an integer, so nothing typed reaches the filter.
    return "m2<>'*' and (mz is null or mz=0) and m13='" + IntToStr(priceListId) + "'";
}
