// The settlement bill window TForm11: the result of the last settlement with its view options.
#pragma once

#include <memory>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/vcl/vcl.h"

class TForm11 : public TForm {
public:
    explicit TForm11(TComponent* owner);

    TPanel* Panel1;       // header
    TCheckBox* CheckBox1; // 仅按名称
    TCheckBox* CheckBox2; // 已收含押金
    TCheckBox* CheckBox3; // 显示小计
    TCheckBox* CheckBox4; // 显示在租
    TCheckBox* CheckBox5; // 日期排序
    TCheckBox* CheckBox6; // 打印件数
    TCheckBox* CheckBox7; // 负数清零
    TCheckBox* CheckBox8; // 启用最少天数
    TEdit* Edit1;         // the minimum number of days
    TLabel* Label18;
    TCheckBox* CheckBox9; // 增强色

    // The statement's data sets, shared with the settlement: Query1 holds the bill's rows.
    std::unique_ptr<TQuery> Query1;
    std::unique_ptr<TQuery> Query2; // source rows of a running algorithm
    std::unique_ptr<TQuery> Query3; // the return pool
    std::unique_ptr<TTable> Table1; // tavo2t.DB
    std::unique_ptr<TTable> Table2; // tavo2tr.DB
    std::unique_ptr<TTable> Table3; // tavo21t.DB
    std::unique_ptr<TTable> Table4; // tavo21ro.DB
    std::unique_ptr<TDataSource> DataSource1;
};

extern TForm11* Form11;
