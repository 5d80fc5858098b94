// The automatic straight listing: returns, losses and conversions matched first in, first out to the
// rent-out lines of the same name and size, each matched quantity charged from its rent-out to
// its return, what is still out charged to the end of the pass.
#pragma once

#include <vector>

#include "settlement/statement_engine.h"

// Source: the pass's lines (the working set in carry-over mode). Fills the statement, the return pool as
// the matching left it, and the totals.
void StraightListingStatement(const PassInput& input, const std::vector<const MovementLine*>& source,
                              PassResult& result);
