// The rent-out note with subtotals.
#include "contracts/rent_out_subtotal_layout.h"

#include "contracts/note_layout.h"

TForm39* Form39 = nullptr;

TForm39::TForm39(TComponent* owner) : TForm(owner) {
    Name = "Form39";
    SetCaption("Form39");

    // The rows are bound when a note is printed (the subtotal view of the rent-out window).
    QuickRep1 = NewNoteReport(this, "QuickRep1", {31, 24.87, 8, 6}, "租赁出库单");
    // Same columns and row heights as the plain rent-out note in TForm6. Only the top margin (31),
    // the label rows (76 and 96) and the footer position (1061 to 1085) differ, and no data set is
    // bound here.
    BuildRuledTable(*QuickRep1, RentOutNoteColumns(), kNoteRowHeight, kNoteRowHeight);
    QRLabel1 = NoteTitle(QuickRep1, "QRLabel1", 45, "租赁出库单");
    QRLabel4 = NoteText(QuickRep1, "QRLabel4", 30, 76, 70, "客户名称：");
    QRLabel14 = NoteText(QuickRep1, "QRLabel14", 100, 76, 340, "     ");
    QRLabel11 = NotePrintTime(QuickRep1, "QRLabel11", 480, 76);
    QRLabel15 = NoteText(QuickRep1, "QRLabel15", 30, 96, 70, "单 据 号：");
    QRLabel34 = NoteText(QuickRep1, "QRLabel34", 100, 96, 340, "     ");
    QRLabel5 = NoteText(QuickRep1, "QRLabel5", 691, 96, 80, "单位 ：元");
    QRLabel5->Alignment = ReportAlignment::Right;
    std::tie(QRLabel12, QRLabel13, QRLabel31, QRLabel40) =
        AddNoteFooter(QuickRep1, {"QRLabel12", "QRLabel13", "QRLabel31", "QRLabel40"}, 30, 1061, 424, 1085);

    QuickRep1->BeforePrint = [this](TObject* s) { QuickRep1BeforePrint(s); };
    QuickRep1->OnStartPage = [this](TObject* s) { QuickRep1StartPage(s); };
}

// pageCount restarts at 0 before each print run, so the first StartPage counts page 1.
void TForm39::QuickRep1BeforePrint(TObject*) {
    pageCount = 0;
}

void TForm39::QuickRep1StartPage(TObject*) {
    ++pageCount;
    // The count goes up before the footer is placed, so page one passes 1 along with the report's
    // record count.
    PlaceNoteFooter({QRLabel12, QRLabel13, QRLabel31, QRLabel40}, pageCount, QuickRep1->RecordCount());
}
