// The settlement bill window TForm11: the result of the last settlement with its view options.
#pragma once

#include <memory>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"
#include "settlement/statement_engine.h"

class TForm11 : public TForm {
public:
    explicit TForm11(TComponent* owner);

    TPanel* Panel1; // header
    TLabel* Label6;
    TEdit* Edit5; // customer
    TLabel* Label7;
    TEdit* Edit6;     // contract number
    TBitBtn* BitBtn2; // 打印预览
    TBitBtn* BitBtn5; // 打   印
    TBitBtn* BitBtn3; // 生成Excel2
    TBitBtn* BitBtn7; // 生成Excel1
    TBitBtn* BitBtn6; // 汇总统计
    TBitBtn* BitBtn4; // 帮   助
    TBitBtn* BitBtn1; // 关    闭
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

    // Footer: the period's receivable and its formula.
    TPanel* Panel2;
    TLabel* Label3;
    TEdit* Edit4;
    TLabel* Label5;  // other receivables
    TLabel* Label8;  // the receivable's formula
    TLabel* Label10; // the arrears

    TDBGrid* DBGrid1; // deduction
    TDBGrid* DBGrid2; // cumulative
    TDBGrid* DBGrid3; // automatic straight listing

    TPanel* Panel3; // help
    TLabel* Label21; // the straight listing's red line
    TButton* Button3;

    // The statement's data sets, shared with the settlement: Query1 holds the bill's rows.
    std::unique_ptr<TQuery> Query1;
    std::unique_ptr<TQuery> Query2; // source rows of a running algorithm
    std::unique_ptr<TQuery> Query3; // the return pool
    std::unique_ptr<TTable> Table1; // tavo2t.DB
    std::unique_ptr<TTable> Table2; // tavo2tr.DB
    std::unique_ptr<TTable> Table3; // tavo21t.DB
    std::unique_ptr<TTable> Table4; // tavo21ro.DB
    std::unique_ptr<TDataSource> DataSource1;

    int billReady = 0;
    std::string totalInCapitals;
    std::string sheetFileName = "R001"; // SaveDialog1 proposes the last chosen file again
    // The algorithm the rows were computed with: reruns, views and help follow it, not the settlement
    // window's current choice.
    SettlementAlgorithm billAlgorithm = SettlementAlgorithm::Cumulative;
    // tavo2t.DB holds the by-name listing: showing the bill again must not list it by name a second time.
    bool byNameListed = false;

    void FormShow(TObject* sender);
    void BitBtn1Click(TObject* sender);
    void BitBtn4Click(TObject* sender);
    void BitBtn6Click(TObject* sender); // 汇总统计
    void BitBtn2Click(TObject* sender); // 打印预览
    void BitBtn5Click(TObject* sender); // 打   印
    void BitBtn3Click(TObject* sender); // 生成Excel2
    void BitBtn7Click(TObject* sender); // 生成Excel1
    void Button3Click(TObject* sender);
    void CheckBox1Click(TObject* sender);
    void CheckBox2Click(TObject* sender);
    void CheckBox3Click(TObject* sender);
    void CheckBox4Click(TObject* sender);
    void CheckBox5Click(TObject* sender);
    void CheckBox7Click(TObject* sender);
    void CheckBox8Click(TObject* sender);
    void CheckBox9Click(TObject* sender);
    void Edit1Exit(TObject* sender);

    // A settlement by `algorithm` fills the bill: the bill keeps it and shows its options.
    void ShowOptionsFor(SettlementAlgorithm algorithm);
    // The engine shows the grid of its algorithm.
    void ShowGridFor(SettlementAlgorithm algorithm);

private:
    void PrintBill(bool preview);
    void ListByName();
    void RestoreCodeColumns();
    void RestoreColumn(TDBGrid* grid, int index, const char* field);
    void Rerun(bool showAgain);
    void Resettle();
    std::string settledDays_; // the days box as the last settlement read it
};

extern TForm11* Form11;
// 1 while the show handler re-applies the by-name listing: the listing then shows no warning.
extern int byNameReapply;
