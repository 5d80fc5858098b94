// The main window TForm2: the command centre with the contract-number box, the information list of the
// current contract, the tool bar, the left command panel and the main menu.
#pragma once

#include "platform/db/dataset.h"
#include "platform/vcl/vcl.h"

inline constexpr const char* kApplicationTitle = "岚石建筑租赁核算管理系统";

class TForm2 : public TForm {
public:
    explicit TForm2(TComponent* owner);

    TMainMenu* MainMenu1;
    TMenuItem* N1; // 系统功能
    TMenuItem* N2;
    TMenuItem* N20;
    TMenuItem* N11;
    TMenuItem* N23;
    TMenuItem* N15;
    TMenuItem* N14;
    TMenuItem* N22;
    TMenuItem* N17;
    TMenuItem* N16;
    TMenuItem* N21;
    TMenuItem* N18;
    TMenuItem* N19;
    TMenuItem* N25;
    TMenuItem* N26;
    TMenuItem* N3;
    TMenuItem* N4; // separator
    TMenuItem* X1;
    TMenuItem* N5; // 视窗
    TMenuItem* N6;
    TMenuItem* N7;
    TMenuItem* N8; // 帮助
    TMenuItem* N9;
    TMenuItem* N12; // separator
    TMenuItem* N10;

    TCoolBar* CoolBar1;
    TEdit* Edit1;
    TPanel* Panel3;
    TSpeedButton* SpeedButton4;
    TSpeedButton* SpeedButton16;
    TSpeedButton* SpeedButton3;
    TSpeedButton* SpeedButton17;
    TSpeedButton* SpeedButton6;
    TSpeedButton* SpeedButton1;
    TPanel* Bevel1; // thin lowered separators of the tool bar
    TSpeedButton* SpeedButton10;
    TPanel* Bevel2;
    TSpeedButton* SpeedButton12;
    TPanel* Bevel3;
    TSpeedButton* SpeedButton14;

    TPanel* Panel1;
    TListView* ListView1;
    TScrollBox* ScrollBox1;
    TSpeedButton* SpeedButton5;
    TSpeedButton* SpeedButton9;
    TSpeedButton* SpeedButton13;
    TSpeedButton* SpeedButton7;
    TSpeedButton* SpeedButton15;
    TSpeedButton* SpeedButton8;
    TSpeedButton* SpeedButton2;
    TSpeedButton* SpeedButton18;
    TSpeedButton* SpeedButton11;

    TSplitter* Splitter1;
    TPanel* Panel2;
    TListView* ListView2;
    TPanel* Panel4; // blank strip below the information list

    TStatusBar* StatusBar1;
    TPrinterSetupDialog* PrinterSetupDialog1;

    // Document requests waiting for a contract pick in the contract register.
    int pendingRentOut = 0;
    int pendingReturn = 0;
    int pendingReturnStatus = 0;
    int pendingSettlement = 0;
    // 选择合同 of a document window: leaves its request, closes it (its closing steps run) and opens the
    // contract register.
    void RequestContractPick(TForm& window, int& request);

    void FormCreate(TObject* sender);
    // Never lets the window close: closes an open bill or statistics window, or else saves the working
    // options and asks for the exit backup, whose buttons end the program.
    void FormCloseQuery(TObject* sender, bool& canClose);
    void N3Click(TObject* sender);
    void N6Click(TObject* sender);
    void N7Click(TObject* sender);
    void SpeedButton14Click(TObject* sender);
    void SpeedButton5Click(TObject* sender);  // 新建合同
    void SpeedButton8Click(TObject* sender);  // 系统设置
    void SpeedButton18Click(TObject* sender); // 数据优化
    void SpeedButton9Click(TObject* sender);  // 合同管理
    void SpeedButton10Click(TObject* sender); // 报表统计
    void SpeedButton12Click(TObject* sender); // 销售单
    void SpeedButton2Click(TObject* sender);  // 备份恢复
    void SpeedButton7Click(TObject* sender);  // 器材设置: the price lists
    void N11Click(TObject* sender);           // 器材设置 (menu): the catalogue
    void SpeedButton15Click(TObject* sender); // 库存管理
    void SpeedButton11Click(TObject* sender); // 帮助
    void N10Click(TObject* sender);           // 关于
    void SpeedButton4Click(TObject* sender);  // 出租单 / 借入单
    void SpeedButton3Click(TObject* sender);  // 退租单 / 返还单
    void SpeedButton1Click(TObject* sender);  // 退还情况
    void SpeedButton6Click(TObject* sender);  // 结算单
    void SpeedButton13Click(TObject* sender); // 收款管理
    void N22Click(TObject* sender);           // 假期报停
    // Makes the contract named in Edit1 the current contract.
    void PanelC();
    // The information list: number, customer, address, phone and opening date of the contract record.
    void ShowContractInformation(TDataSet& contract);
    void Panel3Click(TObject* sender);
    void Edit1KeyDown(TObject* sender, WORD& key, TShiftState shift);
};

extern TForm2* Form2;

// The catalogue's filter for the current contract's price list; "m2<>'*'" while no contract is current.
std::string CurrentContractCatalogueFilter();

// The settlement window's terminated mark and date rule from the contract under the cursor.
void ShowSettlementMarks(TDataSet& contracts);
