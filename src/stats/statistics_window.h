// The statistics workbench TForm27: the list of contracts over tavo3.DB and the period inputs. Its list
// query is also the scratch query through which the column upgrades run.
#pragma once

#include <memory>

#include "platform/db/query.h"
#include "platform/vcl/vcl.h"

class TForm27 : public TForm {
public:
    explicit TForm27(TComponent* owner);

    TPanel* Panel1;
    TRadioButton* RadioButton1; // 租出合同
    TRadioButton* RadioButton2; // 租入合同
    TEdit* Edit3;               // opening-date range applied: start, hidden
    TEdit* Edit4;               // opening-date range applied: end, hidden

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
    TLabel* Label5; // 结算截止日期
    TEdit* Edit9;
    TUpDown* UpDown4;
    TComboBox* ComboBox4;
    TEdit* Edit10;

    TBitBtn* BitBtn1; // 关  闭

    std::unique_ptr<TQuery> Query1; // the list of contracts
    std::unique_ptr<TQuery> Query2; // earliest opening date

    void BitBtn1Click(TObject* sender);
};

extern TForm27* Form27;
