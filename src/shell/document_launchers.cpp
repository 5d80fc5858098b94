// The main window's commands that open the windows working on the current contract's movements and
// money: rent-out and return documents, the return situation, the settlement and the payments.
#include "billing/payments_window.h"
#include "billing/return_status_window.h"
#include "common/please_wait.h"
#include "contracts/contract_details_window.h"
#include "contracts/current_contract.h"
#include "contracts/document_window.h"
#include "contracts/movement_lines.h"
#include "contracts/shared_line_tables.h"
#include "platform/sys/numbers.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"

namespace {

// The commands that need a contract say so when there is none.
bool HasContract() {
    if (!Form15->Table1->IsEmpty()) return true;
    Application->MessageBox("尚未建立合同，请先点击左侧新建合同", "提示信息", MB_OK);
    return false;
}

void OpenDocumentWindow(TDocumentWindow& window) {
    if (!HasContract()) return;
    window.PrepareForCurrentContract();
    window.ShowModal();
}

} // namespace

void TForm2::SpeedButton4Click(TObject*) {
    OpenDocumentWindow(*Form18);
}

void TForm2::SpeedButton3Click(TObject*) {
    OpenDocumentWindow(*Form19);
}

void TForm2::SpeedButton1Click(TObject*) {
    ShowPleaseWait("  正在统计，请稍等...");
    if (Form15->Table1->IsEmpty()) {
        Form29->Hide();
        HasContract();
        return;
    }
    const std::string contract = Current->Number();
    Form13->MoveStartDate(contract);
    Form13->DateTimePicker2->SetDate(Date());
    Form13->Table2->SetFilter(LossAndConversionFilter(contract));
    Form13->BitBtn7Click(this);
    Form13->ShowLossAndConversionTotal();
    Form29->Hide();
    Form13->ShowModal();
}

void TForm2::SpeedButton6Click(TObject*) {
    if (!HasContract()) return;
    TTable& contracts = *Form15->Table1;
    const std::string contract = Current->Number();
    // What fails here is left as it is; the window opens all the same.
    try {
        LineTables->ReturnLines().SetFilter(ContractLinesFilter(contract, lkReturn));
        Form1->Edit4->SetText("");
        ShowSettlementMarks(contracts);
        if (Form1->startMode == -2) Form1->startMode = -1;
    } catch (const std::exception&) {
    }
    if (Form1->RadioButton1->Checked()) Form1->ShowSheet();
    // The earliest-date search runs only when the user chooses it again.
    if (Form1->RadioGroup1->ItemIndex() == 0) Form1->RadioGroup1->SetItemIndex(-1);
    Form1->Show();
}

void TForm2::SpeedButton13Click(TObject*) {
    Form36->OpenFor(Current->Number(), Current->Customer());
}
