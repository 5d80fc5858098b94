// The cumulative algorithm: each item's quantity in rent charged span by span, from one of its lines to
// the next, or to the end of the pass after its last line.
#pragma once

#include <vector>

#include "settlement/statement_engine.h"

// Source in SourceOrder; one statement row per line, then the total row. Adds to the totals as it goes.
std::vector<StatementRow> CumulativeStatement(const PassInput& input,
                                              const std::vector<const MovementLine*>& source,
                                              PassTotals& totals);
