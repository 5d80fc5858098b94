// 打印预览, 打   印 and 生成EXCEL of the holiday window: the note as the refund computation last left it.
#include "common/html_sheet_export.h"
#include "common/report_title.h"
#include "common/stay_on_top_pause.h"
#include "platform/db/field.h"
#include "settlement/holiday_note_print.h"
#include "settlement/holiday_window.h"
#include "settlement/settlement_window.h"
#include "shell/login_window.h"
#include "shell/settings_window.h"

namespace {

// The note's kind, used both as the printed title through reportTitle and as the sheet's title
// row, so the two outputs carry the same heading.
const char* const kNoteKind = "假期报停单";

// Copies the title (from Form16's two edits), the customer (Edit1) and the contract number (Edit3)
// onto Form49's caller-filled labels and restarts the page count. Preview and print both call it
// first because Form49 is a single shared layout.
void FillNoteLayout(TForm14& window) {
    TForm49& layout = *Form49;
    reportTitle({Form16->Edit1->Text(), Form16->Edit2->Text()}, kNoteKind, layout.QRLabel1, layout.QRLabel40);
    layout.QRLabel14->Caption = window.Edit1->Text();
    layout.pageCount = 0;
    layout.QRLabel34->Caption = window.Edit3->Text();
    layout.QuickRep1->Subject = window.Edit3->Text();
}

// Pairs a Table1 field with its sheet column, so one list drives both the headings and each row's
// texts.
struct NoteSheetColumn {
    const char* field;
    SheetColumn column;
};

using enum SheetAlign;
using enum SheetContent;
// The sheet's column order comes only from this list: the headings loop and the row lambda in
// BitBtn3Click both walk it, so ten entries give n = 10.
const std::vector<NoteSheetColumn> kNoteSheetColumns{
    {"M2", {"名称", 92, Left, Texts}},      {"M3", {"规格", 80, Left, Texts}},
    {"M8", {"起始日期", 85, Left, Texts}},  {"M14", {"截至日期", 85, Left, Texts}},
    {"M16", {"天数", 58, Right, Numbers}},  {"M11", {"件数", 90, Right, Numbers}},
    {"M5", {"数量", 135, Right, Numbers}},  {"M4", {"单位", 28, Right, Texts}},
    {"M6", {"日租金", 85, Right, Numbers}}, {"M7", {"金额", 135, Right, Numbers}},
};

} // namespace

void TForm14::BitBtn1Click(TObject*) {
    FillNoteLayout(*this);
    // The preview comes to the front only while neither window stays on top.
    const StayOnTopPause settlementPause(Form1);
    // This window is created fsStayOnTop, so it has to pause as well as the settlement window.
    const StayOnTopPause holidayPause(this);
    Form49->QuickRep1->Preview();
}

void TForm14::BitBtn2Click(TObject*) {
    FillNoteLayout(*this);
    Form49->QuickRep1->Print();
}

void TForm14::BitBtn3Click(TObject*) {
    const int n = static_cast<int>(kNoteSheetColumns.size());
    // Opens a cell spanning all n columns; with ten columns it reads "<tr><td colspan=10".
    const std::string span = "<tr><td colspan=" + std::to_string(n);
    HtmlSheetLayout layout;
    layout.dialogTitle = "保存";
    layout.filter = "Excl文件(*.xls)|*.xls";
    layout.headingRows = {
        SheetTitleRow(n, " height=30 align='center' valign='center' style='font-size:20px'", kNoteKind),
        span + " height=20>客户名称：" + HtmlEscape(Edit1->Text()) + " </td> </tr>",
        "  " + span + " height=20>合同号：" + HtmlEscape(Edit3->Text()) + "</td></tr>",
    };
    for (const NoteSheetColumn& column : kNoteSheetColumns)
        layout.columns.push_back(column.column);
    // The first footer row spans n - 1 = 9 columns for the two signature blanks and puts the
    // maker's name in the last cell. Only the last row of SignatureAndPhoneRows is kept.
    layout.footerRows = {
        "<tr><td colspan=" + std::to_string(n - 1) +
            " height=22 "
            "valign='bottom'>出租方（盖章/签字）：　　　　　　　　承租方（盖章/签字）：　　　　　　　　"
            "</td><td colspan=1 valign='bottom'>制表：" +
            HtmlEscape(Form51->LoggedInUserField("Name")) + "</td></tr>",
        SignatureAndPhoneRows(n, Form16->Edit2->Text()).back(),
    };
    layout.openAfterwards = true;
    // Points at the window's member, so the next export proposes the file name chosen last.
    layout.keptFileName = &sheetFileName;
    // Called once per Table1 row. It returns display texts in kNoteSheetColumns order, which
    // matches layout.columns entry for entry.
    htmlSheetExport(layout, *Table1, [](TDataSet& rows) {
        std::vector<std::string> texts;
        for (const NoteSheetColumn& column : kNoteSheetColumns)
            texts.push_back(rows.FieldByName(column.field)->DisplayText());
        return texts;
    });
}
