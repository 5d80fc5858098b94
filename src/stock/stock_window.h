// The stock window TForm44 (库存管理): the stock of every equipment item of the general price list, a list
// of names that narrows it, and the doors to the initial-stock, purchases and stock-take windows.
#pragma once

#include <memory>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/vcl/dbctrls.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TForm44 : public TForm {
public:
    explicit TForm44(TComponent* owner);

    TPanel* Panel1;
    TBitBtn* BitBtn2;                   // 初始库存
    TBitBtn* BitBtn4;                   // 器材购进
    TBitBtn* BitBtn5;                   // 盘亏盘盈
    TBitBtn* BitBtn1;                   // 汇总统计
    TBitBtn* BitBtn6;                   // 生成Excel
    TBitBtn* BitBtn3;                   // 关    闭
    TDBLookupListBox* DBLookupListBox1; // the names of kc.DB
    TDBGrid* DBGrid1;

    std::unique_ptr<TTable> Table1; // kc.DB; closed until the first summary since the start
    std::unique_ptr<TQuery> Query1; // the totals of a summary
    std::unique_ptr<TQuery> Query2; // the names
    std::unique_ptr<TDataSource> DataSource1, DataSource2;

    void FormShow(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void BitBtn1Click(TObject* sender); // the summary
    void BitBtn2Click(TObject* sender);
    void BitBtn4Click(TObject* sender);
    void BitBtn5Click(TObject* sender);
    void BitBtn6Click(TObject* sender); // the sheet
    void BitBtn3Click(TObject* sender);
    void DBLookupListBox1Click(TObject* sender);
};

extern TForm44* Form44;

// The general list's equipment rows (no fee rows, no deleted rows): where the stock windows find items.
inline constexpr const char* kStockCatalogueFilter = "m2<>'*' and m13='0' and (mz is null or mz=0)";
