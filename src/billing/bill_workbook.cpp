// 生成Excel1 of the bill: the statement as a workbook laid out as one of four templates (booklm, bookl,
// bookdm, bookd), chosen by the bill's algorithm and the by-name view.
#include "billing/bill_sheet_columns.h"
#include "billing/bill_window.h"
#include "common/amount_in_capitals.h"
#include "common/workbook_export.h"
#include "platform/sys/datetime.h"
#include "platform/vcl/application.h"
#include "settlement/settlement_window.h"
#include "shell/settings_window.h"

namespace {

// Where a template's print time and period go, and the column of the capitals and the lessee's signature.
struct BillTemplate {
    int timeColumn;
    int periodColumn;
    int signatureColumn;
};

BillTemplate TemplateOf(bool deduction, bool byName) {
    if (deduction) return byName ? BillTemplate{9, 5, 8} : BillTemplate{11, 7, 8}; // bookdm, bookd
    return byName ? BillTemplate{11, 6, 7} : BillTemplate{13, 8, 7};               // booklm, bookl
}

} // namespace

void TForm11::BitBtn7Click(TObject*) {
    if (billAlgorithm == SettlementAlgorithm::StraightListing) {
        Application->MessageBox("直列算法不提供生成excel1", "", MB_OK);
        return;
    }
    totalInCapitals = amountInCapitals(Edit4->Text());
    const bool deduction = billAlgorithm == SettlementAlgorithm::Deduction;
    const BillTemplate at = TemplateOf(deduction, CheckBox1->Checked());

    // The settlement date is the deduction grid's own; the sheet has no column for it.
    std::vector<BillSheetColumn> columns;
    for (const BillSheetColumn& column : BillWrittenColumns(billAlgorithm, CheckBox1->Checked()))
        if (!(deduction && std::string(column.field) == "M14")) columns.push_back(column);

    WorkbookLayout layout;
    layout.landscape = true;
    layout.captions = {{2, 1, "客户名称："},
                       {3, 1, "合同号："},
                       {2, at.timeColumn - 1, "打印时间："},
                       {3, at.periodColumn - 1, "结算日期："}};
    for (const BillSheetColumn& column : columns)
        layout.columns.push_back({column.heading, column.width / 7.0, BillNumberFormat(column.field)});
    layout.headingCells = {
        {1, 1, Form16->Edit1->Text() + "租赁结算单"},
        {2, 2, Edit5->Text()},
        {2, at.timeColumn, DateToStr(Date()) + " " + TimeToStr(Now())},
        {3, 2, Edit6->Text()},
        {3, at.periodColumn,
         DateToStr(Form1->DateTimePicker2->Date()) + " － " + DateToStr(Form1->DateTimePicker1->Date())}};
    layout.footerCells = {{1, 1, "本期应收：" + Edit4->Text()},
                          {1, at.signatureColumn, "大写：" + totalInCapitals},
                          {2, 1, Label5->Caption()},
                          {3, 1, Label10->Caption()},
                          {4, 1, "出租单位（盖章/经手人签字）："},
                          {4, at.signatureColumn, "承租单位（盖章/签字）："},
                          {6, 1, "出租方联系电话：" + Form16->Edit2->Text()}};
    workbookExport(layout, *Query1, [&](TDataSet& rows) { return BillRowTexts(rows, columns); });
}
