// Rules of the price lists (pric.db): ids and names of new lists. A list is found by its id (M2), never by
// its place in the filtered table.
#pragma once

#include <string>

#include "data/table_defs.h" // kGeneralPriceListId, kGeneralPriceListName
inline constexpr const char* kDeletedPriceListName = "*";

struct NewPriceList {
    int id;           // minus the rows before the add, deleted lists included
    std::string name; // "专项设置" followed by that count
};
NewPriceList NewPriceListFor(int rowsBefore);
