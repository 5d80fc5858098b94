// The return situation window TForm13: what went out, came back and is still out per item for the
// current contract and a period, and the contract's booked losses and conversions with their total.
#pragma once

#include <memory>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TForm13 : public TForm {
public:
    explicit TForm13(TComponent* owner);

    TLabel* Label4;
    TEdit* Edit1; // customer
    TLabel* Label5;
    TEdit* Edit3;         // contract number
    TCheckBox* CheckBox1; // 仅显示未退或多退
    TSpeedButton* SpeedButton13;
    TLabel* Label6;
    TDateTimePicker* DateTimePicker1; // start
    TCheckBox* CheckBox2;             // 最早日期
    TLabel* Label7;
    TDateTimePicker* DateTimePicker2; // end
    TBitBtn* BitBtn7;                 // 重新统计
    TDBGrid* DBGrid1;                 // items: out, back and still out
    TLabel* Label1;
    TDBGrid* DBGrid2; // booked losses and conversions
    TBitBtn* BitBtn5; // 取消
    TLabel* Label3;
    TEdit* Edit2; // total of the losses and conversions
    TBitBtn* BitBtn3;
    TBitBtn* BitBtn8;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TBitBtn* BitBtn10;
    TBitBtn* BitBtn6;
    TBitBtn* BitBtn11; // 关   闭

    std::unique_ptr<TTable> Table2; // loss and conversion lines of the contract
    std::unique_ptr<TDataSource> DataSource2;
    std::unique_ptr<TQuery> Query1;

    // The recount of the item rows over the chosen period.
    void BitBtn7Click(TObject* sender);
    void BitBtn11Click(TObject* sender);
    void SpeedButton13Click(TObject* sender); // 选择合同
};

extern TForm13* Form13;
