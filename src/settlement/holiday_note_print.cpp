// The holiday suspension note layout.
#include "settlement/holiday_note_print.h"

#include "contracts/note_layout.h"
#include "settlement/holiday_window.h"

TForm49* Form49 = nullptr;

namespace {
// Short aliases for the alignments in the column table below.
constexpr auto L = ReportAlignment::Left;
constexpr auto R = ReportAlignment::Right;

// The table is built once, on the first call, as a function-local static. Its fields follow the
// same order as DBGrid1 and the sheet, though some captions differ (在租件数, 在租数量).
const std::vector<RuledColumn>& HolidayNoteColumns() {
    static const std::vector<RuledColumn> columns{
        {"名称", "M2", L, 110},
        {"规格", "M3", L, 95},
        {"起始日期", "M8", L, 80},
        {"截至日期", "M14", L, 80},
        FigureColumn("天数", "M16", 45),
        FigureColumn("在租件数", "M11", 65),
        FigureColumn("在租数量", "M5", 75),
        {"单位", "M4", ReportAlignment::Center, 40},
        FigureColumn("日租金", "M6", 60),
        FigureColumn("金额", "M7", 0),
    };
    return columns;
}
} // namespace

TForm49::TForm49(TComponent* owner) : TForm(owner) {
    Name = "Form49";
    SetCaption("Form49");

    QuickRep1 = NewNoteReport(this, "QuickRep1", {30, 24.87, 8, 6}, "假期报停单");
    // Dereferences Form14 while constructing, so Form14 must exist before this window is created.
    // The report's rows are the refund lines the holiday window writes.
    QuickRep1->DataSet = Form14->Table1.get();
    BuildRuledTable(*QuickRep1, HolidayNoteColumns(), kNoteRowHeight, kNoteRowHeight);
    QRLabel1 = NoteTitle(QuickRep1, "QRLabel1", 45, "假期报停单");
    QRLabel4 = NoteText(QuickRep1, "QRLabel4", 30, 72, 70, "客户名称：");
    // Placeholder text; FillNoteLayout replaces it with the customer name before every preview or
    // print.
    QRLabel14 = NoteText(QuickRep1, "QRLabel14", 100, 72, 340, "     ");
    QRLabel11 = NoteText(QuickRep1, "QRLabel11", 480, 72, 70, "打印时间：");
    QRSysData1 = QuickRep1->Add<TQRSysData>(nullptr, "QRSysData1", 550, 72, 75, kNoteLabelHeight);
    QRSysData1->Data = qrsDate;
    QRSysData2 = QuickRep1->Add<TQRSysData>(nullptr, "QRSysData2", 625, 72, 60, kNoteLabelHeight);
    QRSysData2->Data = qrsTime;
    QRLabel15 = NoteText(QuickRep1, "QRLabel15", 30, 92, 70, "合 同 号：");
    QRLabel34 = NoteText(QuickRep1, "QRLabel34", 100, 92, 340, "     ");
    QRLabel5 = NoteText(QuickRep1, "QRLabel5", 691, 92, 80, "单位 ：元");
    QRLabel5->Alignment = R;
    // AddNoteFooter returns the four footer labels as a tuple. They are kept as members so
    // QuickRep1StartPage can place them on each page.
    std::tie(QRLabel12, QRLabel13, QRLabel31, QRLabel40) =
        AddNoteFooter(QuickRep1, {"QRLabel12", "QRLabel13", "QRLabel31", "QRLabel40"}, 30, 1045, 424, 1069);

    QuickRep1->BeforePrint = [this](TObject* s) { QuickRep1BeforePrint(s); };
    QuickRep1->OnStartPage = [this](TObject* s) { QuickRep1StartPage(s); };
}

// Every run counts its pages from the first, whoever starts it.
void TForm49::QuickRep1BeforePrint(TObject*) {
    pageCount = 0;
}

void TForm49::QuickRep1StartPage(TObject*) {
    // The count is incremented before the footer is placed, so the first page is numbered 1.
    // PlaceNoteFooter also receives the report's record count.
    ++pageCount;
    PlaceNoteFooter({QRLabel12, QRLabel13, QRLabel31, QRLabel40}, pageCount, QuickRep1->RecordCount());
}
