// The columns both exports of the bill write, by the bill's algorithm and the by-name view: the field,
// its heading and its width in pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "settlement/statement_engine.h"

struct BillSheetColumn {
    const char* field;
    const char* heading;
    int width;
    bool byNameDropped;
};

std::vector<BillSheetColumn> BillWrittenColumns(SettlementAlgorithm algorithm, bool byName);

// The format a field holding numbers is shown in; empty: the field holds texts.
std::string BillNumberFormat(const std::string& field);

// The current row's texts in the columns' order.
std::vector<std::string> BillRowTexts(TDataSet& rows, const std::vector<BillSheetColumn>& columns);
