// The contract details window TForm15: enters a new contract or changes one, and holds the contracts data
// set of the whole system, whose cursor is the current contract.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/vcl/dbctrls.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TForm15 : public TForm {
public:
    explicit TForm15(TComponent* owner);

    TGroupBox* GroupBox1; // 客户信息
    TLabel* Label5;
    TEdit* Edit5; // customer name
    TLabel* Label1;
    TEdit* Edit1; // address
    TLabel* Label2;
    TEdit* Edit2; // phone
    TLabel* Label8;
    TEdit* Edit8; // agent's ID-card number

    TGroupBox* GroupBox2; // 合同信息
    TLabel* Label6;
    TEdit* Edit6;               // direction text
    TRadioButton* RadioButton1; // 租出
    TRadioButton* RadioButton2; // 租入
    TLabel* Label7;
    TEdit* Edit7; // contract number
    TLabel* Label4;
    TEdit* Edit4;   // opening date
    TLabel* Label3; // hidden second number label
    TEdit* Edit3;   // hidden second number
    TLabel* Label9;
    TDBLookupComboBox* DBLookupComboBox1; // price list: its pick moves the price-list table
    TSpeedButton* SpeedButton1;           // 添加
    TSpeedButton* SpeedButton2;           // 修改
    TRadioGroup* RadioGroup2;             // date-counting rule
    TCheckBox* CheckBox1;                 // 更新租赁单据日租金
    TDBGrid* DBGrid1;                     // the chosen list's equipment, read only

    TBitBtn* BitBtn1; // 确定
    TBitBtn* BitBtn2; // 取消
    TBitBtn* BitBtn6; // 帮   助
    TPanel* Panel1;   // help
    TMemo* Memo1;
    TButton* Button1;

    // The live contracts; the cursor is the current contract.
    std::unique_ptr<TTable> Table1;
    std::unique_ptr<TQuery> Query2; // scratch query of the price-list copies

    // Tag: 1 = new contract, 0 = change the contract the window was filled from.
    std::string shownContractNumber;

    // The daily-rent update of the current contract's movement lines, run by 确定 when CheckBox1 is ticked.
    static std::function<void()> dailyRentUpdate;

    // Fills the boxes from the current contract for a change and remembers which contract that is.
    void FillForChange();
    // The combo shows the list under the price-list table's cursor.
    void ShowPriceListChoice();

    void FormShow(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void RadioButton1Click(TObject* sender);
    void RadioButton2Click(TObject* sender);
    void DBLookupComboBox1CloseUp(TObject* sender);
    void SpeedButton1Click(TObject* sender);
    void SpeedButton2Click(TObject* sender);
    void BitBtn1Click(TObject* sender);
    void BitBtn2Click(TObject* sender);
    void BitBtn6Click(TObject* sender);
    void Button1Click(TObject* sender);

private:
    void FilterCatalogue(); // the grid shows the chosen list's equipment
    void StoreContract(TDateTime opened);

    std::string changedContract_; // number of the contract a change was filled from
};

extern TForm15* Form15;
