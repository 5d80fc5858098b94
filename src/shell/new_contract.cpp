// 新建合同: makes sure the contract table has its later columns, asks for the edit password when adding
// is locked, proposes a number and opens the contract details window for a new contract.
#include "common/edit_password_gate.h"
#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_numbering.h"
#include "contracts/current_contract.h"
#include "contracts/price_list_window.h"
#include "data/schema_upgrade.h"
#include "platform/db/query.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"
#include "stats/statistics_window.h"

void TForm2::SpeedButton5Click(TObject*) {
    TForm15& details = *Form15;
    UpgradeContractColumns(*details.Table1, *Form27->Query1);
    if (!editPasswordGate(Locks->addLock, GateKind::FullCheck)) return;

    details.RadioButton1->SetChecked(true);
    details.Tag = 1;
    Current->contractStampGuard = 0;
    for (TEdit* box : {details.Edit5, details.Edit1, details.Edit2, details.Edit8, details.Edit3})
        box->SetText("");
    details.RadioGroup2->SetItemIndex(Form16->RadioGroup2->ItemIndex());

    const int mode = Form16->RadioGroup3->ItemIndex();
    TQuery numbers("Query1");
    details.Edit7->SetText(nextContractNumber(mode, Date(), ContractNumbers(numbers)));
    details.Edit7->SetEnabled(mode == cnFreeEntry);
    details.Edit4->SetText(DateToStr(Date()));

    Form41->Table1->First();
    details.ShowPriceListChoice();
    details.Show();
    details.Edit5->SetFocus();
}
