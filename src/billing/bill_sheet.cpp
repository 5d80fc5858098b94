// 生成Excel2 of the bill: the statement as the HTML sheet, its columns by the bill's algorithm.
#include "billing/bill_sheet_columns.h"
#include "billing/bill_window.h"
#include "common/amount_in_capitals.h"
#include "common/html_sheet_export.h"
#include "platform/sys/datetime.h"
#include "settlement/settlement_window.h"
#include "shell/settings_window.h"

// Builds the Excel2 sheet from the bill's current state. The headings and the full-width rows come
// from the window's boxes and labels, and each data row is read from Query1 in the same column
// order as the headings.
void TForm11::BitBtn3Click(TObject*) {
    const bool straight = billAlgorithm == SettlementAlgorithm::StraightListing;
    const bool deduction = billAlgorithm == SettlementAlgorithm::Deduction;
    // The by-name view is passed only for the deduction and cumulative algorithms; a straight
    // listing always gets its full column list, whatever CheckBox1 shows.
    const std::vector<BillSheetColumn> columns =
        BillWrittenColumns(billAlgorithm, !straight && CheckBox1->Checked());
    const int n = static_cast<int>(columns.size());
    // Opens a row whose single cell spans all n columns; each full-width row below appends its own
    // attributes, text and closing tags.
    const std::string span = "<tr><td colspan=" + std::to_string(n);
    // The header row splits the n columns into contract, period and unit cells, and the unit cell
    // takes the rest. Examples: straight has 15 columns, giving 15-5-5=5; deduction not by name
    // has 14, giving 14-5-6=3; deduction by name has 12, giving 12-4-6=2; cumulative has 15 or 13,
    // giving 5 or 3.
    const int contractSpan = straight || (deduction && !CheckBox1->Checked()) ? 5 : 4;
    const int periodSpan = straight ? 5 : 6;
    const char* const periodCell = straight    ? "<td align='center' colspan=5 height=20>结算日期："
                                   : deduction ? "<td align='left' colspan=6 height=20>结算日期:"
                                               : "<td align='center' colspan=6 height=20>结算日期：";
    // Kept on the form as well as used in the footer, and computed from the same Edit4 text the
    // footer prints.
    totalInCapitals = amountInCapitals(Edit4->Text());

    HtmlSheetLayout layout;
    layout.headingRows = {
        SheetTitleRow(n, " height=35 align='center' valign='top' style='font-size:20px'",
                      Form16->Edit1->Text() + "租赁结算单"),
        span + " height=20>客户名称：" + HtmlEscape(Edit5->Text()) + " </td> </tr>",
        "<tr><td colspan=" + std::to_string(contractSpan) + " height=20>合同号：" +
            HtmlEscape(Edit6->Text()) + "</td>" + periodCell + DateToStr(Form1->DateTimePicker2->Date()) +
            "－" + DateToStr(Form1->DateTimePicker1->Date()) + "</td>" + "<td align='right' colspan=" +
            std::to_string(n - contractSpan - periodSpan) + " height=20>单位：元</td></tr>",
    };
    // A column is written as numbers only when BillNumberFormat knows its field. For example, M7
    // maps to "0.00#" and becomes Numbers, while M2 has no format and stays Texts.
    for (const BillSheetColumn& column : columns)
        layout.columns.push_back(
            {column.heading, column.width, SheetAlign::ByNumber,
             BillNumberFormat(column.field).empty() ? SheetContent::Texts : SheetContent::Numbers});
    layout.footerRows.push_back(span + " height=25 valign='bottom'>" +
                                HtmlEscape(Label3->Caption() + Edit4->Text() + Label8->Caption() +
                                           "　　　　　大写：" + totalInCapitals) +
                                "</td></tr>");
    // The other-receivables row is written only when Label5 has text, so the number of footer rows
    // varies by one.
    if (!Label5->Caption().empty())
        layout.footerRows.push_back(span + " height=22 valign='bottom'>" + HtmlEscape(Label5->Caption()) +
                                    "</td> </tr>");
    layout.footerRows.push_back(span + " height=22 valign='bottom'>" + HtmlEscape(Label10->Caption()) +
                                "</td> </tr>");
    layout.footerRows.push_back(span +
                                " height=22 valign='bottom'>出租单位（盖章/经办人签字）：　　　　　　　　"
                                "承租单位（盖章/签字）：</td> </tr>");
    layout.footerRows.push_back(span + " height=30 valign='bottom'>出租方联系电话：" +
                                HtmlEscape(Form16->Edit2->Text()) + "</td> </tr>");
    layout.openAfterwards = true;
    // The file name is passed by address, so the export works with the name kept on the form
    // rather than a copy made for this call.
    layout.keptFileName = &sheetFileName;
    // The callback reads whatever row Query1 is on; it captures columns by reference, so it stays
    // valid only during this call.
    htmlSheetExport(layout, *Query1, [&](TDataSet& rows) { return BillRowTexts(rows, columns); });
}
