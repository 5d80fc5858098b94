// The columns both exports of the bill write, by the bill's algorithm and the by-name view: the field,
// its heading and its width in pixels.
#pragma once

#include <vector>

#include "settlement/statement_engine.h"

struct BillSheetColumn {
    const char* field;
    const char* heading;
    int width;
    bool byNameDropped;
};

std::vector<BillSheetColumn> BillWrittenColumns(SettlementAlgorithm algorithm, bool byName);
