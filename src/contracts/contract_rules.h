// Rules of the contract table that many windows share: which rows are live contracts, the direction,
// the terminated mark, and the date-counting rule with the day adjustment the settlement adds.
// The summary money fields store MoneyText(amount) (platform/sys/numbers.h).
#pragma once

#include <optional>
#include <string>

// The contracts data set's filter: live contracts with a number.
inline constexpr const char* kLiveContractsFilter = "m15<1 and m1<>''";

// M15 of a deleted contract (can be restored) and of one deleted for good; 0 and below are price-list ids.
inline constexpr int kContractDeleted = 1;
inline constexpr int kContractDeletedForGood = 2;

// M15 below 1 (a blank M15 counts as below, as in the filter) and M1 not empty.
bool IsLiveContract(std::optional<long long> priceListId, const std::string& number);

// M20: "租入合同" is rent-in; "租出合同", empty and anything else is rent-out.
inline constexpr const char* kRentInContract = "租入合同";
inline constexpr const char* kRentOutContract = "租出合同";
enum class ContractDirection { RentOut, RentIn };
ContractDirection ContractDirectionOf(const std::string& direction);

// M11: "是" is terminated; "否", empty and anything else is not.
inline constexpr const char* kTerminatedMark = "是";
inline constexpr const char* kNotTerminatedMark = "否";
bool IsTerminated(const std::string& terminatedMark);

// M19, the date-counting rule: the item index of the rule's radio group.
enum DateCountingRule {
    drHeadOnly = 0,   // 只算头
    drTailOnly = 1,   // 只算尾
    drBothEnds = 2,   // 算两头
    drNeitherEnd = 3, // 两头都不算
};
// A blank M19 counts as 只算尾.
int DateCountingRuleOf(std::optional<long long> storedRule);
// Days the settlement adds to a span: 0, 0, +1, -1. With no item chosen (-1) it is -1, as the
// settle command derives it from the radio group.
int DayAdjustment(int rule);
