// The return note with subtotals.
#include "contracts/return_subtotal_layout.h"

#include "contracts/note_layout.h"

TForm40* Form40 = nullptr;

TForm40::TForm40(TComponent* owner) : TForm(owner) {
    Name = "Form40";
    SetCaption("Form40");

    // The rows are bound when a note is printed (the subtotal view of the return window).
    QuickRep3 = NewNoteReport(this, "QuickRep3", {30, 24.87, 8, 8}, "");
    // The return columns take 费用单价 as the given heading text. The heading row is 24 high, while
    // the data rows keep kNoteRowHeight.
    BuildRuledTable(*QuickRep3, ReturnNoteColumns("费用单价"), 24, kNoteRowHeight);
    // The report itself was given an empty title, so the printed title comes from this label,
    // which callers may overwrite.
    QRLabel35 = NoteTitle(QuickRep3, "QRLabel35", 36, "租赁退库单");
    QRLabel51 = NoteText(QuickRep3, "QRLabel51", 30, 72, 70, "客户名称：");
    QRLabel1 = NoteText(QuickRep3, "QRLabel1", 100, 72, 340, "     ");
    QRLabel46 = NotePrintTime(QuickRep3, "QRLabel46", 480, 72);
    QRLabel47 = NoteText(QuickRep3, "QRLabel47", 30, 96, 70, "单 据 号：");
    QRLabel80 = NoteText(QuickRep3, "QRLabel80", 100, 96, 340, "     ");
    QRLabel25 = NoteText(QuickRep3, "QRLabel25", 684, 96, 80, "单位：元");
    QRLabel25->Alignment = ReportAlignment::Right;
    // Same std::tie unpacking as the other notes. The phone label the caller fills is QRLabel5,
    // the fourth one returned.
    std::tie(QRLabel49, QRLabel50, QRLabel85, QRLabel5) =
        AddNoteFooter(QuickRep3, {"QRLabel49", "QRLabel50", "QRLabel85", "QRLabel5"}, 30, 1047, 437, 1077);

    QuickRep3->BeforePrint = [this](TObject* s) { QuickRep3BeforePrint(s); };
    QuickRep3->OnStartPage = [this](TObject* s) { QuickRep3StartPage(s); };
}

void TForm40::QuickRep3BeforePrint(TObject*) {
    // Reset for each print run, so page numbers restart at 1.
    pageCount = 0;
}

void TForm40::QuickRep3StartPage(TObject*) {
    // The count goes up before the footer is placed, so the first page passes 1.
    ++pageCount;
    PlaceNoteFooter({QRLabel49, QRLabel50, QRLabel85, QRLabel5}, pageCount, QuickRep3->RecordCount());
}
