// The price-list window TForm41: the price lists of pric.db; its current row is the chosen list.
#pragma once

#include <memory>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/vcl/vcl.h"

class TForm41 : public TForm {
public:
    explicit TForm41(TComponent* owner);

    TSpeedButton* SpeedButton1; // 添加: a new special list copied from the general list
    TBitBtn* BitBtn4;           // confirm: open the chosen list in the catalogue editor

    std::unique_ptr<TTable> Table1; // pric.db, live lists
    std::unique_ptr<TDataSource> DataSource1;
    std::unique_ptr<TQuery> Query1;

    // The id (M2) of the chosen list.
    long long ChosenId() const;
};

extern TForm41* Form41;
