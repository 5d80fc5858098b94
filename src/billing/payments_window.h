// The payments window TForm36: the money received from, or paid back to, the customer of the current
// contract, one row of taget.db per payment.
#pragma once

#include <memory>
#include <string>

#include "common/date_entry_triple.h"
#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TForm36 : public TForm {
public:
    explicit TForm36(TComponent* owner);

    TLabel* Label1;
    TLabel* Label8; // contract number
    TLabel* Label2;
    TLabel* Label9; // 付款方名称
    TLabel* Label12;
    TEdit* Edit6; // payment date: year
    TUpDown* UpDown1;
    TComboBox* ComboBox1;
    TEdit* Edit7;
    TSpeedButton* SpeedButton6; // 更改
    TSpeedButton* SpeedButton1; // 添加
    TSpeedButton* SpeedButton2; // 删除
    TMonthCalendar* MonthCalendar1;
    TDBGrid* DBGrid1;
    TLabel* Label3;
    TEdit* Edit1; // 押金合计
    TLabel* Label4;
    TEdit* Edit2; // 租金合计
    TLabel* Label5;
    TEdit* Edit3; // 赔偿合计
    TLabel* Label6;
    TEdit* Edit4; // 杂费合计
    TLabel* Label7;
    TEdit* Edit5;     // 实收总额
    TBitBtn* BitBtn3; // 汇总
    TBitBtn* BitBtn2; // 帮  助
    TBitBtn* BitBtn1; // 关    闭

    std::unique_ptr<TTable> Table1; // taget.db
    std::unique_ptr<TDataSource> DataSource1;
    std::unique_ptr<DateCalendar> calendar;
    std::unique_ptr<DateEntryTriple> paymentDate;

    int gridEditing = 0; // the grid's edits come from the user
};

extern TForm36* Form36;

// The payments of one contract: the rows whose M7 is its number.
std::string PaymentsFilter(const std::string& contract);
