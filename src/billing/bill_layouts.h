// The layout window TForm17, never shown: the settlement bill's layouts and the return note QuickRep3
// over the return lines. Callers fill the marked labels and reset pageCount.
#pragma once

#include "billing/bill_report.h"
#include "platform/report/quick_report.h"
#include "platform/vcl/vcl.h"

class TForm17 : public TForm {
public:
    explicit TForm17(TComponent* owner);

    int pageCount = 0;

    // The bill: deduction (QuickRep1), cumulative with pieces (QuickRep2, landscape), cumulative (QuickRep4).
    BillReportParts QuickRep1, QuickRep2, QuickRep4;

    TQuickRep* QuickRep3;  // return note, rows the shared return lines (Table5)
    TQRLabel* QRLabel35;   // title (caller)
    TQRLabel* QRLabel81;   // "客户名称："
    TQRLabel* QRLabel1;    // customer (caller)
    TQRLabel* QRLabel82;   // "单 据 号："
    TQRLabel* QRLabel80;   // document or contract number (caller)
    TQRSysData* QRLabel83; // "打印时间："
    TQRLabel* QRLabel84;   // "单位：元"
    TQRLabel* QRLabel87;   // "出租方："
    TQRLabel* QRLabel88;   // "承租方："
    TQRLabel* QRLabel89;   // "制表："
    TQRLabel* QRLabel85;   // "联系电话："
    TQRLabel* QRLabel86;   // phone (caller)

    void QuickRep3BeforePrint(TObject* sender);
    void QuickRep3StartPage(TObject* sender);
};

extern TForm17* Form17;

// The bill listed by name: deduction (QuickRep1) and cumulative (QuickRep2).
class TForm38 : public TForm {
public:
    explicit TForm38(TComponent* owner);
    int pageCount = 0;
    BillReportParts QuickRep1, QuickRep2;
};

extern TForm38* Form38;

// The bill of the automatic straight listing.
class TForm50 : public TForm {
public:
    explicit TForm50(TComponent* owner);
    int pageCount = 0;
    BillReportParts QuickRep4;
};

extern TForm50* Form50;
