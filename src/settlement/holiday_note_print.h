// The layout window TForm49, never shown: the holiday suspension note QuickRep1 over the refund lines of the
// holiday window. Callers fill the marked labels and reset pageCount.
#pragma once

#include "platform/report/quick_report.h"
#include "platform/vcl/vcl.h"

class TForm49 : public TForm {
public:
    explicit TForm49(TComponent* owner);

    int pageCount = 0;

    TQuickRep* QuickRep1;   // rows TForm14::Table1
    TQRLabel* QRLabel1;     // title (caller)
    TQRLabel* QRLabel4;     // "客户名称："
    TQRLabel* QRLabel14;    // customer (caller)
    TQRLabel* QRLabel15;    // "合 同 号："
    TQRLabel* QRLabel34;    // contract number (caller)
    TQRLabel* QRLabel11;    // "打印时间："
    TQRSysData* QRSysData1; // date of printing
    TQRSysData* QRSysData2; // time of printing
    TQRLabel* QRLabel5;     // "单位 ：元"
    TQRLabel* QRLabel12;    // "出租方："
    TQRLabel* QRLabel13;    // "承租方："
    TQRLabel* QRLabel31;    // "联系电话："
    TQRLabel* QRLabel40;    // phone (caller)

    void QuickRep1BeforePrint(TObject* sender);
    void QuickRep1StartPage(TObject* sender);
};

extern TForm49* Form49;
