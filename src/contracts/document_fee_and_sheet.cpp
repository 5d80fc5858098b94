// The 杂费 and 生成EXCEL commands of the document windows.
#include "common/edit_password_gate.h"
#include "common/html_sheet_export.h"
#include "contracts/change_locks.h"
#include "contracts/document_window.h"
#include "contracts/fee_dialog.h"
#include "shell/settings_window.h"

void TDocumentWindow::OpenFeeDialog(TFeeDialog& dialog) {
    if (!editPasswordGate(Locks->editLock, GateKind::PromptOnly)) return;
    if (CheckBox1->Checked()) CheckBox1->SetChecked(false);
    if (Mode() == kAllDocuments) {
        ShowMessage("请在分单显示状态下进行！");
        return;
    }
    // A line being typed is left first: the fee is for a stored line (on an empty new line, for the line
    // above it).
    if (!OnEmptyNewLine()) CompleteCurrentLine();
    if (Lines().IsEmpty()) return;
    dialog.OpenForSelectedLine();
}

void TForm18::SpeedButton11Click(TObject*) {
    OpenFeeDialog(*Form52);
}

void TForm19::SpeedButton10Click(TObject*) {
    OpenFeeDialog(*Form37);
}

void TDocumentWindow::ShowChosenLineDocument() {
    const TBookmark chosen = Lines().GetBookmark();
    RadioGroup1->SetItemIndex(kOneDocument);
    lineGrid->SetVisible(true);
    FilterShownDocument();
    Lines().First();
    if (Lines().BookmarkValid(chosen)) Lines().GotoBookmark(chosen);
}

void TDocumentWindow::BitBtn3Click(TObject*) {
    // The walk over the lines stores a line being typed: it is left first, stored and completed.
    if (!CheckBox1->Checked()) CompleteCurrentLine();
    const int columns = lineGrid->Columns().Count();
    const int span = columns - 1;
    // The rent-out window's words stay for rent-in contracts too.
    const std::string titleWord = rules.kind == lkRentOut ? "租赁出库单" : "租赁退库单";

    HtmlSheetLayout layout;
    layout.headingRows = {
        SheetTitleRow(span, " height=35 align='center' valign='top' style='font-size:20px'",
                      Form16->Edit1->Text() + titleWord),
        "<tr><td colspan=" + std::to_string(span) + " height=20>客户名称：" + HtmlEscape(Label6->Caption()) +
            " </td> </tr>",
        "<tr><td colspan=5 height=20>单据号：" + HtmlEscape(Label7->Caption()) + "</td>" +
            "<td align='right' colspan=" + std::to_string(columns - 6) + " height=20>单位：元</td></tr>",
    };
    using enum SheetAlign;
    using enum SheetContent;
    layout.columns = {{"名称", 72, ByNumber, Texts},       {"规格", 70, ByNumber, Texts},
                      {rules.dateTitle, 80, Left, Texts},  {"件数", 70, Right, Numbers},
                      {"数量", 70, ByNumber, Numbers},     {"单位", 38, ByNumber, Texts},
                      {"日租金", 50, ByNumber, Numbers},   {"丢损单价", 60, ByNumber, Numbers},
                      {"其它应收", 60, ByNumber, Numbers}, {"备注", 50, ByNumber, Texts}};
    layout.footerRows = SignatureAndPhoneRows(span, Form16->Edit2->Text());

    // The data set the line grid shows: the line table, or the subtotal view's table.
    TDataSet& source = *lineGrid->DataSource()->DataSet();
    htmlSheetExport(layout, source, [&](TDataSet& rows) {
        auto text = [&](int column) {
            return rows.FieldByName(lineGrid->Columns()[column]->FieldName())->AsString();
        };
        std::vector<std::string> texts;
        for (int i = kNameColumn; i < columns; ++i) {
            if (i == kPiecesColumn) texts.push_back(text(kDateColumn));
            texts.push_back(text(i));
        }
        return texts;
    });
}
