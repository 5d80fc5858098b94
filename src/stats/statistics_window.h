// The statistics workbench TForm27: the live contracts of an opening-date range, ticked for the
// statistics operations, and the statistics period. Its list query is also the scratch query through
// which the column upgrades run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/date_entry_triple.h"
#include "contracts/contract_register_window.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TStatisticsResultWindow;
struct StatisticsReportKind;

// The tick of a contract in tavo3.M0.
inline constexpr const char* kContractTick = "√";

class TForm27 : public TForm {
public:
    explicit TForm27(TComponent* owner);

    TPanel* Panel1;
    TLabel* Label3; // 建账起始日期
    TEdit* Edit5;
    TUpDown* UpDown2;
    TComboBox* ComboBox2;
    TEdit* Edit6;
    TLabel* Label4; // 建账截止日期
    TEdit* Edit7;
    TUpDown* UpDown3;
    TComboBox* ComboBox3;
    TEdit* Edit8;
    TButton* Button2; // 筛选
    TButton* Button3; // 全部
    TLabel* Label1;   // 结算起始日期
    TEdit* Edit1;
    TUpDown* UpDown1;
    TComboBox* ComboBox1;
    TEdit* Edit2;
    TLabel* Label5; // 结算截止日期
    TEdit* Edit9;
    TUpDown* UpDown4;
    TComboBox* ComboBox4;
    TEdit* Edit10;
    TCheckBox* CheckBox3; // 最早日期
    TBitBtn* BitBtn2;     // 帮  助
    TBitBtn* BitBtn1;     // 关  闭
    TBitBtn* BitBtn6;     // 选中/取消
    TBitBtn* BitBtn5;     // 开始统计
    TRadioButton* RadioButton1; // 租出合同
    TRadioButton* RadioButton2; // 租入合同
    TCheckBox* CheckBox1;       // 显示已结帐单
    TCheckBox* CheckBox2;       // 显示未结账单
    TCheckBox* CheckBox5;       // 全选/取消
    TCheckBox* CheckBox4;       // 增强色
    TButton* Button4;           // 租赁费明细统计
    TButton* Button5;           // 未退数量统计
    TBitBtn* BitBtn7;           // 生成Excel
    TEdit* Edit3;               // opening-date range applied: start, hidden
    TEdit* Edit4;               // opening-date range applied: end, hidden
    TDateTimePicker* DateTimePicker2; // statistics start, hidden
    TDateTimePicker* DateTimePicker1; // end of the contract computed last, hidden
    TButton* Button1;                 // the closing step, under the panel

    TDBGrid* DBGrid1;
    TMonthCalendar* MonthCalendar1; // the opening-date rows' day pop-up
    TMonthCalendar* MonthCalendar2; // the period rows' day pop-up
    std::unique_ptr<DateCalendar> openingCalendar;
    std::unique_ptr<DateCalendar> periodCalendar;
    std::unique_ptr<DateEntryTriple> openingStart; // Edit5, UpDown2, ComboBox2, Edit6
    std::unique_ptr<DateEntryTriple> openingEnd;   // Edit7, UpDown3, ComboBox3, Edit8
    std::unique_ptr<DateEntryTriple> periodStart;  // Edit1, UpDown1, ComboBox1, Edit2
    std::unique_ptr<DateEntryTriple> periodEnd;    // Edit9, UpDown4, ComboBox4, Edit10

    std::unique_ptr<TQuery> Query1; // the list of contracts, live over tavo3.DB
    std::unique_ptr<TQuery> Query2; // earliest opening date; the payments of the statistics pass
    std::unique_ptr<TQuery> Query3; // the tick of one contract
    std::unique_ptr<TDataSource> DataSource1;

    int savedRecNo = 0;        // the list's row when the edit gate last refused
    int statisticsDone = 0;    // 1 once a statistics pass found a ticked contract since the last showing
    int dateTripleLoading = 0; // 1 while a calendar pick moves a triple's year and month

    // Listing.
    void Button2Click(TObject* sender);
    void Button3Click(TObject* sender);
    void RadioButton1Click(TObject* sender);
    void RadioButton2Click(TObject* sender);
    // Filter.
    void CheckBox1Click(TObject* sender);
    void CheckBox2Click(TObject* sender);
    void FormShow(TObject* sender);
    // Ticking.
    void BitBtn6Click(TObject* sender);
    void DBGrid1CellClick(TColumn* column);
    void CheckBox5Click(TObject* sender);
    // List events.
    void Query1BeforeEdit(TDataSet* dataSet);
    void Query1NewRecord(TDataSet* dataSet);
    void DBGrid1KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void DBGrid1DrawColumnCell(TObject* sender, const TRect& rect, int dataCol, TColumn* column,
                               TGridDrawState state);
    void CheckBox4Click(TObject* sender);
    // Dates.
    void CheckBox3Click(TObject* sender);
    void Edit1Change(TObject* sender);
    void ComboBox1Change(TObject* sender);
    // Window.
    void BitBtn1Click(TObject* sender);
    void Button1Click(TObject* sender);
    void BitBtn2Click(TObject* sender);
    // The start-statistics pass (statistics_pass.cpp).
    void BitBtn5Click(TObject* sender);
    // 租赁费明细统计 and 未退数量统计 (statistics_reports.cpp).
    void Button4Click(TObject* sender);
    void Button5Click(TObject* sender);
    // 生成Excel (statistics_export.cpp).
    void BitBtn7Click(TObject* sender);

    // The common start of the statistics reports: the pass when none has run since the showing, the list's
    // current row posted through its gate, the result windows closed. The period, or none when the report
    // stops.
    std::optional<OpeningRange> StartReport();

    // Closes the list and opens it on sql; with the range's dates bound when it has :date1 and :date2.
    void Relist(const std::string& sql);
    // The terminated-mark filter of CheckBox1 and CheckBox2 on the list.
    void ApplyTerminatedFilter();

private:
    void RunReport(TStatisticsResultWindow& window, const StatisticsReportKind& kind);
    void PeriodStartChange(bool year);
    void SetEveryTick(const std::string& mark);
    void ClearTicks(const std::string& sql);
    void SetOpeningStartFrom(const char* sql);
    // The list reopened with its SQL and parameters, on the row number (or the last row).
    void ReopenOn(int recNo);
    // After a failed or refused write of the list's rows: the list reopened so that it shows what the table
    // holds (a failure of the reopening itself left unsaid).
    void ReadAgainAfterFailure(int recNo);
};

extern TForm27* Form27;
