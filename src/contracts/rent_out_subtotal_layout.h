// The layout window TForm39, never shown: the rent-out note with subtotals, whose rows are the rent-out
// window's subtotal view ("小计" rows included). Callers fill the marked labels and reset pageCount.
#pragma once

#include "platform/report/quick_report.h"
#include "platform/vcl/vcl.h"

class TForm39 : public TForm {
public:
    explicit TForm39(TComponent* owner);

    int pageCount = 0;

    TQuickRep* QuickRep1;  // rows: the subtotal view of the rent-out window
    TQRLabel* QRLabel1;    // title (caller)
    TQRLabel* QRLabel4;    // "客户名称："
    TQRLabel* QRLabel14;   // customer (caller)
    TQRLabel* QRLabel15;   // "单 据 号："
    TQRLabel* QRLabel34;   // document or contract number (caller)
    TQRSysData* QRLabel11; // "打印时间："
    TQRLabel* QRLabel5;    // "单位 ：元"
    TQRLabel* QRLabel12;   // "出租方："
    TQRLabel* QRLabel13;   // "承租方："
    TQRLabel* QRLabel31;   // "联系电话："
    TQRLabel* QRLabel40;   // phone (caller)

    void QuickRep1BeforePrint(TObject* sender);
    void QuickRep1StartPage(TObject* sender);
};

extern TForm39* Form39;
