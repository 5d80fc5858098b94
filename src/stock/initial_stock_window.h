// The initial-stock window TForm46 (初始库存): the opening pieces and quantity of the general list's
// equipment items, typed straight into the shared catalogue data set.
#pragma once

#include <memory>

#include "contracts/shared_line_tables.h"
#include "platform/db/data_source.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TForm46 : public TForm, public LineTableHolder {
public:
    explicit TForm46(TComponent* owner);

    TSpeedButton* SpeedButton1; // 添加
    TSpeedButton* SpeedButton4; // 帮助
    TDBGrid* DBGrid1;
    TBitBtn* BitBtn4; // close
    TPanel* Panel1;   // help
    TMemo* Memo1;
    TButton* Button1; // 关闭

    std::unique_ptr<TDataSource> DataSource1; // the shared catalogue, borrowed

    // Completes the catalogue row being left: its column left, or the row left any storing way.
    void DBGrid1ColExit(TObject* sender);
    void DBGrid1KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void SpeedButton1Click(TObject* sender);
    void SpeedButton4Click(TObject* sender);
    void Button1Click(TObject* sender);
    void BitBtn4Click(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);

    TDBGrid& HeldGrid() override { return *DBGrid1; }
    void HeldNewRecord(TDataSet& catalogue) override;
};

extern TForm46* Form46;
