// The statement engine as the settlement window runs it: inputs from the window and the snapshot, the
// rows written into the work tables in one commit, the totals left for the caller.
#include "settlement/settlement_pass.h"

#include <climits>

#include "billing/bill_window.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_rules.h"
#include "contracts/current_contract.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/sys/exception.h"
#include "platform/sys/numbers.h"
#include "settlement/settlement_window.h"
#include "settlement/statement_tables.h"

PassTotals passTotals;
std::string passEndText;
std::string passStartText;
SettlementSnapshot settlementSnapshot;

std::vector<MovementLine> CopyContractLines(const std::string& contractNumber) {
    TWriteBatch batch(Form11->Table3->Database());
    return CopyContractLinesInto(*Form11->Table3, contractNumber);
}

void TakeSettlementSnapshot(std::vector<MovementLine> lines) {
    settlementSnapshot.lines = std::move(lines);
    settlementSnapshot.contractNumber = Form15->Table1->FieldByName("M1")->AsString();
    settlementSnapshot.dateRule = Form1->RadioGroup2->ItemIndex();
    settlementSnapshot.dayAdjustment = Current->dayAdjustment;
    settlementSnapshot.rentIn =
        ContractDirectionOf(Form15->Table1->FieldByName("M20")->AsString()) == ContractDirection::RentIn;
}

namespace {

std::optional<int> WholeNumber(const std::string& text) {
    try {
        const long long number = StrToInt(text);
        if (number >= INT_MIN && number <= INT_MAX) return static_cast<int>(number);
    } catch (const EConvertError&) {
    }
    return std::nullopt;
}

// The bill's options as they stand. Only the straight listing reads the minimum: a text that is no whole
// number is shown as "0" and counts as 0.
BillOptions CurrentBillOptions(SettlementAlgorithm algorithm) {
    BillOptions options;
    options.showInRent = Form11->CheckBox4->Checked();
    options.dateOrder = Form11->CheckBox5->Checked();
    options.negativeToZero = Form11->CheckBox7->Checked();
    options.showSubtotals = Form11->CheckBox3->Checked() && Form11->CheckBox3->Visible();
    if (algorithm == SettlementAlgorithm::StraightListing && Form11->CheckBox8->Checked()) {
        options.minimumDays = WholeNumber(Form11->Edit1->Text());
        if (!options.minimumDays) {
            Form11->Edit1->SetText("0");
            options.minimumDays = 0;
        }
    }
    return options;
}

const char* StatementSql(SettlementAlgorithm algorithm) {
    return algorithm == SettlementAlgorithm::StraightListing ? kStraightListingStatementSql
                                                             : kCumulativeStatementSql;
}

} // namespace

void TForm1::jsum() {
    passTotals = {};
    otherReceivables = 0;
    PassInput input;
    input.startMode = startMode;
    input.periodStart = DateTimePicker2->Date();
    input.passEnd = StrToDate(passEndText);
    input.dateRule = settlementSnapshot.dateRule;
    input.dayAdjustment = settlementSnapshot.dayAdjustment;
    input.algorithm = Form11->billAlgorithm;
    input.rentIn = settlementSnapshot.rentIn;
    if (input.algorithm != SettlementAlgorithm::Cumulative)
        input.options = CurrentBillOptions(input.algorithm);
    // The periods of the contract settled, read by its number whatever the holiday window shows.
    input.holidays = ReadHolidayPeriods(Form11->Table1->Database(), settlementSnapshot.contractNumber);
    if (!input.holidays.empty()) input.passStart = StrToDate(passStartText);
    const PassResult result = RunStatementPass(input, settlementSnapshot.lines);
    Form11->byNameListed = false;
    {
        TWriteBatch batch(Form11->Table1->Database());
        if (result.carriedOver) WriteLineRows(*Form11->Query1, *Form11->Table2, result.workingSet);
        if (input.algorithm == SettlementAlgorithm::StraightListing)
            WriteLineRows(*Form11->Query3, *Form11->Table4, result.returnPool);
        if (input.algorithm == SettlementAlgorithm::Deduction) {
            WriteStatement(*Form11->Query1, *Form11->Table1, result.statement, nullptr);
            WriteSortedStatement(*Form11->Query1, *Form11->Table2, result.sorted, kDeductionStatementSql);
        } else if (result.statementWritten) {
            WriteStatement(*Form11->Query1, *Form11->Table1, result.statement, StatementSql(input.algorithm));
        }
    }
    // Without a statement of its own the bill's query shows the working set, as the carry-over left it.
    if (result.carriedOver && !result.statementWritten) {
        Form11->Query1->SetSQL(kWorkingSetSql);
        Form11->Query1->Open();
    }
    Form11->ShowGridFor(input.algorithm);
    passTotals = result.totals;
    otherReceivables = result.totals.otherReceivables;
}
