// The data upgrade and optimise window.
#include "shell/optimise_window.h"

#include "billing/return_status_window.h"
#include "contracts/catalogue_window.h"
#include "contracts/contract_details_window.h"
#include "contracts/shared_line_tables.h"
#include "platform/sys/files.h"
#include "platform/sys/process.h"
#include "platform/vcl/layout.h"
#include "stats/statistics_window.h"

// The single optimise window. It is null until it is created.
TForm54* Form54 = nullptr;

TForm54::TForm54(TComponent* owner) : TForm(owner) {
    Name = "Form54";
    SetCaption("数据优化升级");
    SetBorderStyle(bsDialog);
    SetPosition(poDesktopCenter);
    SetClientWidth(470);
    SetClientHeight(190);

    // Fixed layout: each button has its explanation label to its right, and the repair
    // instructions run across the bottom.
    Button1 = NewControl<TButton>(this, this, "Button1", 16, 20, 90, 30, "数据升级");
    Label1 = NewControl<TLabel>(this, this, "Label1", 120, 28, 340, 13,
                                "软件版本升级后对原数据库结构进行升级修复。");
    Button2 = NewControl<TButton>(this, this, "Button2", 16, 70, 90, 30, "数据优化");
    Label2 =
        NewControl<TLabel>(this, this, "Label2", 120, 72, 340, 40,
                           "如突然断电或其它情况造成结算突然变慢或单据异常时使用。，可利用此工具优化修复。");
    Label3 = NewControl<TLabel>(
        this, this, "Label3", 16, 120, 440, 52,
        "在修复工具中点击“打开”，依次打开tavo21.DB、tavo3.DB和tavo.DB文件，分别点击“修复”进行修复。");

    Label2->WordWrap = true;
    Label3->WordWrap = true;

    // Handlers are bound here. The close handler reopens whatever the repair button closed.
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
}

// One upgrade pass covers the catalogue tables, the three line tables and the contract table,
// using the statistics query. Any exception ends with one general error message and no success
// message.
void TForm54::Button1Click(TObject*) {
    try {
        UpgradeAllColumns({*Form3->Table1, LineTables->Catalogue()},
                          {LineTables->RentOutLines(), LineTables->ReturnLines(), *Form13->Table2},
                          *Form15->Table1, *Form27->Query1);
    } catch (...) {
        ShowMessage("未知错误！");
        return;
    }
    ShowMessage("      已成功修复！     ");
}

// Each table is closed through repairing_, which remembers it so that FormCloseQuery can reopen it
// once the tool may be done.
void TForm54::Button2Click(TObject*) {
    // The catalogue is closed as well: tavo.DB is one of the files the tool repairs.
    const std::initializer_list<TDataSet*> repaired = {&LineTables->RentOutLines(),
                                                       &LineTables->ReturnLines(), Form15->Table1.get(),
                                                       &LineTables->Catalogue(), Form3->Table1.get()};
    for (TDataSet* dataSet : repaired)
        repairing_.Close(dataSet);
    StartRepairTool(ProgramFolder());
}

// canClose is left as it was passed, so closing is never held back. The tables come back as the
// window goes.
void TForm54::FormCloseQuery(TObject*, bool&) {
    repairing_.Reopen();
}

// The current directory is set first so the tool starts in the program folder. The folder must end
// in "/" because the program name is joined to it directly.
void StartRepairTool(const std::string& programFolder) {
    SetCurrentDir(programFolder);
    Processes().startProgram(programFolder + "dtutil32", {}, true);
}
