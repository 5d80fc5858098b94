// The deduction algorithm: every out line charged to the end of the pass, every return, loss and
// conversion deducted from its own date to the end of the pass.
#pragma once

#include <vector>

#include "settlement/statement_engine.h"

// Source in SourceOrder (by date when the bill asks for it); lines are the contract's own, for the
// still-in-rent rows. Fills the statement, the sorted statement with its grand total and the totals.
void DeductionStatement(const PassInput& input, const std::vector<const MovementLine*>& source,
                        const std::vector<MovementLine>& lines, PassResult& result);

// The statistics workbench's scheme (DeductionScheme::Statistics), source in its own order: one scratch row
// per source row (empty for a kind that is not priced); rent, other receivables and loss compensation.
void StatisticsStatement(const PassInput& input, const std::vector<const MovementLine*>& source,
                         PassResult& result);
