// The sales window TForm5: one sales document at a time, its header in tavo5.DB and its lines in tavo4.DB.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/vcl/dbctrls.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TForm5 : public TForm {
public:
    explicit TForm5(TComponent* owner);

    TLabel* Label1;
    TEdit* Edit1; // document number
    TLabel* Label3;
    TEdit* Edit3; // customer
    TLabel* Label2;
    TEdit* Edit2; // document total
    TLabel* Label4;
    TDBLookupComboBox* DBLookupComboBox1; // customers of every document, picked by number
    TDBGrid* DBGrid1; // the document's lines; column 0 (编号) offers the catalogue codes

    TBitBtn* BitBtn3;           // 增加
    TBitBtn* BitBtn1;           // 打印预览
    TBitBtn* BitBtn2;           // 打印
    TBitBtn* BitBtn5;           // 生成EXCEL
    TBitBtn* BitBtn4;           // save and close
    TSpeedButton* SpeedButton1; // 添加
    TSpeedButton* SpeedButton2; // 删除
    TSpeedButton* SpeedButton3; // 插入
    TSpeedButton* SpeedButton5; // 撤消
    TSpeedButton* SpeedButton4; // 帮助

    TPanel* Panel1; // help, hidden until 帮助
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TButton* Button4;

    std::unique_ptr<TTable> Table3;           // tavo5.DB, headers
    std::unique_ptr<TTable> Table1;           // tavo4.DB, lines, filtered to the shown document
    std::unique_ptr<TDataSource> DataSource1; // lines, for the grid
    std::unique_ptr<TDataSource> DataSource2; // headers, for the customer list

    // The line table shows the lines of that document only.
    void ShowLinesOf(const std::string& number);

    // 打印预览 and 打   印 of the sales note (sales_note_printing.cpp).
    void BitBtn1Click(TObject* sender);
    void BitBtn2Click(TObject* sender);

    void DBLookupComboBox1CloseUp(TObject* sender);
    void DBGrid1ColExit(TObject* sender);
    void Table1BeforePost(TDataSet* sender);
    void DBGrid1KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void BitBtn3Click(TObject* sender);
    void BitBtn4Click(TObject* sender);
    void BitBtn5Click(TObject* sender); // 生成EXCEL
    void FormCloseQuery(TObject* sender, bool& canClose);
    void SpeedButton1Click(TObject* sender);
    void SpeedButton2Click(TObject* sender);
    void SpeedButton3Click(TObject* sender);
    void SpeedButton5Click(TObject* sender);
    void SpeedButton4Click(TObject* sender);
    void Button4Click(TObject* sender);

    // 0 until the window has been opened once: the opener then shows the last document, afterwards the
    // one named in Edit1.
    int salesDocumentShown = 0;
    // The line 删除 marked last, for 撤消; 0 = nothing to undo. Kept while the window is closed.
    TBookmark deletedLine = 0;

private:
    enum class TotalRule { PositiveAmounts, AllAmounts };
    int completingLine_ = 0;
    // The rule of the total's last recomputation, while 撤消 watches for one.
    std::optional<TotalRule> recomputedBy_;
    void CompleteLine(bool leavingLine);
    void FinishTypedLine();
    void LookUpCode(bool toPieces);
    void ConvertLine(bool fromQuantity);
    void PriceLine();
    void RecomputeTotal(TotalRule rule);
    void SaveHeader();
};

extern TForm5* Form5;
