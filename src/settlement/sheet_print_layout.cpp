// The printed manual settlement sheet.
#include "settlement/sheet_print_layout.h"

#include <algorithm>

#include "platform/report/ruled_table.h"
#include "platform/sys/numbers.h"

// Lays out the printed manual settlement sheet as a report form built in code. Its parts are a
// ruled table of the sheet lines from Table1, a heading with customer, bill number, print time and
// page numbers, and a footer with the payable total, its capitals text and two signature lines.
// The report walks Table1's rows, while Table2 supplies the customer name and the total.
// BeforePrint resets the page counter; each StartPage advances it, repositions the footer for that
// page, and rewrites the page number and the capitals text.
TForm7* Form7 = nullptr;

namespace {
constexpr auto L = ReportAlignment::Left;
constexpr auto R = ReportAlignment::Right;
// kRowHeight is passed for both heights BuildRuledTable takes; kTextHeight is the height of every
// heading and footer text.
constexpr int kRowHeight = 25;
constexpr int kTextHeight = 17;

// 实际应付, the tenth column, is no field of the line: its cell (bound to M11 only to exist) prints the
// amount plus the compensation total of the row, so that the column adds up to the printed total.
const std::vector<RuledColumn>& SheetColumns() {
    // The static vector is built once on first call, and its reference stays valid for every later
    // call.
    static const std::vector<RuledColumn> columns{
        {"名称", "M2", L, 68},
        {"规格", "M3", L, 92},
        {"出库日期", "M14", L, 76},
        {"结算日期", "M8", L, 74},
        {"单位", "M4", R, 38},
        FigureColumn("   数量", "M5", 76),
        FigureColumn("日租金", "M6", 49),
        FigureColumn("租赁费额", "M7", 71),
        FigureColumn("赔付额", "M13", 46),
        FigureColumn("实际应付", "M11", 78),
    };
    return columns;
}

// Takes the last data-bound text on the detail band, which is the 实际应付 cell only while that column
// stays last in SheetColumns, so no column may follow it.
TQRDBText* PayableCell(TQuickRep* report) {
    TQRDBText* cell = nullptr;
    for (TQRPrintable* item : report->Detail->Items())
        if (auto* text = dynamic_cast<TQRDBText*>(item)) cell = text;
    return cell;
}
} // namespace

// Ceiling division with a floor of one page: zero lines still print one page, and one line more
// than kSheetLinesPerPage gives two.
int SheetPages(int lines) {
    return lines == 0 ? 1 : (lines + kSheetLinesPerPage - 1) / kSheetLinesPerPage;
}

TForm7::TForm7(TComponent* owner) : TForm(owner) {
    Name = "Form7";
    SetCaption("Form7");
    // Filtered, so the report walks only the rows the filter lets through.
    Table1 = std::make_unique<TTable>("Table1", "tavo2.DB");
    Table1->SetFiltered(true);
    Table2 = std::make_unique<TTable>("Table2", "tavo3.DB");

    QuickRep1 = new TQuickRep(this, "QuickRep1");
    QuickRep1->PaperSize = ReportPaper::B5;
    QuickRep1->Margins = {30, 30, 3, 2};
    QuickRep1->ReportTitle = "租赁结算单";
    QuickRep1->DataSet = Table1.get();
    BuildRuledTable(*QuickRep1, SheetColumns(), kRowHeight, kRowHeight);
    TQRDBText* payable = PayableCell(QuickRep1);
    payable->Name = "QuickRep1.payable";
    // The printed text replaces the M11 value the cell is bound to with a sum taken from Table1's
    // current row, formatted by FloatToStr.
    payable->OnPrint = [this](const TQRDBText*, std::string& value) {
        value = FloatToStr(Table1->FieldByName("M7")->AsFloat() + Table1->FieldByName("M12")->AsFloat());
    };

    auto text = [this](const char* name, int left, int top, int width, const char* caption) {
        return QuickRep1->AddLabel(nullptr, name, left, top, width, kTextHeight, caption);
    };
    auto field = [this](const char* name, TDataSet* data, const char* column, int left, int top, int width) {
        auto* cell = QuickRep1->Add<TQRDBText>(nullptr, name, left, top, width, kTextHeight);
        cell->DataSet = data;
        cell->DataField = column;
        return cell;
    };
    // The right edge is the smaller of the band's right side and the printable area's, so the
    // title, spanning from 12 to that edge, stays inside both.
    const int right = std::min(QuickRep1->BandLeft() + QuickRep1->BandWidth(), QuickRep1->PrintableRight());
    QRLabel1 = QuickRep1->AddLabel(nullptr, "QRLabel1", 12, 33, right - 12, 26, "租赁结算单");
    QRLabel1->Alignment = ReportAlignment::Center;
    QRLabel1->Font.size = 14;
    QRLabel1->Font.bold = true;
    QRLabel2 = text("QRLabel2", 12, 72, 70, "客户名称：");
    QRDBText1 = field("QRDBText1", Table2.get(), "M2", 82, 72, 400);
    QRLabel3 = text("QRLabel3", 12, 96, 70, "帐 单 号：");
    QRDBText2 = field("QRDBText2", nullptr, "M10", 82, 96, 140);
    QRSysData1 = QuickRep1->Add<TQRSysData>(nullptr, "QRSysData1", 224, 96, 250, kTextHeight);
    QRSysData1->Data = qrsDateTime;
    QRSysData1->Text = "打印时间：";
    QRLabel4 = text("QRLabel4", 480, 96, 14, "第");
    // QRLabel5 holds the current page number and is rewritten on every page; QRLabel8 starts as 1.
    QRLabel5 = text("QRLabel5", 494, 96, 24, "1");
    QRLabel6 = text("QRLabel6", 518, 96, 14, "页");
    QRLabel7 = text("QRLabel7", 532, 96, 14, "共");
    QRLabel8 = text("QRLabel8", 546, 96, 24, "1");
    QRLabel9 = text("QRLabel9", 570, 96, 14, "页");
    QRLabel5->Alignment = QRLabel8->Alignment = ReportAlignment::Center;
    QRLabel10 = text("QRLabel10", 606, 96, 70, "单位：元");
    QRLabel11 = text("QRLabel11", 33, 860, 107, "应付租赁费总额：");
    QRDBText3 = field("QRDBText3", Table2.get(), "M3", 140, 860, 190);
    QRDBText3->Figure = true;
    QRLabel12 = text("QRLabel12", 333, 860, 40, "大写：");
    QRLabel13 = text("QRLabel13", 373, 860, 300, "");
    QRLabel14 = text("QRLabel14", 33, 882, 200, "承租方（签字/盖章）：");
    QRLabel15 = text("QRLabel15", 332, 882, 200, "出租方（签字/盖章）：");
    amounts = std::make_unique<AmountsLine>(QRLabel11, QRDBText3, QRLabel12, QRLabel13, right);

    QuickRep1->BeforePrint = [this](TObject* s) { QuickRep1BeforePrint(s); };
    QuickRep1->OnStartPage = [this](TObject* s) { QuickRep1StartPage(s); };
}

// Resetting here makes every print or preview run number its pages from 1, since
// QuickRep1StartPage increments before using the count.
void TForm7::QuickRep1BeforePrint(TObject*) {
    pageCount = 0;
}

void TForm7::QuickRep1StartPage(TObject*) {
    ++pageCount;
    // The footer controls are placed for this page from the page count and the report's record
    // count, each with the value paired to it.
    footerPlacement(kSheetFooterRule, pageCount, QuickRep1->RecordCount(),
                    {{QRLabel11, 135},
                     {QRDBText3, 135},
                     {QRLabel12, 135},
                     {QRLabel13, 135},
                     {QRLabel14, 157},
                     {QRLabel15, 157}});
    // The capitals text is reapplied on every page, after the placement.
    QRLabel13->Caption = totalInCapitals;
    amounts->Arrange({QRLabel14, QRLabel15}, 22);
    QRLabel5->Caption = IntToStr(pageCount);
}
