// The layout window TForm4, never shown: the sales note QuickRep1 over the lines of one sales document.
// The sales window opens its tables, positions and filters them, fills the marked labels and resets
// pageCount before each run.
#pragma once

#include <memory>

#include "common/amounts_line.h"
#include "platform/db/table.h"
#include "platform/report/quick_report.h"
#include "platform/vcl/vcl.h"

class TForm4 : public TForm {
public:
    explicit TForm4(TComponent* owner);

    std::unique_ptr<TTable> Table1; // tavo4.DB, the document's lines: the note's rows
    std::unique_ptr<TTable> Table2; // tavo5.DB, on the document's header: the customer

    int pageCount = 0; // pages of the current run

    TQuickRep* QuickRep1;
    TQRLabel* QRLabel1;     // title (caller)
    TQRLabel* QRLabel2;     // "客户名称："
    TQRDBText* QRDBText1;   // customer
    TQRLabel* QRLabel3;     // "单 据 号:"
    TQRDBText* QRDBText2;   // document number
    TQRLabel* QRLabel4;     // "时间："
    TQRSysData* QRSysData1; // date of printing
    TQRSysData* QRSysData2; // time of printing
    TQRLabel* QRLabel5;     // "单位：元"
    TQRLabel* QRLabel6;     // "合    计："
    TQRLabel* QRLabel7;     // total (caller)
    TQRLabel* QRLabel8;     // "大写："
    TQRLabel* QRLabel9;     // total in capitals (caller)
    TQRLabel* QRLabel10;    // "会计："
    TQRLabel* QRLabel11;    // "保管："
    TQRLabel* QRLabel12;    // "经手人："
    std::unique_ptr<AmountsLine> amounts; // the total and its capitals

    void QuickRep1StartPage(TObject* sender);
};

extern TForm4* Form4;
