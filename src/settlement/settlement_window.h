// The settlement window TForm1: the settlement of the current contract with its manual sheet, its period
// and options; its contract boxes show the current contract.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/date_entry_triple.h"
#include "contracts/shared_line_tables.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"
#include "settlement/settlement_formula.h"
#include "settlement/statement_engine.h"

class TForm1 : public TForm, public LineTableHolder {
public:
    explicit TForm1(TComponent* owner);
    ~TForm1() override;

    TLabel* Label4;
    TEdit* Edit1; // customer of the current contract, shown
    TLabel* Label5;
    TEdit* Edit3; // number of the current contract, shown
    TSpeedButton* SpeedButton13;
    TRadioButton* RadioButton5; // 累计算法
    TRadioButton* RadioButton2; // 倒扣算法
    TRadioButton* RadioButton6; // 自动直列算法
    TRadioButton* RadioButton1; // 手动直列

    // Settlement parameters.
    TPanel* Panel2;
    TLabel* Label6;
    TEdit* Edit5; // start year
    TUpDown* UpDown1;
    TComboBox* ComboBox1; // start month
    TEdit* Edit6;         // start day
    TLabel* Label7;
    TEdit* Edit7; // end year
    TUpDown* UpDown2;
    TComboBox* ComboBox2; // end month
    TEdit* Edit8;         // end day
    TMonthCalendar* MonthCalendar1;
    std::unique_ptr<DateCalendar> periodCalendar;
    std::unique_ptr<DateEntryTriple> periodStart; // Edit5, UpDown1, ComboBox1, Edit6
    std::unique_ptr<DateEntryTriple> periodEnd;   // Edit7, UpDown2, ComboBox2, Edit8
    TRadioGroup* RadioGroup1;                     // start rule
    TRadioGroup* RadioGroup3;                     // end rule
    TBitBtn* BitBtn3;                             // 假期报停
    TBitBtn* BitBtn4;                             // 结   算
    TDateTimePicker* DateTimePicker2;             // period start
    TDateTimePicker* DateTimePicker1;             // period end
    TDateTimePicker* DateTimePicker3;             // earliest rent-out date
    TEdit* Edit4;                                 // end date of the last settle run
    TRadioGroup* RadioGroup2;                     // the contract's date rule
    TLabel* Label2;
    TRadioButton* RadioButton3; // terminated: 是
    TRadioButton* RadioButton4; // terminated: 否

    // Manual settlement sheet.
    TPanel* Panel1;
    TLabel* Label3;
    TLabel* Label1;
    TEdit* Edit2; // sheet total
    TDBGrid* DBGrid3;
    TButton* Button1;
    TButton* Button4;
    TButton* Button3;
    TButton* Button5;
    TButton* Button7;
    TPanel* Panel3; // help panel over the sheet
    TMemo* Memo1;
    TButton* Button8;

    TBitBtn* BitBtn1; // the bottom button

    std::unique_ptr<TQuery> Query1;           // the earliest rent-out date of the period rule
    std::unique_ptr<TDataSource> DataSource3; // the sheet lines, borrowed

    std::string suspensionRefundText;
    int startMode = -2;
    int savedRecNo = 0;
    double otherReceivables = 0;
    FooterFigures footerFigures; // the arrears figures of the last settle command

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    // The start rule (最早, 接上次结算日期) and the end rule (截止到上月, 截止到本月).
    void RadioGroup1Click(TObject* sender);
    void RadioGroup3Click(TObject* sender);
    // The settle command with the chosen algorithm.
    void BitBtn4Click(TObject* sender);
    // The settle command with a given algorithm: the bill's reruns pass the one the bill was computed with.
    void Settle(SettlementAlgorithm algorithm);
    // The bottom button: settles, or with 手动直列 closes the sheet.
    void BitBtn1Click(TObject* sender);
    // The statement engine: one pass of the current contract into the work tables and the pass totals.
    void jsum();
    // Straight listing, cumulative and deduction are tested in that order; none of them is the manual sheet.
    SettlementAlgorithm ChosenAlgorithm() const;
    // The algorithm as the settings file keeps it: 1 手动直列, 2 倒扣算法, 5 累计算法, 6 自动直列算法.
    int AlgorithmCode() const;
    // Checks the matching button as a click would; any other code leaves the choice as it is.
    void ChooseAlgorithm(int code);
    // 假期报停: the holiday window for the current contract.
    void BitBtn3Click(TObject* sender);
    void RadioButton2Click(TObject* sender);
    void RadioButton5Click(TObject* sender);
    void RadioButton6Click(TObject* sender);
    void SpeedButton13Click(TObject* sender); // 选择合同

    // The manual sheet (manual_sheet.cpp): completion on leaving a column and before leaving a line, the
    // Enter key and the contract stamp, 计算, 汇总统计, help, and the sheet shown and saved.
    void DBGrid3ColExit(TObject* sender);
    void DBGrid3KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void DBGrid3KeyPress(TObject* sender, char32_t& key);
    void DBGrid3CellClick(TColumn* column);
    void Table3BeforePost(TDataSet* dataSet);
    void Button1Click(TObject* sender); // 计算
    void Button4Click(TObject* sender); // 汇总统计
    void Button7Click(TObject* sender); // 帮助
    void Button8Click(TObject* sender); // 关闭 of the help
    void RadioButton1Click(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    // The current contract's sheet lines and stored total, in place of the parameters.
    void ShowSheet();
    // 打印预览 and 打印 (sheet_printing.cpp).
    void Button3Click(TObject* sender);
    void Button5Click(TObject* sender);

    // The sheet lines' events as their holder (sheet_line_events.cpp): the completion before the cursor
    // leaves a line and before a post, and the gates of the edit password.
    TDBGrid& HeldGrid() override { return *DBGrid3; }
    void HeldBeforePost(TDataSet& dataSet) override { Table3BeforePost(&dataSet); }
    void HeldNewRecord(TDataSet& dataSet) override;
    void HeldBeforeEdit(TDataSet& dataSet) override;
    void HeldBeforeDelete(TDataSet& dataSet) override;

private:
    void ShowParameters();
    void ConnectSheetEvents();
    // The bottom button and closing in manual mode: the current line completed and stored, then hidden.
    void SaveSheetAndHide();
    // The sheet total into Edit2 and into the contract; the pending line is stored first.
    void TotalSheet();
    void PrintSheet(bool preview);
    void WirePeriodHandlers();
    void BoxIntoPicker(const DateEntryTriple& box, TDateTimePicker* picker);
    void StartBoxChanged();
    void EndBoxChanged();
    void StartDayClick();
    // Both boxes to the month of `last`, from its first day to `last`, and both pickers from the boxes.
    void SetPeriodToMonthOf(TDateTime last);
    void ClearRules();
};

extern TForm1* Form1;
// 1 while a rule or a calendar pick fills the date boxes: the boxes' change rules then do nothing.
extern int dateLoadingFlag;

// The last settlement date of a terminated contract whose `end` lies after it; nothing otherwise (also
// when the date is missing).
std::optional<TDateTime> TerminatedClamp(TDataSet& contract, TDateTime end);
