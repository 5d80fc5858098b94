// The daily-rent update: every live line of the current contract takes the daily rent (and, where the unit
// changed, the unit and quantities) of its item in the contract's price list.
#pragma once

// Runs behind the please-wait popup over the shared rent-out lines (left filtered to the contract, after
// its last line) and the shared catalogue as it is filtered.
void UpdateDailyRents();
