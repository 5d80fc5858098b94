// The line grid of the purchase and stock-take registers: one controller, the registers' differences as
// its layout. Lines are completed as the grid's cursor leaves a column.
#pragma once

#include <memory>

#include "common/pieces_quantity.h"
#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

struct StockRegisterLayout {
    const char* name;
    const char* caption;
    const char* file;
    int width, height;
    TPosition position;
    const char* dateTitle;
    bool priced; // purchases: unit price, amount and total; otherwise the kind of finding
    const ConversionRule* conversion;
};

class StockRegisterForm : public TForm {
public:
    StockRegisterForm(TComponent* owner, const StockRegisterLayout& layout);

    TDBGrid* DBGrid1;
    TSpeedButton* SpeedButton1; // 添加
    TSpeedButton* SpeedButton2; // 删除
    TBitBtn* BitBtn1;           // 关    闭
    TLabel* Label1 = nullptr;   // 合计：, priced only
    TEdit* Edit2 = nullptr;     // total, priced only

    std::unique_ptr<TTable> Table1;
    std::unique_ptr<TDataSource> DataSource1;

    enum class TotalRule { PositiveAmounts, AllAmounts };
    void RecomputeTotal(TotalRule rule);

    void DBGrid1ColExit(TObject* sender);
    void DBGrid1KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void SpeedButton1Click(TObject* sender);
    void SpeedButton2Click(TObject* sender);
    void BitBtn1Click(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);

private:
    const StockRegisterLayout& layout_;
    int completingLine_ = 0;
    void CompleteLine(bool leavingLine);
    void LookUpCode(bool toPieces);
    void ConvertLine(bool fromQuantity);
    void PriceLine();
};
