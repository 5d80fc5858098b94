// What the statistics reports' result windows share: three read-only grids in one place over tavot.db,
// one shown per layout, the layout choice that reruns the report, and a help panel.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

using GridColumns = std::vector<std::pair<const char*, const char*>>; // field, title

class TStatisticsResultWindow : public TForm {
public:
    TLabel* Label2 = nullptr;   // the heading
    TLabel* Label1 = nullptr;   // 单位：元, where there is one
    TRadioButton* RadioButton2; // 纵向排列
    TRadioButton* RadioButton1; // 横向排列
    TRadioButton* RadioButton3; // 汇总统计
    TBitBtn* BitBtn2;           // 帮    助
    TBitBtn* BitBtn1;           // 关    闭
    TDBGrid* DBGrid1;           // 横向排列, over Table1
    TDBGrid* DBGrid3;           // 纵向排列, over Query1
    TDBGrid* DBGrid2;           // 汇总统计, over Table1
    TPanel* Panel1;             // help
    TButton* Button2;           // the help's 关闭

    std::unique_ptr<TTable> Table1; // tavot.db
    std::unique_ptr<TQuery> Query1; // the per-item query; in 纵向排列 the grouped view of tavot.db
    std::unique_ptr<TDataSource> DataSource1; // Table1
    std::unique_ptr<TDataSource> DataSource2; // Query1

    void RadioButton1Click(TObject* sender);
    void RadioButton2Click(TObject* sender);
    void RadioButton3Click(TObject* sender);
    void BitBtn1Click(TObject* sender);
    void BitBtn2Click(TObject* sender);
    void Button2Click(TObject* sender);
    void FormHide(TObject* sender);

protected:
    struct Look {
        const char* name;
        const char* caption;
        const char* heading;
        int clientHeight;
        TFormBorderStyle border;
        bool unitLabel; // its figures are yuan: "单位：元" above the grids, money-wide columns
        GridColumns byClass, byItem, byName;
        std::vector<const char*> help;
    };
    TStatisticsResultWindow(TComponent* owner, const Look& look, std::function<void()> rerun);

private:
    std::function<void()> rerun_;
};
