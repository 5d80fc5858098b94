// The catalogue editor TForm3: the catalogue rows of one price list, kept in a grid with codes present and
// unique within the list, soft deletion with one step of undo, and a purge of unfinished rows on close.
#pragma once

#include <memory>
#include <string>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TForm3 : public TForm {
public:
    explicit TForm3(TComponent* owner);

    TPanel* Panel2;             // tool bar
    TSpeedButton* SpeedButton1; // 添加
    TSpeedButton* SpeedButton2; // 删除
    TSpeedButton* SpeedButton3; // 插入
    TSpeedButton* SpeedButton5; // 撤消
    TSpeedButton* SpeedButton4; // 帮助
    TLabel* Label1;             // what is being edited
    TDBGrid* DBGrid1;
    TPanel* Panel3;   // bottom bar
    TBitBtn* BitBtn4; // close
    TPanel* Panel1;   // help
    TMemo* Memo1;
    TButton* Button1; // 关闭

    // tavo.DB; the opener filters it to one price list. DataSource1 feeds this grid and the contract
    // details window's grid.
    std::unique_ptr<TTable> Table1;
    std::unique_ptr<TDataSource> DataSource1;
    std::unique_ptr<TQuery> Query1; // the duplicate test

    int gridEditing = 0;     // 1: grid changes come from the user and pass the edit gate
    int skipScrollCheck = 0; // nonzero: no code check before a move
    TBookmark lastDeletedRow = 0; // the row 删除 marked last (0: nothing to undo)
    std::string lastDeletedCode;  // its code before
    int skipNextEnter = 0;        // the Enter a cell click injects only opens the editor

    void FormShow(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void SpeedButton1Click(TObject* sender);
    void SpeedButton2Click(TObject* sender);
    void SpeedButton3Click(TObject* sender);
    void SpeedButton5Click(TObject* sender);
    void SpeedButton4Click(TObject* sender);
    void Button1Click(TObject* sender);
    void BitBtn4Click(TObject* sender);
    void DBGrid1ColExit(TObject* sender);
    void DBGrid1KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void DBGrid1CellClick(TColumn* column);
    void Table1BeforeScroll(TDataSet* dataSet);
    void Table1AfterScroll(TDataSet* dataSet);
    void Table1BeforeEdit(TDataSet* dataSet);
    void Table1NewRecord(TDataSet* dataSet);
    void Table1BeforePost(TDataSet* dataSet);
    void Table1BeforeDelete(TDataSet* dataSet);
    void DataSource1DataChange(TDataSource* sender, TField* field);

private:
    std::string Code() const;
    bool CodeMissing() const; // a current row whose code is empty
    bool CodeToTakeBack() const;
    // Rows of the list with the current row's code (upper-cased), the row itself included.
    long long RowsWithCode(const std::string& listId);
    void SaveAndPurge(); // the close steps after the code check
    std::string storedCode_; // the code of the row being edited, as stored
};

extern TForm3* Form3;

// The live equipment rows (fee rows left out) of the price list with this id.
std::string PriceListEquipmentFilter(long long priceListId);
