// The payments window TForm36: the money received from, or paid back to, the customer of the current
// contract, one row of taget.db per payment.
#pragma once

#include <memory>
#include <string>

#include "common/date_entry_triple.h"
#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TForm36 : public TForm {
public:
    explicit TForm36(TComponent* owner);

    TLabel* Label1;
    TLabel* Label8; // contract number
    TLabel* Label2;
    TLabel* Label9; // 付款方名称
    TLabel* Label12;
    TEdit* Edit6; // payment date: year
    TUpDown* UpDown1;
    TComboBox* ComboBox1;
    TEdit* Edit7;
    TSpeedButton* SpeedButton6; // 更改
    TSpeedButton* SpeedButton1; // 添加
    TSpeedButton* SpeedButton2; // 删除
    TMonthCalendar* MonthCalendar1;
    TDBGrid* DBGrid1;
    TLabel* Label3;
    TEdit* Edit1; // 押金合计
    TLabel* Label4;
    TEdit* Edit2; // 租金合计
    TLabel* Label5;
    TEdit* Edit3; // 赔偿合计
    TLabel* Label6;
    TEdit* Edit4; // 杂费合计
    TLabel* Label7;
    TEdit* Edit5; // 实收总额
    TLabel* Label10;
    TEdit* Edit8;     // 减免合计
    TBitBtn* BitBtn3; // 汇总
    TBitBtn* BitBtn2; // 帮  助
    TBitBtn* BitBtn1; // 关    闭
    TPanel* Panel1;   // help
    TMemo* Memo1;
    TButton* Button1;

    std::unique_ptr<TTable> Table1; // taget.db
    std::unique_ptr<TDataSource> DataSource1;
    std::unique_ptr<DateCalendar> calendar;
    std::unique_ptr<DateEntryTriple> paymentDate;

    int gridEditing = 0; // the grid's edits come from the user
    int skipNextEnter = 0;

    // Lists the payments of a contract and shows the window; it keeps that contract until opened again.
    void OpenFor(const std::string& contract, const std::string& customer);

    void SpeedButton1Click(TObject* sender); // 添加
    void SpeedButton6Click(TObject* sender); // 更改
    void SpeedButton2Click(TObject* sender); // 删除
    void BitBtn3Click(TObject* sender);      // 汇总
    void BitBtn1Click(TObject* sender);      // 关    闭
    void FormCloseQuery(TObject* sender, bool& canClose);
    void BitBtn2Click(TObject* sender);
    void Button1Click(TObject* sender);
    void DBGrid1ColExit(TObject* sender);
    void DBGrid1ColEnter(TObject* sender);
    void DBGrid1KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void DBGrid1KeyPress(TObject* sender, char32_t& key);
    void DBGrid1CellClick(TColumn* column);
    void Table1NewRecord(TDataSet* dataSet);
    void Table1BeforePost(TDataSet* dataSet);
    void Table1AfterEdit(TDataSet* dataSet);
    void Table1BeforeDelete(TDataSet* dataSet);

private:
    void Stamp();
    bool NewRowHoldsNothing() const;
    void SignRule();
    void LeaveColumn();
    void LeaveLineOfColumn();
    TDateTime BoxDate() const;
    std::string contract_; // the contract the list was opened for
};

extern TForm36* Form36;

// The payments of one contract: the rows whose M7 is its number.
std::string PaymentsFilter(const std::string& contract);

// Totals by kind: each payment counts in the first rule its kind matches.
struct PaymentKindTotals {
    double deposits = 0, rent = 0, compensation = 0, fees = 0, waivers = 0;
    double Received() const { return deposits + rent + compensation + fees; }
};
void ClassifyPayment(const std::string& kind, double amount, const std::string& method, PaymentKindTotals& totals);
