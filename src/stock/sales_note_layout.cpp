// The sales note layout: A4 in 宋体 12 pt, ruled rows of 26 pixels from 162, 32 rows a page, the total,
// its capitals and the signatures under each page's last row.
#include "stock/sales_note_layout.h"

#include "common/footer_placement.h"
#include "platform/report/ruled_table.h"

// Stays null until it is assigned outside this file; the constructor never sets it.
TForm4* Form4 = nullptr;

namespace {
constexpr auto L = ReportAlignment::Left;
constexpr auto R = ReportAlignment::Right;

constexpr FooterRule kSalesNoteFooterRule{33, 32, 33, 26};
// The total line sits 141 pixels and the signatures 172 pixels below the rows. The constructor and
// QuickRep1StartPage both use these offsets, so the two placements agree.
constexpr int kTotalOffset = 141;
constexpr int kSignatureOffset = 172;
constexpr int kTextHeight = 20;

// The vector is a function-local static, built once on the first call, so the reference
// BuildRuledTable receives stays valid for the form's life.
const std::vector<RuledColumn>& SalesNoteColumns() {
    static const std::vector<RuledColumn> columns{
        {"品名", "M1", L, 116},          {"规格", "M2", L, 112},         {"单位", "M3", L, 77},
        FigureColumn("数量", "M4", 111), FigureColumn("单价", "M5", 83), FigureColumn("金额", "M6", 0),
    };
    return columns;
}

// Every note label shares the 20-pixel text height and has no parent band.
TQRLabel* NoteLabel(TQuickRep* report, const char* name, int left, int top, int width, const char* caption) {
    return report->AddLabel(nullptr, name, left, top, width, kTextHeight, caption);
}

// Returns the same pointer after setting 10 pt, so it can wrap a creation call inline.
template <class T> T* Small(T* item) {
    item->Font.size = 10;
    return item;
}
} // namespace

// The tables are created here but not opened; RunSalesNote opens them when closed, positions
// Table2, and filters Table1 before each run.
TForm4::TForm4(TComponent* owner) : TForm(owner) {
    Name = "Form4";
    SetCaption("Form4");
    Table1 = std::make_unique<TTable>("Table1", "tavo4.DB");
    Table2 = std::make_unique<TTable>("Table2", "tavo5.DB");

    QuickRep1 = new TQuickRep(this, "QuickRep1");
    QuickRep1->Margins = {35, 29.9, 20, 20};
    QuickRep1->ReportTitle = "出库单";
    // A document whose filtered lines are empty yields no note at all.
    QuickRep1->PrintIfEmpty = false;
    QuickRep1->Font.size = 12;
    QuickRep1->DataSet = Table1.get();
    BuildRuledTable(*QuickRep1, SalesNoteColumns(), 30, 26);

    QRLabel1 = NoteLabel(QuickRep1, "QRLabel1", 80, 54, 638, "销售单");
    QRLabel1->Height = 28;
    QRLabel1->Alignment = ReportAlignment::Center;
    QRLabel1->Font.size = 16;
    QRLabel1->Font.bold = QRLabel1->Font.underline = true;
    QRLabel2 = NoteLabel(QuickRep1, "QRLabel2", 77, 88, 84, "客户名称：");
    QRDBText1 = QuickRep1->Add<TQRDBText>(nullptr, "QRDBText1", 161, 88, 480, kTextHeight);
    // The customer name comes from the located header in Table2, not from the note's rows in
    // Table1.
    QRDBText1->DataSet = Table2.get();
    QRDBText1->DataField = "M3";
    QRLabel3 = NoteLabel(QuickRep1, "QRLabel3", 77, 112, 84, "单 据 号:");
    QRDBText2 = QuickRep1->Add<TQRDBText>(nullptr, "QRDBText2", 161, 112, 150, kTextHeight);
    QRDBText2->DataField = "M8";
    QRLabel4 = Small(NoteLabel(QuickRep1, "QRLabel4", 322, 112, 40, "时间："));
    QRSysData1 = Small(QuickRep1->Add<TQRSysData>(nullptr, "QRSysData1", 362, 112, 80, kTextHeight));
    QRSysData1->Data = qrsDate;
    QRSysData2 = Small(QuickRep1->Add<TQRSysData>(nullptr, "QRSysData2", 442, 112, 80, kTextHeight));
    QRSysData2->Data = qrsTime;
    QRLabel5 = Small(NoteLabel(QuickRep1, "QRLabel5", 645, 112, 73, "单位：元"));
    QRLabel5->Alignment = R;

    // The footer's starting tops are full rows of rowHeight pixels plus each offset;
    // QuickRep1StartPage then moves them with the same rule and offsets.
    const int total = kSalesNoteFooterRule.full * kSalesNoteFooterRule.rowHeight + kTotalOffset;
    const int signatures = kSalesNoteFooterRule.full * kSalesNoteFooterRule.rowHeight + kSignatureOffset;
    QRLabel6 = NoteLabel(QuickRep1, "QRLabel6", 80, total, 85, "合    计：");
    // This caption and QRLabel9's are filled by RunSalesNote before each run.
    QRLabel7 = NoteLabel(QuickRep1, "QRLabel7", 165, total, 160, "");
    QRLabel7->Figure = true;
    QRLabel8 = NoteLabel(QuickRep1, "QRLabel8", 332, total, 52, "大写：");
    QRLabel9 = NoteLabel(QuickRep1, "QRLabel9", 384, total, 334, "");
    QRLabel10 = NoteLabel(QuickRep1, "QRLabel10", 80, signatures, 100, "会计：");
    QRLabel11 = NoteLabel(QuickRep1, "QRLabel11", 204, signatures, 100, "保管：");
    QRLabel12 = NoteLabel(QuickRep1, "QRLabel12", 340, signatures, 100, "经手人：");
    // 718 is the right edge of the "单位：元" label: 645 + 73.
    amounts = std::make_unique<AmountsLine>(QRLabel6, QRLabel7, QRLabel8, QRLabel9, 718);

    QuickRep1->OnStartPage = [this](TObject* s) { QuickRep1StartPage(s); };
}

// pageCount must be reset to 0 before a run, as RunSalesNote does; otherwise the first page would
// be numbered past 1 and the footer placed for the wrong page.
void TForm4::QuickRep1StartPage(TObject*) {
    ++pageCount;
    footerPlacement(kSalesNoteFooterRule, pageCount, QuickRep1->RecordCount(),
                    {{QRLabel6, kTotalOffset},
                     {QRLabel7, kTotalOffset},
                     {QRLabel8, kTotalOffset},
                     {QRLabel9, kTotalOffset},
                     {QRLabel10, kSignatureOffset},
                     {QRLabel11, kSignatureOffset},
                     {QRLabel12, kSignatureOffset}});
    // The gap passed is 172 − 141 = 31 pixels between the total line and the signatures.
    amounts->Arrange({QRLabel10, QRLabel11, QRLabel12}, kSignatureOffset - kTotalOffset);
}
