// Contract number proposals in the three modes.
#include <gtest/gtest.h>

#include "contracts/contract_numbering.h"

namespace {

// One proposal case: the label printed on failure, the numbering mode, the day to propose for, the
// numbers already stored, and the expected proposal.
struct Case {
    const char* what;
    int mode;
    TDateTime today;
    std::vector<std::string> numbers;
    std::string expected;
};

TEST(NextContractNumber, ProposesByMode) {
    const TDateTime may7 = EncodeDate(2024, 5, 7);
    // In date mode on 2024-05-07, the highest sequence after 240507 is taken across plain and
    // R-marked numbers, here 3, and the proposal is 4. In free mode, the trailing run 009 counts
    // as 9, so HT-7-009 gives HT-7-10 without the zeros. A digit run wider than any integer still
    // gains one.
    const Case cases[] = {
        {"date mode, none of the day", cnDateSequence, may7, {"2405061", "Z1"}, "2405071"},
        {"date mode counts deleted and rent-in numbers",
         cnDateSequence,
         may7,
         {"2405071", "240507R2", "2405073", "2405081"},
         "2405074"},
        {"date mode, two-digit month and day", cnDateSequence, EncodeDate(2024, 11, 15), {}, "2411151"},
        {"date mode, new year", cnDateSequence, EncodeDate(2025, 1, 1), {}, "2501011"},
        {"no mode chosen counts as the date mode", -1, may7, {}, "2405071"},
        {"Z mode", cnZSequence, may7, {"Z1", "Z2", "Z3", "Z4", "Z5", "Z6", "Z7", "Z8", "ZR9"}, "Z10"},
        {"Z mode counts the capital Z only", cnZSequence, may7, {"Z1", "z9", "zr2", "A1"}, "Z2"},
        {"free mode, trailing run with leading zeros", cnFreeEntry, may7, {"HT-7-009"}, "HT-7-10"},
        {"free mode, no trailing digit", cnFreeEntry, may7, {"ABC"}, "ABC1"},
        {"free mode, empty table", cnFreeEntry, may7, {}, ""},
        {"free mode, only empty numbers", cnFreeEntry, may7, {"", ""}, ""},
        {"free mode takes the last in text order", cnFreeEntry, may7, {"A10", "A9"}, "A10"},
        {"free mode, all digits", cnFreeEntry, may7, {"0099"}, "100"},
        {"free mode, run longer than any integer",
         cnFreeEntry,
         may7,
         {"HT99999999999999999999"},
         "HT100000000000000000000"},
    };
    // c.what labels each failure so the failing case is named.
    for (const Case& c : cases)
        EXPECT_EQ(nextContractNumber(c.mode, c.today, c.numbers), c.expected) << c.what;
}

} // namespace
