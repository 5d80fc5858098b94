// The statement engine as the settlement window runs it: inputs from the window and the snapshot, the
// rows written into the work tables in one commit, the totals left for the caller.
#include "settlement/settlement_pass.h"

#include "billing/bill_window.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_rules.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "settlement/settlement_window.h"
#include "settlement/statement_tables.h"

PassTotals passTotals;
std::string passEndText;
std::string passStartText;
SettlementSnapshot settlementSnapshot;

std::vector<MovementLine> CopyContractLines(const std::string& contractNumber) {
    std::vector<MovementLine> lines = ReadContractLines(Form11->Table3->Database(), contractNumber);
    if (lines.empty()) return lines;
    TWriteBatch batch(Form11->Table3->Database());
    CopyContractLinesInto(*Form11->Table3, contractNumber);
    return lines;
}

void TakeSettlementSnapshot(std::vector<MovementLine> lines) {
    settlementSnapshot.lines = std::move(lines);
    settlementSnapshot.dateRule = Form1->RadioGroup2->ItemIndex();
    settlementSnapshot.dayAdjustment = Form1->Tag;
    settlementSnapshot.rentIn =
        ContractDirectionOf(Form15->Table1->FieldByName("M20")->AsString()) == ContractDirection::RentIn;
}

void TForm1::jsum() {
    passTotals = {};
    otherReceivables = 0;
    PassInput input;
    input.startMode = startMode;
    input.periodStart = DateTimePicker2->Date();
    input.passEnd = StrToDate(passEndText);
    input.dateRule = settlementSnapshot.dateRule;
    input.dayAdjustment = settlementSnapshot.dayAdjustment;
    input.algorithm = ChosenAlgorithm();
    input.rentIn = settlementSnapshot.rentIn;
    const PassResult result = RunStatementPass(input, settlementSnapshot.lines);
    {
        TWriteBatch batch(Form11->Table1->Database());
        if (result.carriedOver) WriteWorkingSet(*Form11->Query1, *Form11->Table2, result.workingSet);
        if (result.statementWritten)
            WriteStatement(*Form11->Query1, *Form11->Table1, result.statement, kCumulativeStatementSql);
    }
    // Without a statement of its own the bill's query shows the working set, as the carry-over left it.
    if (result.carriedOver && !result.statementWritten) {
        Form11->Query1->SetSQL(kWorkingSetSql);
        Form11->Query1->Open();
    }
    passTotals = result.totals;
    otherReceivables = result.totals.otherReceivables;
    // The holiday refunds join here, once the contract's suspension periods can be read.
}
