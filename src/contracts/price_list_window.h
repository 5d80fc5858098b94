// The price-list window TForm41: the price lists of pric.db; its current row is the chosen list. It adds
// special lists as copies of the general list, renames and deletes lists, and opens the catalogue editor.
#pragma once

#include <memory>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/vcl/dbctrls.h"
#include "platform/vcl/vcl.h"

class TForm41 : public TForm {
public:
    explicit TForm41(TComponent* owner);

    TLabel* Label1;                     // 请选择器材设置格式：
    TDBLookupListBox* DBLookupListBox1; // list names; a pick moves the table
    TLabel* Label2;                     // 名称：
    TEdit* Edit1;                       // the name
    TSpeedButton* SpeedButton6;         // 更改
    TSpeedButton* SpeedButton1;         // 添加: a new special list copied from the general list
    TSpeedButton* SpeedButton2;         // 删除
    TSpeedButton* SpeedButton4;         // 帮助
    TBitBtn* BitBtn4;                   // confirm: open the chosen list in the catalogue editor
    TPanel* Panel1;                     // help
    TMemo* Memo1;
    TButton* Button3; // 关闭

    std::unique_ptr<TTable> Table1; // pric.db, live lists
    std::unique_ptr<TDataSource> DataSource1;
    std::unique_ptr<TQuery> Query1;

    // The id (M2) and name (M1) of the chosen list.
    long long ChosenId() const;
    std::string ChosenName() const;

    void FormShow(TObject* sender);
    void DBLookupListBox1Click(TObject* sender);
    void SpeedButton1Click(TObject* sender);
    void SpeedButton6Click(TObject* sender);
    void SpeedButton2Click(TObject* sender);
    void SpeedButton4Click(TObject* sender);
    void Button3Click(TObject* sender);
    void BitBtn4Click(TObject* sender);

private:
    // Appends the general list's rows (fee rows and their mark included) to the list with this id.
    void CopyGeneralList(long long listId);
};

extern TForm41* Form41;
