// Rules of the contract table shared by the contract windows, the settlement and the lists.
#include "contracts/contract_rules.h"

bool IsLiveContract(std::optional<long long> priceListId, const std::string& number) {
    // A blank M15 compares below every value, as in the contracts data set's filter.
    return (!priceListId || *priceListId < 1) && !number.empty();
}

ContractDirection ContractDirectionOf(const std::string& direction) {
    return direction == kRentInContract ? ContractDirection::RentIn : ContractDirection::RentOut;
}

bool IsTerminated(const std::string& terminatedMark) {
    return terminatedMark == kTerminatedMark;
}

int DateCountingRuleOf(std::optional<long long> storedRule) {
    return storedRule ? static_cast<int>(*storedRule) : drTailOnly;
}

int DayAdjustment(int rule) {
    if (rule == drNeitherEnd) return -1;
    return rule > 0 ? rule - 1 : rule;
}
