// Making the contract named in the main window's contract-number box the current contract, and bringing
// the windows that show contract data into line with it.
#include "billing/return_status_window.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_register_window.h"
#include "contracts/contract_rules.h"
#include "contracts/current_contract.h"
#include "contracts/document_window.h"
#include "contracts/shared_line_tables.h"
#include "data/schema_upgrade.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "stats/statistics_window.h"
#include "stock/sales_window.h"

namespace {
const char* const kNotFound = "库中无此合同号！";

// Shows either the rent-in buttons or the rent-out ones, and relabels both document windows and
// columns 10 and 11 of Form13's grid to match the direction.
void ShowDirection(TForm2& main, bool rentIn) {
    main.SpeedButton16->SetVisible(rentIn);
    main.SpeedButton17->SetVisible(rentIn);
    main.SpeedButton4->SetVisible(!rentIn);
    main.SpeedButton3->SetVisible(!rentIn);
    Form18->Label1->SetCaption(rentIn ? "借入单" : "出租单");
    Form19->Label1->SetCaption(rentIn ? "返还单" : "退租单");
    const char* outDate = rentIn ? "租入日期" : "出库日期";
    const char* backDate = rentIn ? "返还日期" : "退库日期";
    Form18->Label12->SetCaption(outDate);
    Form19->Label12->SetCaption(backDate);
    Form18->DBGrid2->Columns()[1]->Title.SetCaption(outDate);
    Form19->DBGrid1->Columns()[1]->Title.SetCaption(backDate);
    TDBGridColumns& items = Form13->DBGrid1->Columns();
    items[10]->Title.SetCaption(rentIn ? "未还件数" : "未退件数");
    items[11]->Title.SetCaption(rentIn ? "未还数量" : "未退数量");
    // Ticking lists the register anew only when the direction changes.
    (rentIn ? Form23->RadioButton2 : Form23->RadioButton1)->SetChecked(true);
}
} // namespace

void ShowSettlementMarks(TDataSet& contracts) {
    // A terminated contract ticks RadioButton3 and any other ticks RadioButton4; M19, which may be
    // empty, picks the date-counting rule's index.
    if (IsTerminated(contracts.FieldByName("M11")->AsString()))
        Form1->RadioButton3->SetChecked(true);
    else
        Form1->RadioButton4->SetChecked(true);
    Form1->RadioGroup2->SetItemIndex(DateCountingRuleOf(contracts.FieldByName("M19")->AsOptionalInteger()));
}

void TForm2::PanelC() {
    TTable& contracts = *Form15->Table1;
    // Brought up to date before the lookup reads M20.
    UpgradeContractDirection(contracts, *Form27->Query1);

    const std::string number = Edit1->Text();
    // An empty box does nothing, and does not set the flags below either.
    if (number.empty()) return;
    // Set before the lookup, so they stay set even when the number is not found.
    Current->contractStampGuard = 1;
    Form5->salesDocumentShown = 1;
    // Numbers beginning with S are not contracts the box may select.
    if (number[0] == 'S' || number[0] == 's' ||
        !contracts.Locate("M1", {Variant(number)}, loCaseInsensitive)) {
        Application->MessageBox(kNotFound, "查找", MB_OK);
        return;
    }

    auto text = [&](const char* field) { return contracts.FieldByName(field)->AsString(); };
    // M2 and M1 of the found record become the current contract, M1 being the number just looked
    // up.
    Current->Set(text("M2"), text("M1"));
    Form1->Edit2->SetText(text("M3"));
    ShowDirection(*this, ContractDirectionOf(text("M20")) == ContractDirection::RentIn);
    Form1->Edit4->SetText("");
    ShowSettlementMarks(contracts);

    ShowContractInformation(contracts);

    // Narrows the shared catalogue to the newly current contract.
    LineTables->Catalogue().SetFilter(CurrentContractCatalogueFilter());
}

void TForm2::ShowContractInformation(TDataSet& contract) {
    // Each field fills one of the five rows, in order.
    const char* shown[] = {"M1", "M2", "M4", "M5", "M6"};
    for (int row = 0; row < 5; ++row)
        ListView2->Items(row).SubItems().SetString(0, contract.FieldByName(shown[row])->AsString());
}

std::string CurrentContractCatalogueFilter() {
    // With no current contract, only the m2 condition applies.
    if (Current->Number().empty()) return "m2<>'*'";
    // The id comes from the record as an integer, so nothing typed reaches the filter.
    return "m2<>'*' and m13='" + std::to_string(Form15->Table1->FieldByName("M15")->AsInteger()) + "'";
}

void TForm2::Panel3Click(TObject*) {
    PanelC();
}

void TForm2::Edit1KeyDown(TObject*, WORD& key, TShiftState) {
    // Pressing Enter in the number box acts as a click on Panel3.
    if (key == VK_RETURN) Panel3Click(this);
}
