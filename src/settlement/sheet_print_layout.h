// The layout window TForm7 of the printed manual settlement sheet "租赁结算单": B5 portrait, ten ruled
// columns, 28 lines a page with the total and the signatures under the last line of each page. Never shown.
#pragma once

#include <memory>
#include <string>

#include "common/amounts_line.h"
#include "common/footer_placement.h"
#include "platform/db/table.h"
#include "platform/vcl/vcl.h"

inline constexpr FooterRule kSheetFooterRule{29, 28, 29, 25};
inline constexpr int kSheetLinesPerPage = 28;
inline constexpr int kSheetPreviewLineLimit = 2800;

// The pages a sheet of that many lines prints on; an empty sheet prints one.
int SheetPages(int lines);

class TForm7 : public TForm {
public:
    explicit TForm7(TComponent* owner);

    std::unique_ptr<TTable> Table1; // tavo2.DB, the printed contract's lines; opened by the first print
    std::unique_ptr<TTable> Table2; // tavo3.DB, on the printed contract; opened by the first print
    int pageCount = 0;
    std::string totalInCapitals; // the sheet total in capitals, set by the print commands for every page

    TQuickRep* QuickRep1;   // rows Table1
    TQRLabel* QRLabel1;     // title (caller)
    TQRLabel* QRLabel2;     // "客户名称："
    TQRDBText* QRDBText1;   // customer, Table2.M2
    TQRLabel* QRLabel3;     // "帐 单 号："
    TQRDBText* QRDBText2;   // the lines' contract number M10
    TQRSysData* QRSysData1; // "打印时间：" with date and time
    TQRLabel* QRLabel4;     // "第"
    TQRLabel* QRLabel5;     // page number
    TQRLabel* QRLabel6;     // "页"
    TQRLabel* QRLabel7;     // "共"
    TQRLabel* QRLabel8;     // total pages (caller)
    TQRLabel* QRLabel9;     // "页"
    TQRLabel* QRLabel10;    // "单位：元"
    TQRLabel* QRLabel11;    // "应付租赁费总额："
    TQRDBText* QRDBText3;   // the stored sheet total, Table2.M3
    TQRLabel* QRLabel12;    // "大写："
    TQRLabel* QRLabel13;    // the total in capitals
    TQRLabel* QRLabel14;    // "承租方（签字/盖章）："
    TQRLabel* QRLabel15;    // "出租方（签字/盖章）："
    std::unique_ptr<AmountsLine> amounts; // the total and its capitals

    void QuickRep1BeforePrint(TObject* sender);
    void QuickRep1StartPage(TObject* sender);
};

extern TForm7* Form7;
