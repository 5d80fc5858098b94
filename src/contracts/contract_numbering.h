// The number proposed for a new contract, in the three contract-number modes of the settings.
#pragma once

#include <string>
#include <vector>

#include "platform/sys/datetime.h"

class TQuery;

enum ContractNumberMode {
    cnDateSequence = 0, // YYMMDD and the day's sequence
    cnZSequence = 1,    // "Z" and the sequence
    cnFreeEntry = 2,    // the last number with its trailing digits counted on
};

// `numbers`: M1 of every contract row, deleted ones included. A mode outside 0..2 counts as 0. The free
// mode gives "" when there is no number at all.
std::string nextContractNumber(int mode, TDateTime today, const std::vector<std::string>& numbers);
// Reads M1 of every row of tavo3 through the scratch query.
std::vector<std::string> ContractNumbers(TQuery& scratch);
