// 打印预览 and 打   印 of the bill: the layout of the bill's algorithm and options, filled and run.
#include "billing/bill_layouts.h"
#include "billing/bill_window.h"
#include "common/flag_during.h"
#include "common/stay_on_top_pause.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_rules.h"
#include "contracts/current_contract.h"
#include "platform/vcl/dialogs.h"
#include "settlement/settlement_window.h"
#include "shell/settings_window.h"

namespace {

BillReportParts& PartsOf(BillReport report) {
    switch (report) {
    case BillReport::Form17Rep1: return Form17->QuickRep1;
    case BillReport::Form17Rep2: return Form17->QuickRep2;
    case BillReport::Form17Rep4: return Form17->QuickRep4;
    case BillReport::Form38Rep1: return Form38->QuickRep1;
    case BillReport::Form38Rep2: return Form38->QuickRep2;
    // Form50Rep4 breaks out to the final return, which also serves any value outside the listed
    // cases, so a reference is always returned.
    case BillReport::Form50Rep4: break;
    }
    return Form50->QuickRep4;
}

} // namespace

void TForm11::BitBtn2Click(TObject*) {
    PrintBill(true);
}

void TForm11::BitBtn5Click(TObject*) {
    PrintBill(false);
}

void TForm11::PrintBill(bool preview) {
    // An inactive query counts as an empty bill of zero rows.
    const int rows = Query1->Active() ? Query1->RecordCount() : 0;
    // Preview allows more rows than printing, so a 3500-row bill previews but is refused for
    // print.
    if (rows > (preview ? kPreviewRowLimit : kPrintRowLimit)) {
        ShowMessage("超过页数限制！");
        return;
    }
    const BillReport which = ChooseBillReport(billAlgorithm, CheckBox1->Checked(), CheckBox6->Checked());
    BillReportParts& parts = PartsOf(which);
    // The figures map in BillFigures order: the two pickers give the period's start and end,
    // Form16's edits give the company and phone, Edit5 the customer and Edit4 the receivable, and
    // Label5, Label10 and Label8 give the other receivables, arrears and formula.
    const BillTexts texts =
        MakeBillTexts(*parts.layout, {DateToStr(Form1->DateTimePicker2->Date()), DateToStr(Form1->DateTimePicker1->Date()),
                                      rows, Form16->Edit1->Text(), Form16->Edit2->Text(), Edit5->Text(), Edit4->Text(),
                                      Label5->Caption(), Label10->Caption(), Label8->Caption()});
    totalInCapitals = texts.capitals;
    // Restored however the report ends.
    const FlagDuring ready(billReady, 0, 1);
    const StayOnTopPause pause(this);
    BillReportLabels& l = parts.labels;
    // Only the straight listing's layout has this heading; its text and left position depend on
    // the contract's M20 direction and on startMode.
    if (l.outHeading) {
        const bool rentIn =
            ContractDirectionOf(Form15->Table1->FieldByName("M20")->AsString()) == ContractDirection::RentIn;
        const OutHeading heading = StraightOutHeading(Form1->startMode != 0, rentIn);
        l.outHeading->Left = heading.left;
        l.outHeading->Caption = heading.text;
    }
    l.period->Caption = texts.period;
    l.pageTotal->Caption = texts.pageTotal;
    // Without a company name the title keeps the 租赁结算单 it was built with.
    if (texts.title) l.title->Caption = *texts.title;
    l.phone->Caption = texts.phone;
    l.customer->Caption = texts.customer;
    l.capitals->Caption = texts.capitals;
    // This caption must be set before the run, because each page's start handler picks the lower
    // footer offsets when it is not empty.
    l.otherReceivables->Caption = texts.otherReceivables;
    l.arrears->Caption = texts.arrears;
    *parts.pageCount = 0;
    l.receivable->Caption = texts.receivable;
    parts.report->Subject = Current->Number();
    preview ? parts.report->Preview() : parts.report->Print();
}
