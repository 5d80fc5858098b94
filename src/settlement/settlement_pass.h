// State of one settlement pass outside the settlement window: the pass totals and dates that the settle
// command sets and reads back, and the engine's own copy of the contract it settles.
#pragma once

#include <string>
#include <vector>

#include "settlement/statement_engine.h"

// Totals of the last pass; zeroed at the start of every pass (otherReceivables is also kept in
// TForm1::otherReceivables).
extern PassTotals passTotals;
// The pass's end and start as date texts.
extern std::string passEndText;
extern std::string passStartText;

// The contract's lines and pass inputs as the settle command took them. A rerun of the engine reads this
// copy, never tavo21t.DB, which other windows refill with copies of their own.
struct SettlementSnapshot {
    std::string contractNumber;
    std::vector<MovementLine> lines;
    int dateRule = 0;
    int dayAdjustment = 0;
    bool rentIn = false;
};
extern SettlementSnapshot settlementSnapshot;

// The lines of a contract in tavo21.DB (soft-deleted lines carry no number and drop out), copied into
// tavo21t.DB in one commit (emptied when there are none: the settle command stops before, without a
// rent-out line).
std::vector<MovementLine> CopyContractLines(const std::string& contractNumber);

// Keeps the lines with the current contract's number (TForm15::Table1), date rule and day adjustment
// (TForm1::RadioGroup2, TForm1::Tag) and direction as the engine's input for this and later passes.
void TakeSettlementSnapshot(std::vector<MovementLine> lines);
