// The return situation window TForm13: what went out, came back and is still out per item for the
// current contract and a period, and the contract's booked losses and conversions with their total.
#pragma once

#include <memory>
#include <string>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TLossConversionDialog;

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
    TEdit* Edit2;      // total of the losses and conversions
    TBitBtn* BitBtn3;  // 丢失处理
    TBitBtn* BitBtn8;  // 折算处理
    TBitBtn* BitBtn1;  // 打印预览
    TBitBtn* BitBtn2;  // 打   印
    TBitBtn* BitBtn10; // 生成Excel
    TBitBtn* BitBtn6;  // 帮   助
    TBitBtn* BitBtn11; // 关   闭
    TPanel* Panel3;    // help
    TMemo* Memo1;
    TButton* Button3;

    std::unique_ptr<TTable> Table3; // bkwt.db: the rows shown
    std::unique_ptr<TDataSource> DataSource3;
    std::unique_ptr<TTable> Table1; // bkw.db: carry-over per item
    std::unique_ptr<TTable> Table2; // loss and conversion lines of the contract
    std::unique_ptr<TDataSource> DataSource2;
    std::unique_ptr<TQuery> Query1;

    // Start date at the contract's earliest rent-out while 最早日期 is ticked (said when there is
    // none), else at the first of this month.
    void MoveStartDate(const std::string& contract);
    // Σ M13 of the listed losses and conversions into Edit2; the list's cursor ends on its last line.
    void ShowLossAndConversionTotal();

    void FormShow(TObject* sender);
    void DBGrid1DrawColumnCell(TObject* sender, const TRect& rect, int dataCol, TColumn* column,
                               TGridDrawState state);
    void DBGrid2DrawColumnCell(TObject* sender, const TRect& rect, int dataCol, TColumn* column,
                               TGridDrawState state);
    void BitBtn7Click(TObject* sender); // the recount over the chosen period
    void CheckBox1Click(TObject* sender);
    void CheckBox2Click(TObject* sender);
    void BitBtn3Click(TObject* sender);
    void BitBtn8Click(TObject* sender);
    void BitBtn5Click(TObject* sender);
    void BitBtn1Click(TObject* sender);
    void BitBtn2Click(TObject* sender);
    void BitBtn10Click(TObject* sender);
    void BitBtn6Click(TObject* sender);
    void Button3Click(TObject* sender);
    void BitBtn11Click(TObject* sender);
    void SpeedButton13Click(TObject* sender); // 选择合同

private:
    // The edit lock refuses every change made from here, without a password.
    bool MayEdit() const;
    // The item row under the cursor, or false (said) on a subtotal row.
    bool ItemRowChosen() const;
    void HandOff(TLossConversionDialog& dialog, int sign);
    // "租赁退还情况表" over the rows as shown, previewed or printed.
    void PrintSheet(bool preview);
};

extern TForm13* Form13;

// Filter of the rows with a balance still open, subtotals left out.
inline constexpr const char* kOpenBalanceFilter = "wtsl<>0  and m2<>'小计'";
