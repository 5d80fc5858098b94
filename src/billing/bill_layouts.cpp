// The layout holders of the settlement bill, and the return note of the same family.
#include "billing/bill_layouts.h"

#include "contracts/note_layout.h"
#include "contracts/shared_line_tables.h"

// These stay null until the holders are created, and the bill's print dereferences them through
// PartsOf, so they must be set before any bill is printed or previewed.
TForm17* Form17 = nullptr;
TForm38* Form38 = nullptr;
TForm50* Form50 = nullptr;

TForm17::TForm17(TComponent* owner) : TForm(owner) {
    Name = "Form17";
    SetCaption("Form17");

    // All three bill reports and the return note share this form's pageCount, and each run resets
    // it in its BeforePrint, so the count is right only while one of them runs at a time.
    QuickRep1 = BuildBillReport(this, "QuickRep1", BillReport::Form17Rep1, pageCount);
    QuickRep2 = BuildBillReport(this, "QuickRep2", BillReport::Form17Rep2, pageCount);
    QuickRep4 = BuildBillReport(this, "QuickRep4", BillReport::Form17Rep4, pageCount);
    QuickRep3 = NewNoteReport(this, "QuickRep3", {30, 24.87, 12, 10}, "租赁退库单");
    QuickRep3->DataSet = &LineTables->ReturnLines();
    BuildRuledTable(*QuickRep3, ReturnNoteColumns("单价"), 24, kNoteRowHeight);
    QRLabel35 = NoteTitle(QuickRep3, "QRLabel35", 36, "租赁退库单");
    QRLabel81 = NoteText(QuickRep3, "QRLabel81", 45, 72, 70, "客户名称：");
    // The blank caption is a placeholder that the caller overwrites with the customer; QRLabel80
    // and QRLabel86 work the same way.
    QRLabel1 = NoteText(QuickRep3, "QRLabel1", 115, 72, 330, "     ");
    QRLabel83 = NotePrintTime(QuickRep3, "QRLabel83", 480, 72);
    QRLabel82 = NoteText(QuickRep3, "QRLabel82", 45, 96, 70, "单 据 号：");
    QRLabel80 = NoteText(QuickRep3, "QRLabel80", 115, 96, 330, "     ");
    QRLabel84 = NoteText(QuickRep3, "QRLabel84", 676, 96, 80, "单位：元");
    // Right alignment makes the text end at 756, the box's right edge (676 + 80).
    QRLabel84->Alignment = ReportAlignment::Right;
    QRLabel87 = NoteText(QuickRep3, "QRLabel87", 45, 1047, 70, "出租方：");
    QRLabel88 = NoteText(QuickRep3, "QRLabel88", 300, 1047, 70, "承租方：");
    QRLabel89 = NoteText(QuickRep3, "QRLabel89", 560, 1047, 70, "制表：");
    QRLabel85 = NoteText(QuickRep3, "QRLabel85", 45, 1077, 70, "联系电话：");
    QRLabel86 = NoteText(QuickRep3, "QRLabel86", 115, 1077, 209, "     ");

    // The handlers forward to members so they can reach the labels; they capture this, so the form
    // must outlive any run of QuickRep3.
    QuickRep3->BeforePrint = [this](TObject* s) { QuickRep3BeforePrint(s); };
    QuickRep3->OnStartPage = [this](TObject* s) { QuickRep3StartPage(s); };
}

void TForm17::QuickRep3BeforePrint(TObject*) {
    pageCount = 0;
}

void TForm17::QuickRep3StartPage(TObject*) {
    ++pageCount;
    footerPlacement(
        kNoteFooterRule, pageCount, QuickRep3->RecordCount(),
        {{QRLabel87, 150}, {QRLabel88, 150}, {QRLabel89, 150}, {QRLabel85, 185}, {QRLabel86, 185}});
}

TForm38::TForm38(TComponent* owner) : TForm(owner) {
    Name = "Form38";
    SetCaption("Form38");
    QuickRep1 = BuildBillReport(this, "QuickRep1", BillReport::Form38Rep1, pageCount);
    QuickRep2 = BuildBillReport(this, "QuickRep2", BillReport::Form38Rep2, pageCount);
}

TForm50::TForm50(TComponent* owner) : TForm(owner) {
    Name = "Form50";
    SetCaption("Form50");
    QuickRep4 = BuildBillReport(this, "QuickRep4", BillReport::Form50Rep4, pageCount);
}
