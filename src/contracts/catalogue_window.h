// The catalogue editor TForm3: the catalogue rows of one price list, kept in a grid.
#pragma once

#include <memory>

#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/vcl/vcl.h"

class TForm3 : public TForm {
public:
    explicit TForm3(TComponent* owner);

    TLabel* Label1; // what is being edited

    // tavo.DB; the opener filters it to one price list. DataSource1 feeds this grid and the contract
    // details window's grid.
    std::unique_ptr<TTable> Table1;
    std::unique_ptr<TDataSource> DataSource1;
};

extern TForm3* Form3;

// The live equipment rows (fee rows left out) of the price list with this id.
std::string PriceListEquipmentFilter(long long priceListId);
