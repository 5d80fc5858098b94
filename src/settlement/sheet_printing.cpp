// 打印预览 and 打印 of the manual sheet: the sheet totalled into the contract, then TForm7's layout run on
// the current contract's lines.
#include "common/amount_in_capitals.h"
#include "common/report_title.h"
#include "common/stay_on_top_pause.h"
#include "contracts/current_contract.h"
#include "contracts/shared_line_tables.h"
#include "platform/db/filter.h"
#include "platform/sys/numbers.h"
#include "platform/vcl/dialogs.h"
#include "settlement/settlement_window.h"
#include "settlement/sheet_print_layout.h"
#include "shell/settings_window.h"

void TForm1::Button3Click(TObject*) {
    PrintSheet(true);
}

void TForm1::Button5Click(TObject*) {
    PrintSheet(false);
}

// Opens both tables on first use, then limits Table1 to the current contract's lines before
// TotalSheet runs, so the page count and the capitals below are read only after the sheet has been
// totalled.
void TForm1::PrintSheet(bool preview) {
    TTable& lines = *Form7->Table1;
    TTable& contracts = *Form7->Table2;
    if (!lines.Active()) lines.Open();
    if (!contracts.Active()) contracts.Open();
    Form7->pageCount = 0;
    Form7->QRLabel1->Caption = reportTitle({Form16->Edit1->Text(), ""}, "租赁结算单");
    const std::string contract = Current->Number();
    lines.SetFilter("m10=" + QuotedStr(contract));
    lines.Refresh();
    TotalSheet();
    const int count = LineTables->SheetLines().RecordCount();
    // Only the preview refuses a sheet over kSheetPreviewLineLimit, which is 2800 lines or 100
    // pages of 28; printing goes ahead at any length.
    if (preview && count > kSheetPreviewLineLimit) {
        ShowMessage("超过页数限制！");
        return;
    }
    Form7->QRLabel8->Caption = IntToStr(SheetPages(count));
    Form7->totalInCapitals = amountInCapitals(Edit2->Text());
    // The pause lasts until PrintSheet returns, so it covers the whole preview; a print passes no
    // window.
    const StayOnTopPause pause(preview ? this : nullptr);
    contracts.Refresh();
    // Moves Table2 to this contract so that the customer and stored total texts bound to it show
    // this contract's values.
    contracts.Locate("M1", {Variant(contract)}, loCaseInsensitive);
    Form7->QuickRep1->Subject = contract;
    preview ? Form7->QuickRep1->Preview() : Form7->QuickRep1->Print();
}
