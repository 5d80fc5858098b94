// The payments window at work: adding and stamping rows, the refund sign, totals by kind, the contract's
// received money on close, the password gates and the grid keys.
#include "billing/payments_window.h"
#include "common/edit_password_gate.h"
#include "common/flag_during.h"
#include "common/grid_enter_key.h"
#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "platform/sys/exception.h"
#include "platform/sys/numbers.h"
#include "platform/sys/text.h"

namespace {

// Enter is always Tab; the grid keeps its own delete-row command.
constexpr GridKeyRule kPaymentsGridKeys{false, false, -1, -1, true, false};
constexpr int kKindColumn = 0;
constexpr int kAmountColumn = 2;

// Writes the received rent and compensation into the contract's record; a contract no longer in the
// table gets nothing.
void WriteReceived(const std::string& contract, const PaymentKindTotals& totals) {
    TTable& current = *Form15->Table1;
    TTable other;
    TTable* table = &current;
    if (current.IsEmpty() || current.FieldByName("M1")->AsString() != contract) {
        other.SetTableName("tavo3.DB");
        other.Open();
        if (!other.Locate("M1", {Variant(contract)})) return;
        table = &other;
    }
    table->Edit();
    table->FieldByName("M10")->SetAsFloat(totals.rent);
    table->FieldByName("M13")->SetAsFloat(totals.compensation);
    table->Post();
}

} // namespace

void ClassifyPayment(const std::string& kind, double amount, const std::string& method, PaymentKindTotals& totals) {
    if (kind == "押金" || kind == "退押金") {
        totals.deposits += amount;
        // A deposit turned into rent: the refund is negative, so the rent grows by it.
        if (kind == "退押金" && Pos("押", method) > 0) totals.rent -= amount;
    } else if (kind == "租金" || kind == "退租金") {
        totals.rent += amount;
    } else if (Pos("赔偿", kind) > 0) {
        totals.compensation += amount;
    } else if (kind == "其它杂费" || kind == "运费") {
        totals.fees += amount;
    } else if (Pos("免", kind) > 0) {
        totals.waivers += amount;
    }
}

namespace {
PaymentKindTotals ListedTotals(TTable& rows) {
    PaymentKindTotals totals;
    for (rows.First(); !rows.Eof(); rows.Next())
        ClassifyPayment(rows.FieldByName("M4")->AsString(), rows.FieldByName("M3")->AsFloat(),
                        rows.FieldByName("M5")->AsString(), totals);
    return totals;
}
} // namespace

void TForm36::OpenFor(const std::string& contract, const std::string& customer) {
    contract_ = contract;
    gridEditing = 1;
    paymentDate->SetDate(Date());
    Table1->SetFilter(PaymentsFilter(contract));
    Label8->SetCaption(contract);
    Label9->SetCaption(customer);
    for (TEdit* total : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit8})
        total->SetText("");
    Show();
}

TDateTime TForm36::BoxDate() const {
    return paymentDate->DateOrMessage();
}

void TForm36::SpeedButton1Click(TObject*) {
    if (DBGrid1->Line().Leave(LineExit::Command) == LineEnd::Refused) return;
    try {
        BoxDate(); // a row is stored at once: never without its date
        if (Table1->IsEmpty())
            Table1->Insert();
        else
            Table1->Append();
        DBGrid1->Line().Open(); // the new row is the line being entered
        Table1->Post();
    } catch (const EAbort&) {
        return;
    }
    // The kind of the new row is typed next.
    if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
    InjectKey(VK_HOME);
}

void TForm36::Stamp() {
    try {
        const TDateTime date = BoxDate();
        const LineEntry::Writing writing(DBGrid1->Line(), {Table1->GetBookmark()});
        Table1->Edit(); // on an empty list: a new row
        Table1->FieldByName("M1")->SetAsDateTime(date);
        Table1->FieldByName("M7")->SetAsString(contract_);
        Table1->Post();
    } catch (const EAbort&) {
    }
}

void TForm36::SpeedButton6Click(TObject*) {
    Stamp();
}

void TForm36::SpeedButton2Click(TObject*) {
    if (Table1->IsEmpty()) return; // no payment: nothing to delete
    DBGrid1->Line().Leave(LineExit::CtrlDelete);
}

void TForm36::SignRule() {
    if (Table1->IsEmpty()) return;
    TField* amount = Table1->FieldByName("M3");
    if (Pos("退", Table1->FieldByName("M4")->AsString()) == 0 || amount->AsFloat() <= 0) return;
    try {
        const LineEntry::Writing writing(DBGrid1->Line(), {Table1->GetBookmark()});
        Table1->Edit();
        amount->SetAsFloat(amount->AsFloat() * -1);
        Table1->Post();
    } catch (const EAbort&) {
    }
}

void TForm36::BitBtn3Click(TObject*) {
    const PaymentKindTotals totals = ListedTotals(*Table1);
    const std::pair<TEdit*, double> boxes[] = {{Edit1, totals.deposits}, {Edit2, totals.rent},
                                               {Edit3, totals.compensation}, {Edit4, totals.fees},
                                               {Edit5, totals.Received()}, {Edit8, totals.waivers}};
    for (const auto& [box, value] : boxes)
        box->SetText(FloatToStr(value));
}

void TForm36::BitBtn1Click(TObject*) {
    Close();
}

// A row typed into is stored; one the grid added and nothing was typed into goes, as does one refused. Then
// the contract gets what its payments add up to.
void TForm36::FormCloseQuery(TObject*, bool&) {
    LeaveLinesOnClose(*this);
    if (!contract_.empty()) WriteReceived(contract_, ListedTotals(*Table1));
}

void TForm36::BitBtn2Click(TObject*) {
    Panel1->Show();
}

void TForm36::Button1Click(TObject*) {
    Panel1->Hide();
}

// A row started in the grid holds the boxes' date and the contract from the start; it is a payment once
// a kind, amount, method or remark is in it.
bool TForm36::NewRowHoldsNothing() const {
    if (Table1->State() != dsInsert) return false;
    for (const char* field : {"M3", "M4", "M5", "M6"})
        if (!Table1->FieldByName(field)->IsNull()) return false;
    return true;
}

// The rule of the column the user leaves, on the row it is in. A payment the user only passed through keeps
// its date; a new row emptied again is not stored.
void TForm36::LeaveColumn() {
    if (DBGrid1->SelectedIndex() == kKindColumn && DBGrid1->RowChangedByUser() && !NewRowHoldsNothing()) Stamp();
    if (DBGrid1->SelectedIndex() == kAmountColumn) SignRule();
}

// A click on another row's cell leaves the row first, with its column (LeaveLineOfColumn), and passes
// through the column on the row clicked, which the user never was in.
void TForm36::DBGrid1ColExit(TObject*) {
    if (DBGrid1->CellEnteredByUser()) LeaveColumn();
}

// Leaving the row, by any way that stores it, leaves the column the user is in on the row typed in. That
// row passed the edit gate when the typing began: stored since, it is not asked about again.
void TForm36::LeaveLineOfColumn() {
    if (DBGrid1->RowChangedByUser()) {
        const FlagDuring asked(gridEditing, 0);
        LeaveColumn();
    } else if (DBGrid1->CellEnteredByUser()) {
        LeaveColumn();
    }
}

void TForm36::DBGrid1ColEnter(TObject*) {
    gridEditing = 1;
}

void TForm36::DBGrid1KeyDown(TObject*, WORD& key, TShiftState shift) {
    gridEnterKey(kPaymentsGridKeys, {.skipNextEnter = &skipNextEnter}, 0, DBGrid1->SelectedIndex(), key, shift);
}

void TForm36::DBGrid1KeyPress(TObject*, char32_t&) {
    gridEditing = 1;
}

void TForm36::DBGrid1CellClick(TColumn*) {
    gridCellClick({.skipNextEnter = &skipNextEnter});
}

// Every new row, however started, belongs to the listed contract and carries the boxes' date; without
// the number it would drop out of the list.
void TForm36::Table1NewRecord(TDataSet*) {
    editPasswordGateOrAbort(Locks->addLock);
    TDateTime date;
    if (paymentDate->TryDate(date)) Table1->FieldByName("M1")->SetAsDateTime(date);
    Table1->FieldByName("M7")->SetAsString(contract_);
}

// A new row is never stored without its date: one started while the date boxes formed none takes their
// date when it is stored; while they still form none the date message refuses it and the row goes.
void TForm36::Table1BeforePost(TDataSet*) {
    TField* date = Table1->FieldByName("M1");
    if (Table1->State() == dsInsert && date->IsNull()) date->SetAsDateTime(BoxDate());
}

void TForm36::Table1AfterEdit(TDataSet*) {
    if (gridEditing != 1 || editPasswordGate(Locks->editLock, GateKind::FullCheck)) return;
    Table1->Cancel();
    Abort();
}

void TForm36::Table1BeforeDelete(TDataSet*) {
    editPasswordGateOrAbort(Locks->deleteLock);
}
