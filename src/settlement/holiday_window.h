// The holiday suspension window TForm14: the suspension periods of one contract, their refunds and the
// refund lines of the holiday note.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"
#include "settlement/statement_engine.h"

class TForm14 : public TForm {
public:
    explicit TForm14(TComponent* owner);

    TLabel* Label4;
    TEdit* Edit1; // customer
    TLabel* Label5;
    TEdit* Edit3; // contract number
    TLabel* Label6;
    TDateTimePicker* DateTimePicker1; // start of the period to add
    TLabel* Label7;
    TDateTimePicker* DateTimePicker2; // end of the period to add
    TSpeedButton* SpeedButton1;       // 添加
    TSpeedButton* SpeedButton2;       // 删除
    TSpeedButton* SpeedButton4;       // 帮助
    TDBGrid* DBGrid2;                 // the periods
    TLabel* Label1;
    TEdit* Edit2; // the refund of all periods
    TCheckBox* CheckBox1;
    TBitBtn* BitBtn1; // 打印预览
    TBitBtn* BitBtn2; // 打   印
    TBitBtn* BitBtn3; // 生成EXCEL
    TDBGrid* DBGrid1; // the refund lines
    TBitBtn* BitBtn4; // 确定
    TButton* Button1; // hidden: the refund computation
    TPanel* Panel1;   // help
    TMemo* Memo1;
    TButton* Button2;

    std::unique_ptr<TTable> Table2; // tavojr.DB
    std::unique_ptr<TTable> Table1; // tavojrt.DB
    std::unique_ptr<TDataSource> DataSource2;
    std::unique_ptr<TDataSource> DataSource1;

    int gridEditing = 0; // 1: a key was typed in the period grid since 确定
    int savedRecNo = 0;  // the period a refused delete or edit returns to
    std::string sheetFileName = "R001"; // SaveDialog1 proposes the last chosen file again

    // Shows the window for a contract: its equipment lines copied, its periods and their refunds.
    void OpenFor(const std::string& contractNumber, const std::string& customer);

    void Button1Click(TObject* sender);
    void SpeedButton1Click(TObject* sender);
    void SpeedButton2Click(TObject* sender);
    void CheckBox1Click(TObject* sender);
    void BitBtn1Click(TObject* sender); // the note: preview
    void BitBtn2Click(TObject* sender); // print
    void BitBtn3Click(TObject* sender); // HTML sheet
    void BitBtn4Click(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void SpeedButton4Click(TObject* sender);
    void Button2Click(TObject* sender);
    void DBGrid2KeyPress(TObject* sender, char32_t& key);
    void DBGrid2KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void Table2BeforeDelete(TDataSet* dataSet);
    void Table2NewRecord(TDataSet* dataSet);
    void Table2BeforeEdit(TDataSet* dataSet);

private:
    void FilterPeriods();

    // The contract, its date rule and its equipment lines as they were when the window was opened; every
    // recomputation reads these, whatever other windows have since copied or filtered.
    std::string contractNumber_;
    int dateRule_ = 0;
    std::vector<MovementLine> equipmentLines_;
    bool writingRefunds_ = false; // the computation's own writes of M4 ask for no password
};

extern TForm14* Form14;
