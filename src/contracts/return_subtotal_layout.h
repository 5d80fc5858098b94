// The layout window TForm40, never shown: the return note with subtotals, whose rows are the return
// window's subtotal view ("小计" rows included). Callers fill the marked labels and reset pageCount.
#pragma once

#include "platform/report/quick_report.h"
#include "platform/vcl/vcl.h"

class TForm40 : public TForm {
public:
    explicit TForm40(TComponent* owner);

    int pageCount = 0;

    TQuickRep* QuickRep3;  // rows: the subtotal view of the return window
    TQRLabel* QRLabel35;   // title (caller)
    TQRLabel* QRLabel51;   // "客户名称："
    TQRLabel* QRLabel1;    // customer (caller)
    TQRLabel* QRLabel47;   // "单 据 号："
    TQRLabel* QRLabel80;   // document or contract number (caller)
    TQRSysData* QRLabel46; // "打印时间："
    TQRLabel* QRLabel25;   // "单位：元"
    TQRLabel* QRLabel49;   // "出租方："
    TQRLabel* QRLabel50;   // "承租方："
    TQRLabel* QRLabel85;   // "联系电话："
    TQRLabel* QRLabel5;    // phone (caller)

    void QuickRep3BeforePrint(TObject* sender);
    void QuickRep3StartPage(TObject* sender);
};

extern TForm40* Form40;
