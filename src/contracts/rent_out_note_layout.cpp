// The rent-out note and balance sheet layouts.
#include "contracts/rent_out_note_layout.h"

#include "contracts/note_layout.h"
#include "contracts/shared_line_tables.h"

TForm6* Form6 = nullptr;

namespace {
// Shorthand for the right alignment given to QRLabel5 below.
constexpr auto R = ReportAlignment::Right;

// Built once on first call and returned by reference, so every call shares one vector: three
// left-aligned text columns (90, 70 and 40 wide), then eight figure columns, each 63 wide except
// the last, which is given 0.
const std::vector<RuledColumn>& BalanceSheetColumns() {
    static const std::vector<RuledColumn> columns{
        {"名称", "M2", ReportAlignment::Left, 90}, {"规格", "M3", ReportAlignment::Left, 70},
        {"单位", "M4", ReportAlignment::Left, 40}, FigureColumn("结转件数", "Jzjs", 63),
        FigureColumn("结转数量", "Jzsl", 63),      FigureColumn("出库件数", "M16", 63),
        FigureColumn("出库数量", "M17", 63),       FigureColumn("退库件数", "M11", 63),
        FigureColumn("退库数量", "M5", 63),        FigureColumn("未退件数", "wtgs", 63),
        FigureColumn("未退数量", "wtsl", 0),
    };
    return columns;
}
} // namespace

TForm6::TForm6(TComponent* owner) : TForm(owner) {
    Name = "Form6";
    SetCaption("Form6");

    QuickRep1 = NewNoteReport(this, "QuickRep1", {30, 24.87, 8, 6}, "租赁出库单");
    // The note prints whatever rows the shared rent-out table holds under its current filter.
    // QuickRep2 gets no data set here; its rows are bound from outside.
    QuickRep1->DataSet = &LineTables->RentOutLines();
    BuildRuledTable(*QuickRep1, RentOutNoteColumns(), kNoteRowHeight, kNoteRowHeight);
    QRLabel1 = NoteTitle(QuickRep1, "QRLabel1", 45, "租赁出库单");
    QRLabel4 = NoteText(QuickRep1, "QRLabel4", 30, 72, 70, "客户名称：");
    // The labels created with a blank text are the ones callers fill. Here that is the customer,
    // and QRLabel34 takes the document number.
    QRLabel14 = NoteText(QuickRep1, "QRLabel14", 100, 72, 340, "     ");
    QRLabel11 = NotePrintTime(QuickRep1, "QRLabel11", 480, 72);
    QRLabel15 = NoteText(QuickRep1, "QRLabel15", 30, 92, 70, "单 据 号：");
    QRLabel34 = NoteText(QuickRep1, "QRLabel34", 100, 92, 340, "     ");
    QRLabel5 = NoteText(QuickRep1, "QRLabel5", 691, 92, 80, "单位 ：元");
    QRLabel5->Alignment = R;
    // std::tie unpacks the four footer labels in the order their names are passed, so the names
    // and the members must stay in the same order.
    std::tie(QRLabel12, QRLabel13, QRLabel31, QRLabel40) =
        AddNoteFooter(QuickRep1, {"QRLabel12", "QRLabel13", "QRLabel31", "QRLabel40"}, 30, 1045, 424, 1069);

    QuickRep2 = NewNoteReport(this, "QuickRep2", {30, 24.87, 12, 12}, "租赁退还情况表");
    BuildRuledTable(*QuickRep2, BalanceSheetColumns(), kNoteRowHeight, kNoteRowHeight);
    QRLabel19 = NoteTitle(QuickRep2, "QRLabel19", 40, "租赁退还情况表");
    QRLabel30 = NoteText(QuickRep2, "QRLabel30", 45, 73, 70, "客户名称：");
    QRLabel36 = NoteText(QuickRep2, "QRLabel36", 115, 73, 300, "     ");
    QRLabel32 = NotePrintTime(QuickRep2, "QRLabel32", 480, 73);
    QRLabel35 = NoteText(QuickRep2, "QRLabel35", 45, 93, 70, "合 同 号：");
    QRLabel33 = NoteText(QuickRep2, "QRLabel33", 115, 93, 200, "     ");
    QRLabel38 = NoteText(QuickRep2, "QRLabel38", 330, 93, 70, "起止日期：");
    QRLabel39 = NoteText(QuickRep2, "QRLabel39", 400, 93, 250, "起止时间：");
    std::tie(QRLabel43, QRLabel46, QRLabel44, QRLabel45) =
        AddNoteFooter(QuickRep2, {"QRLabel43", "QRLabel46", "QRLabel44", "QRLabel45"}, 45, 1045, 424, 1069);

    // Both reports' print events share the one pageCount, so each report resets it in its own
    // BeforePrint.
    QuickRep1->BeforePrint = [this](TObject* s) { QuickRep1BeforePrint(s); };
    QuickRep1->OnStartPage = [this](TObject* s) { QuickRep1StartPage(s); };
    QuickRep2->BeforePrint = [this](TObject* s) { QuickRep2BeforePrint(s); };
    QuickRep2->OnStartPage = [this](TObject* s) { QuickRep2StartPage(s); };
}

// Resetting here makes each print run number its pages from 1. Without it, a second print would go
// on from the last page count.
void TForm6::QuickRep1BeforePrint(TObject*) {
    pageCount = 0;
}

// The count goes up before the footer is placed, so the first page passes 1 and the second passes
// 2, each together with the report's record count.
void TForm6::QuickRep1StartPage(TObject*) {
    ++pageCount;
    PlaceNoteFooter({QRLabel12, QRLabel13, QRLabel31, QRLabel40}, pageCount, QuickRep1->RecordCount());
}

void TForm6::QuickRep2BeforePrint(TObject*) {
    pageCount = 0;
}

void TForm6::QuickRep2StartPage(TObject*) {
    ++pageCount;
    PlaceNoteFooter({QRLabel43, QRLabel46, QRLabel44, QRLabel45}, pageCount, QuickRep2->RecordCount());
}
