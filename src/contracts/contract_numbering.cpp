// Contract number proposals: date prefix count, "Z" count, or the last number counted on.
#include "contracts/contract_numbering.h"

#include <algorithm>
#include <cstdio>

#include "platform/db/query.h"
#include "platform/sys/numbers.h"
#include "platform/sys/text.h"

namespace {
// The compare is limited to the prefix's length, so a string shorter than the prefix never
// matches.
bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Matching is case-sensitive and plain prefix only, so "Z" also counts a number such as "ZX" that
// has no digits after it.
long long CountStartingWith(const std::vector<std::string>& numbers, const std::string& prefix) {
    return std::count_if(numbers.begin(), numbers.end(),
                         [&](const std::string& n) { return StartsWith(n, prefix); });
}

// Decimal digits plus one, without leading zeros; any length, so no number is too long to count on.
std::string Increment(std::string digits) {
    // Leading zeros go first; an all-zero or empty run becomes empty here, so the carry loop below
    // yields "1". For example "0099" becomes "99", both nines turn to "00", and the result is
    // "100".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0 && digits[i] == '9'; --i)
        digits[i] = '0';
    if (i < 0) return "1" + digits;
    ++digits[i];
    return digits;
}

// The year is cut to its last two digits and month and day are padded to two, so the buffer holds
// six digits and the terminator.
std::string DatePrefix(TDateTime today) {
    int year, month, day;
    DecodeDate(today, year, month, day);
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d%02d%02d", year % 100, month, day);
    return prefix;
}

// Picks the greatest non-empty number by GbkCompare and counts on its trailing digits. For example
// "HT-009" has its digit run start at 3, giving "HT-" + Increment("009") = "HT-10", which drops
// the padding. A number ending in a non-digit, such as "ABC", gets "1" appended.
std::string CountedOn(const std::vector<std::string>& numbers) {
    const std::string* last = nullptr;
    for (const std::string& n : numbers)
        if (!n.empty() && (!last || GbkCompare(n, *last) > 0)) last = &n;
    if (!last) return "";
    size_t run = last->find_last_not_of("0123456789") + 1; // npos + 1 == 0: all digits
    if (run == last->size()) return *last + "1";
    return last->substr(0, run) + Increment(last->substr(run));
}
} // namespace

std::string nextContractNumber(int mode, TDateTime today, const std::vector<std::string>& numbers) {
    switch (mode) {
    case cnZSequence:
        return "Z" + IntToStr(CountStartingWith(numbers, "Z") + 1);
    case cnFreeEntry:
        return CountedOn(numbers);
    default: {
        const std::string prefix = DatePrefix(today);
        // Covers cnDateSequence and any unknown mode. With two numbers already starting with
        // today's prefix, the proposal is that prefix followed by "3".
        return prefix + IntToStr(CountStartingWith(numbers, prefix) + 1);
    }
    }
}

std::vector<std::string> ContractNumbers(TQuery& scratch) {
    // Closing first lets the scratch query take new SQL whatever it held before; it is closed
    // again after reading, so the caller gets it closed.
    scratch.Close();
    scratch.SetSQL("select m1 from tavo3");
    scratch.Open();
    std::vector<std::string> numbers;
    for (scratch.First(); !scratch.Eof(); scratch.Next())
        numbers.push_back(scratch.Fields(0)->AsString());
    scratch.Close();
    return numbers;
}
