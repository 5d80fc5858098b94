// The layout window TForm6, never shown: the rent-out note QuickRep1 over the rent-out lines and the
// return situation's balance sheet QuickRep2. Callers fill the marked labels and reset pageCount.
#pragma once

#include "platform/report/quick_report.h"
#include "platform/vcl/vcl.h"

class TForm6 : public TForm {
public:
    explicit TForm6(TComponent* owner);

    int pageCount = 0; // pages of the current run, shared by both reports

    TQuickRep* QuickRep1;  // rent-out note, rows the shared rent-out lines (Table2)
    TQRLabel* QRLabel1;    // title (caller)
    TQRLabel* QRLabel4;    // "客户名称："
    TQRLabel* QRLabel14;   // customer (caller)
    TQRLabel* QRLabel15;   // "单 据 号："
    TQRLabel* QRLabel34;   // document or contract number (caller)
    TQRSysData* QRLabel11; // "打印时间：" with date and time
    TQRLabel* QRLabel5;    // "单位 ：元"
    TQRLabel* QRLabel12;   // "出租方："
    TQRLabel* QRLabel13;   // "承租方："
    TQRLabel* QRLabel31;   // "联系电话："
    TQRLabel* QRLabel40;   // phone (caller)

    // Balance sheet; its rows are TForm13::Table3, bound by the return situation window.
    TQuickRep* QuickRep2;
    TQRLabel* QRLabel19;   // title (caller)
    TQRLabel* QRLabel30;   // "客户名称："
    TQRLabel* QRLabel36;   // customer (caller)
    TQRLabel* QRLabel35;   // "合 同 号："
    TQRLabel* QRLabel33;   // contract number (caller)
    TQRLabel* QRLabel38;   // "起止日期："
    TQRLabel* QRLabel39;   // period (caller)
    TQRSysData* QRLabel32; // "打印时间："
    TQRLabel* QRLabel43;   // "出租方："
    TQRLabel* QRLabel46;   // "承租方："
    TQRLabel* QRLabel44;   // "联系电话："
    TQRLabel* QRLabel45;   // phone (caller)

    void QuickRep1BeforePrint(TObject* sender);
    void QuickRep1StartPage(TObject* sender);
    void QuickRep2BeforePrint(TObject* sender);
    void QuickRep2StartPage(TObject* sender);
};

extern TForm6* Form6;
