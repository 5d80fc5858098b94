// The start-up order of the windows. A window joins the program by one line at its place in
// CreateWindows and its global reference declared in its own header.
#include "shell/creation_order.h"

#include "billing/bill_layouts.h"
#include "billing/bill_window.h"
#include "billing/loss_conversion_dialog.h"
#include "billing/payments_window.h"
#include "billing/rent_summary_window.h"
#include "billing/return_status_window.h"
#include "common/please_wait.h"
#include "contracts/catalogue_window.h"
#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_register_window.h"
#include "contracts/contract_rules.h"
#include "contracts/current_contract.h"
#include "contracts/document_window.h"
#include "contracts/fee_dialog.h"
#include "contracts/price_list_window.h"
#include "contracts/rent_out_note_layout.h"
#include "contracts/rent_out_subtotal_layout.h"
#include "contracts/return_subtotal_layout.h"
#include "contracts/shared_line_tables.h"
#include "contracts/termination_window.h"
#include "platform/db/row_prefetch.h"
#include "platform/db/table.h"
#include "settlement/holiday_note_print.h"
#include "settlement/holiday_window.h"
#include "settlement/settlement_window.h"
#include "settlement/sheet_print_layout.h"
#include "shell/about_box.h"
#include "shell/backup_window.h"
#include "shell/clean_data_window.h"
#include "shell/deleted_contracts_window.h"
#include "shell/help_window.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/optimise_window.h"
#include "shell/password_prompt.h"
#include "shell/password_recovery_window.h"
#include "shell/permission_window.h"
#include "shell/settings_window.h"
#include "shell/splash_window.h"
#include "shell/video_window.h"
#include "stats/rent_breakdown_window.h"
#include "stats/statistics_help_window.h"
#include "stats/statistics_window.h"
#include "stats/unreturned_quantities_window.h"
#include "stock/initial_stock_window.h"
#include "stock/purchases_window.h"
#include "stock/sales_note_layout.h"
#include "stock/sales_window.h"
#include "stock/stock_take_window.h"
#include "stock/stock_window.h"

void CreateSplash() {
    // Not through CreateForm: the splash must not become the main window.
    Form34 = new TForm34(Application);
    Form34->DoCreate();
    GetBackend().ComponentCreated(Form34);
    Form34->loginShown = 0;
    Form34->Timer1->SetEnabled(true);
    Form34->Show();
    Form34->Repaint();
}

void CreateWindows() {
    // The full order: TForm2, TForm1, TForm3, TForm4, TForm5, TForm6, TForm7, TForm8, TForm9, TForm12,
    // TForm10, TForm11, TForm13, TForm15, TForm16, TForm17, TForm18, TForm19, TForm51, TForm20, TForm22,
    // TForm24, TForm26, TForm23, TForm27, TForm28, TForm29, TForm30, TForm31, TForm32, TForm33, TForm35,
    // TForm36, TForm37, TForm38, TForm39, TForm40, TForm41, TForm43, TForm14, TForm44, TForm45, TForm46,
    // TForm47, TForm48, TForm49, TForm50, TForm52, TForm54, TForm55, TForm53.
    Application->CreateForm(Form2);
    // The line tables that the settlement, document and initial-stock windows borrow, opened before the
    // first of them: a table that cannot be opened stops the start-up. They go after every window, and so
    // do the change locks and the current contract that every window reads.
    Locks = new ChangeLocks(Application);
    Current = new CurrentContract(Application);
    LineTables = new SharedLineTables(Application);
    Application->CreateForm(Form1);
    Application->CreateForm(Form3);
    Application->CreateForm(Form4);
    Application->CreateForm(Form5);
    Application->CreateForm(Form6);
    Application->CreateForm(Form7);
    Application->CreateForm(Form8);
    Application->CreateForm(Form9);
    Application->CreateForm(Form11);
    Application->CreateForm(Form13);
    Application->CreateForm(Form15);
    Application->CreateForm(Form16);
    Application->CreateForm(Form17);
    Application->CreateForm(Form18);
    Application->CreateForm(Form19);
    Application->CreateForm(Form51);
    Application->CreateForm(Form20);
    Application->CreateForm(Form22);
    Application->CreateForm(Form24);
    Application->CreateForm(Form26);
    Application->CreateForm(Form23);
    Application->CreateForm(Form27);
    Application->CreateForm(Form28);
    Application->CreateForm(Form29);
    Application->CreateForm(Form30);
    Application->CreateForm(Form31);
    Application->CreateForm(Form32);
    Application->CreateForm(Form33);
    Application->CreateForm(Form35);
    Application->CreateForm(Form36);
    Application->CreateForm(Form37);
    Application->CreateForm(Form38);
    Application->CreateForm(Form39);
    Application->CreateForm(Form40);
    Application->CreateForm(Form41);
    Application->CreateForm(Form43);
    Application->CreateForm(Form14);
    Application->CreateForm(Form44);
    Application->CreateForm(Form45);
    Application->CreateForm(Form46);
    Application->CreateForm(Form47);
    Application->CreateForm(Form48);
    Application->CreateForm(Form49);
    Application->CreateForm(Form50);
    Application->CreateForm(Form52);
    Application->CreateForm(Form54);
    Application->CreateForm(Form55);
    Application->CreateForm(Form53);
}

void ReadAheadLargeTables(TRowIdPrefetch& prefetch) {
    TTable contracts("", "tavo3.DB"); // the contract details window's
    contracts.SetFilter(kLiveContractsFilter);
    contracts.SetFiltered(true);
    prefetch.Add(contracts);
}
