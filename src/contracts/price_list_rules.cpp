// Ids and names of new price lists.
#include "contracts/price_list_rules.h"

NewPriceList NewPriceListFor(int rowsBefore) {
    return {-rowsBefore, "专项设置" + std::to_string(rowsBefore)};
}
