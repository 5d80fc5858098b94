// The contract register TForm23: the live contracts of one direction, where contracts are found, changed,
// deleted, sent to termination and picked as the current contract.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/date_entry_triple.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

// Which contracts a register list holds by direction.
enum class ListDirection { RentOut, RentIn, Both };

// An opening-date range, both ends included.
struct OpeningRange {
    TDateTime from, to;
};

// The range of the register's hidden texts: an empty start is 1900-01-01, an empty end today.
OpeningRange RangeOfTexts(const std::string& from, const std::string& to);

// Closes the query and opens it on the live contracts with a number of that direction, within the range
// when there is one, with the columns the register shows.
void OpenContractList(TQuery& query, ListDirection direction, const std::optional<OpeningRange>& range = {});

class TForm23 : public TForm {
public:
    explicit TForm23(TComponent* owner);

    TRadioButton* RadioButton1; // 租出合同
    TRadioButton* RadioButton2; // 租入合同
    TLabel* Label1;
    TEdit* Edit1; // number to search
    TBitBtn* BitBtn1;
    TLabel* Label2;
    TEdit* Edit2; // customer name to search
    TBitBtn* BitBtn2;
    TLabel* Label3; // 建帐起始日期
    TEdit* Edit5;
    TUpDown* UpDown2;
    TComboBox* ComboBox2;
    TEdit* Edit6;
    TLabel* Label4; // 截止日期
    TEdit* Edit7;
    TUpDown* UpDown3;
    TComboBox* ComboBox3;
    TEdit* Edit8;
    TButton* Button2; // 筛选
    TButton* Button3; // 全部
    TEdit* Edit3;     // start of the last 筛选, hidden
    TEdit* Edit4;     // end of the last 筛选, hidden
    TMonthCalendar* MonthCalendar1;
    std::unique_ptr<DateCalendar> rangeCalendar;
    std::unique_ptr<DateEntryTriple> rangeStart; // Edit5, UpDown2, ComboBox2, Edit6
    std::unique_ptr<DateEntryTriple> rangeEnd;   // Edit7, UpDown3, ComboBox3, Edit8

    TDBGrid* DBGrid1;
    TButton* Button1; // 合同修改
    TButton* Button4; // 删除
    TButton* Button5; // 恢复
    TButton* Button6; // 合同终结
    TButton* Button7; // 数据清理
    TBitBtn* BitBtn4; // the pick

    std::unique_ptr<TQuery> Query1; // the list, live over tavo3.DB
    std::unique_ptr<TDataSource> DataSource1;

    // The direction ticked before the last search: 1 租出合同, 2 租入合同.
    int directionBeforeSearch = 1;

    // The direction ticked; Both when a search unticked them.
    ListDirection TickedDirection() const;
    // The list as opened from outside: the ticked direction (rent-in when none is), the range triples set
    // from it and the current contract located.
    void ShowDirectionList();
    // The range of the hidden texts Edit3 and Edit4.
    OpeningRange HiddenRange() const;

    void RadioButton1Click(TObject* sender);
    void RadioButton2Click(TObject* sender);
    void Button3Click(TObject* sender);
    void Button2Click(TObject* sender);
    void BitBtn1Click(TObject* sender);
    void BitBtn2Click(TObject* sender);
    void DBGrid1KeyPress(TObject* sender, char32_t& key);
    void Query1AfterEdit(TDataSet* dataSet);
    void Query1BeforeDelete(TDataSet* dataSet);
    void Query1NewRecord(TDataSet* dataSet);
    void Button4Click(TObject* sender);
    void BitBtn4Click(TObject* sender);
    void Button1Click(TObject* sender);
    void Button5Click(TObject* sender);
    void Button6Click(TObject* sender);
    void Button7Click(TObject* sender);
    void FormShow(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);

private:
    void ListBy(ListDirection direction);
    void SetRangeFromList();
    void Search(const char* condition, const std::string& value);
    // The pick: the chosen contract made current, the window hidden and the pending requests served; false
    // when another program deleted the contract (the user is told, the list read again, the window stays).
    bool Pick();
};

extern TForm23* Form23;

// The current contract's number as the main window's information list shows it; the lists locate it.
std::string CurrentContractShown();
