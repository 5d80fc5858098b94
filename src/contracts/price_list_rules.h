// Rules of the price lists (pric.db): ids and names of new lists, and where a list sits in the table.
#pragma once

#include <string>

#include "data/table_defs.h" // kGeneralPriceListId, kGeneralPriceListName
inline constexpr const char* kDeletedPriceListName = "*";

struct NewPriceList {
    int id;           // minus the rows before the add, deleted lists included
    std::string name; // "专项设置" followed by that count
};
NewPriceList NewPriceListFor(int rowsBefore);

// Rows are never removed, so the list with id -n is record number n + 1.
int PriceListRecNo(int priceListId);
