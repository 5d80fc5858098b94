// The main window: layout, menu, the view commands and the clean-up at its creation.
#include "shell/main_window.h"

#include <exception>

#include "billing/bill_window.h"
#include "data/table_defs.h"
#include "platform/sys/files.h"
#include "platform/vcl/layout.h"
#include "settlement/settlement_window.h"
#include "shell/about_box.h"
#include "shell/backup_window.h"
#include "shell/help_window.h"
#include "shell/optimise_window.h"
#include "shell/program_pictures.h"
#include "shell/settings_window.h"
#include "stats/statistics_window.h"

TForm2* Form2 = nullptr;

namespace {
// The bar colour paints both the tool bar and the bill panel, so the panel blends into its band.
const TColor kBarColour = 15263976;
const TColor kCommandPanelColour = 15776422;

TSpeedButton* FlatButton(TForm* form, TWinControl* parent, const char* name, const char* caption, int left,
                         int top, int width, int height) {
    auto* button = NewControl<TSpeedButton>(form, parent, name, left, top, width, height, caption);
    button->SetFlat(true);
    return button;
}

// Each item is owned by the form, which frees it, and is appended to its parent in call order, so
// the order of the calls below is the order of the menu.
TMenuItem* MakeItem(TForm* form, TMenuItem* parent, const char* name, const char* caption) {
    auto* item = new TMenuItem(form);
    item->Name = name;
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

// A 2-pixel lowered panel used as a vertical divider in the bill panel's gaps: SpeedButton1 ends
// at 203 + 67 = 270, Bevel1 stands at 272, and SpeedButton10 starts at 276.
TPanel* MakeSeparator(TForm* form, TWinControl* parent, const char* name, int left) {
    auto* bevel = NewControl<TPanel>(form, parent, name, left, 4, 2, 57);
    bevel->SetBevelOuter(bvLowered);
    return bevel;
}
} // namespace

TForm2::TForm2(TComponent* owner) : TForm(owner) {
    Name = "Form2";
    SetCaption(kApplicationTitle);
    SetColor(clBtnHighlight);
    SetBounds(0, 0, 800, 592);

    // The menu is filled before SetMenu attaches it to the window.
    MainMenu1 = new TMainMenu(this);
    MainMenu1->Name = "MainMenu1";
    TMenuItem* root = MainMenu1->Items();
    N1 = MakeItem(this, root, "N1", "系统功能[&F]");
    N2 = MakeItem(this, N1, "N2", "新建合同");
    N20 = MakeItem(this, N1, "N20", "合同管理");
    N11 = MakeItem(this, N1, "N11", "器材设置");
    N23 = MakeItem(this, N1, "N23", "收款管理");
    N15 = MakeItem(this, N1, "N15", "出租单/借入单");
    N14 = MakeItem(this, N1, "N14", "退租单/返还单");
    N22 = MakeItem(this, N1, "N22", "假期报停");
    N17 = MakeItem(this, N1, "N17", "退还情况");
    N16 = MakeItem(this, N1, "N16", "结算单");
    N21 = MakeItem(this, N1, "N21", "库存管理");
    N18 = MakeItem(this, N1, "N18", "报表统计");
    N19 = MakeItem(this, N1, "N19", "销售单");
    N25 = MakeItem(this, N1, "N25", "系统设置");
    N26 = MakeItem(this, N1, "N26", "备份恢复");
    N3 = MakeItem(this, N1, "N3", "打印机设置");
    // A caption of a single dash makes the item a separator line, as with N12 under help.
    N4 = MakeItem(this, N1, "N4", "-");
    X1 = MakeItem(this, N1, "X1", "退出[&X]");
    N5 = MakeItem(this, root, "N5", "视窗[&V]");
    N6 = MakeItem(this, N5, "N6", "工具条");
    N7 = MakeItem(this, N5, "N7", "状态栏");
    // Both start checked to match the tool bar and status bar, which start visible; N6Click and
    // N7Click keep each check in step with its bar.
    N6->SetChecked(true);
    N7->SetChecked(true);
    N8 = MakeItem(this, root, "N8", "帮助[&H]");
    N9 = MakeItem(this, N8, "N9", "帮助");
    N12 = MakeItem(this, N8, "N12", "-");
    N10 = MakeItem(this, N8, "N10", "关于");
    SetMenu(MainMenu1);

    // Tool bar: the contract-number box and the bill panel with the document commands.
    CoolBar1 = NewControl<TCoolBar>(this, this, "CoolBar1", 0, 0, 792, 89);
    CoolBar1->SetAlign(alTop);
    CoolBar1->SetColor(kBarColour);
    Edit1 = NewControl<TEdit>(this, CoolBar1, "Edit1", 70, 2, 150, 21);
    Edit1->TabStop = false;
    // The contract-number box takes no more characters than the M1 column of the contract table
    // holds.
    Edit1->SetMaxLength(ColumnSize(ContractTableDef(), "M1"));
    CoolBar1->AddBand("合 同 号：", Edit1).Width = 230;
    Panel3 = NewControl<TPanel>(this, CoolBar1, "Panel3", 70, 24, 500, 63);
    Panel3->SetColor(kBarColour);
    Panel3->SetBevelOuter(bvNone);
    CoolBar1->AddBand("租赁帐单：", Panel3).MinHeight = 63;

    SpeedButton4 = FlatButton(this, Panel3, "SpeedButton4", "出租单", 2, 1, 67, 61);
    // SpeedButton16 lies exactly over SpeedButton4 and starts hidden, as SpeedButton17 does over
    // SpeedButton3; each twin runs the same handler as the button beneath it.
    SpeedButton16 = FlatButton(this, Panel3, "SpeedButton16", "借入单", 2, 1, 67, 61);
    SpeedButton16->SetVisible(false);
    SpeedButton3 = FlatButton(this, Panel3, "SpeedButton3", "退租单", 69, 1, 67, 61);
    SpeedButton17 = FlatButton(this, Panel3, "SpeedButton17", "返还单", 69, 1, 67, 61);
    SpeedButton17->SetVisible(false);
    SpeedButton6 = FlatButton(this, Panel3, "SpeedButton6", "结算单", 136, 1, 67, 61);
    SpeedButton1 = FlatButton(this, Panel3, "SpeedButton1", "退还情况", 203, 1, 67, 61);
    Bevel1 = MakeSeparator(this, Panel3, "Bevel1", 272);
    SpeedButton10 = FlatButton(this, Panel3, "SpeedButton10", "报表统计", 276, 1, 67, 61);
    Bevel2 = MakeSeparator(this, Panel3, "Bevel2", 345);
    SpeedButton12 = FlatButton(this, Panel3, "SpeedButton12", "销售单", 349, 1, 67, 61);
    Bevel3 = MakeSeparator(this, Panel3, "Bevel3", 418);
    SpeedButton14 = FlatButton(this, Panel3, "SpeedButton14", "退出", 422, 1, 67, 61);
    const std::pair<TSpeedButton*, const char*> pictures[] = {
        {SpeedButton4, "tool_rent_out.png"},    {SpeedButton16, "tool_rent_in.png"},
        {SpeedButton3, "tool_return.png"},      {SpeedButton17, "tool_give_back.png"},
        {SpeedButton6, "tool_settle.png"},      {SpeedButton1, "tool_return_status.png"},
        {SpeedButton10, "tool_statistics.png"}, {SpeedButton12, "tool_sales.png"},
        {SpeedButton14, "tool_exit.png"}};
    // Each picture is loaded from the program folder and drawn above the caption.
    for (const auto& [button, file] : pictures) {
        button->SetGlyph(ProgramPicture(file));
        button->SetLayout(blGlyphTop);
    }

    // Left panel: the management commands.
    Panel1 = NewControl<TPanel>(this, this, "Panel1", 0, 89, 196, 438);
    Panel1->SetAlign(alLeft);
    Panel1->SetColor(clWhite);
    ListView1 = NewControl<TListView>(this, Panel1, "ListView1", 0, 0, 196, 24);
    ListView1->SetAlign(alTop);
    ListView1->AddColumn("", 190);
    ScrollBox1 = NewControl<TScrollBox>(this, Panel1, "ScrollBox1", 0, 24, 196, 414);
    ScrollBox1->SetAlign(alClient);
    ScrollBox1->SetColor(kCommandPanelColour);
    ScrollBox1->VertScrollIncrement = 20;

    // The button is a reference to the form's member pointer, so the loop below stores each new
    // button in its field.
    struct Command {
        TSpeedButton*& button;
        const char* name;
        const char* caption;
    };
    const Command commands[] = {
        {SpeedButton5, "SpeedButton5", "新建合同"},   {SpeedButton9, "SpeedButton9", "合同管理"},
        {SpeedButton13, "SpeedButton13", "收款管理"}, {SpeedButton7, "SpeedButton7", "器材设置"},
        {SpeedButton15, "SpeedButton15", "库存管理"}, {SpeedButton8, "SpeedButton8", "系统设置"},
        {SpeedButton2, "SpeedButton2", "备份恢复"},   {SpeedButton18, "SpeedButton18", "数据优化"},
        {SpeedButton11, "SpeedButton11", " 帮   助"},
    };
    // Buttons are 38 high, 8 apart: tops 10, 56, 102, and so on to 378 for the ninth, whose bottom
    // at 416 is two pixels past the scroll box's starting height of 414.
    int top = 10;
    for (const Command& c : commands) {
        c.button = FlatButton(this, ScrollBox1, c.name, c.caption, 36, top, 119, 38);
        top += 46;
    }

    // The splitter sits at 196, where the left panel ends, so dragging it resizes the command
    // panel against the information list.
    Splitter1 = NewControl<TSplitter>(this, this, "Splitter1", 196, 89, 3, 438);

    // Right part: the information list of the current contract.
    Panel2 = NewControl<TPanel>(this, this, "Panel2", 199, 89, 593, 438);
    Panel2->SetAlign(alClient);
    Panel2->SetBevelOuter(bvNone);
    Panel4 = NewControl<TPanel>(this, Panel2, "Panel4", 0, 405, 593, 33);
    Panel4->SetAlign(alBottom);
    Panel4->SetBevelOuter(bvNone);
    ListView2 = NewControl<TListView>(this, Panel2, "ListView2", 0, 0, 593, 405);
    ListView2->SetAlign(alClient);
    ListView2->ViewStyle = vsReport;
    ListView2->ReadOnly = true;
    ListView2->AddColumn("项目", 150);
    ListView2->AddColumn("内容", 0).AutoSize = true;
    // Captions and pictures are matched by index, item i getting image i; each item gets one empty
    // sub-item, its cell in the content column.
    const char* rows[] = {"合同号", "客户名称", "地址", "电话", "建立日期"};
    for (const char* file :
         {"row_number.png", "row_customer.png", "row_address.png", "row_phone.png", "row_date.png"})
        ListView2->SmallImages.push_back(ProgramPicture(file));
    for (int i = 0; i < 5; ++i) {
        TListItem& item = ListView2->AddItem(rows[i]);
        item.SetImageIndex(i);
        item.SubItems().Add("");
    }

    StatusBar1 = NewControl<TStatusBar>(this, this, "StatusBar1", 0, 527, 792, 19);
    StatusBar1->AddPanel(50);

    PrinterSetupDialog1 = new TPrinterSetupDialog(this);
    PrinterSetupDialog1->Name = "PrinterSetupDialog1";

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    N3->OnClick = [this](TObject* s) { N3Click(s); };
    Panel3->OnClick = [this](TObject* s) { Panel3Click(s); };
    Edit1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { Edit1KeyDown(s, k, sh); };
    N6->OnClick = [this](TObject* s) { N6Click(s); };
    N7->OnClick = [this](TObject* s) { N7Click(s); };
    SpeedButton14->OnClick = [this](TObject* s) { SpeedButton14Click(s); };
    // The menu item gets a copy of the same handler, so the menu and the button behave alike; the
    // pairs below follow the same rule.
    X1->OnClick = SpeedButton14->OnClick;
    SpeedButton5->OnClick = [this](TObject* s) { SpeedButton5Click(s); };
    N2->OnClick = SpeedButton5->OnClick;
    SpeedButton8->OnClick = [this](TObject* s) { SpeedButton8Click(s); };
    N25->OnClick = SpeedButton8->OnClick;
    SpeedButton18->OnClick = [this](TObject* s) { SpeedButton18Click(s); };
    SpeedButton11->OnClick = [this](TObject* s) { SpeedButton11Click(s); };
    N9->OnClick = SpeedButton11->OnClick;
    N10->OnClick = [this](TObject* s) { N10Click(s); };
    // A document command runs the same from its button, its rent-in twin and its menu item.
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
    SpeedButton16->OnClick = SpeedButton4->OnClick;
    N15->OnClick = SpeedButton4->OnClick;
    SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
    SpeedButton17->OnClick = SpeedButton3->OnClick;
    N14->OnClick = SpeedButton3->OnClick;
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    N17->OnClick = SpeedButton1->OnClick;
    SpeedButton6->OnClick = [this](TObject* s) { SpeedButton6Click(s); };
    N16->OnClick = SpeedButton6->OnClick;
    SpeedButton13->OnClick = [this](TObject* s) { SpeedButton13Click(s); };
    N23->OnClick = SpeedButton13->OnClick;
    SpeedButton9->OnClick = [this](TObject* s) { SpeedButton9Click(s); };
    N20->OnClick = SpeedButton9->OnClick;
    SpeedButton10->OnClick = [this](TObject* s) { SpeedButton10Click(s); };
    N18->OnClick = SpeedButton10->OnClick;
    SpeedButton12->OnClick = [this](TObject* s) { SpeedButton12Click(s); };
    N19->OnClick = SpeedButton12->OnClick;
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    N26->OnClick = SpeedButton2->OnClick;
    SpeedButton7->OnClick = [this](TObject* s) { SpeedButton7Click(s); };
    // Unlike the other management menu items, 器材设置 has its own N11Click instead of a copy of
    // SpeedButton7's handler.
    N11->OnClick = [this](TObject* s) { N11Click(s); };
    SpeedButton15->OnClick = [this](TObject* s) { SpeedButton15Click(s); };
    N21->OnClick = SpeedButton15->OnClick;
    // The holiday-stop command exists only in the menu, with no button.
    N22->OnClick = [this](TObject* s) { N22Click(s); };

    // The main window is shown from its creation on; its width 0 keeps it unseen until the login.
    DesignVisible = true;
}

void TForm2::FormCreate(TObject*) {
    SetWidth(0);
    // Answer tables that an earlier run's local SQL may have left in the data directory.
    DeleteFile("_QSQ2.DB");
    DeleteFile("_QSQ4.DB");
}

void TForm2::N3Click(TObject*) {
    // Only shows the printer setup dialog; its result is not used.
    PrinterSetupDialog1->Execute();
}

void TForm2::N6Click(TObject*) {
    // The check mark follows the bar's visibility after the toggle, so the two cannot drift apart.
    CoolBar1->SetVisible(!CoolBar1->Visible());
    N6->SetChecked(CoolBar1->Visible());
}

void TForm2::N7Click(TObject*) {
    StatusBar1->SetVisible(!StatusBar1->Visible());
    N7->SetChecked(StatusBar1->Visible());
}

// Close goes through FormCloseQuery, which always refuses it.
void TForm2::SpeedButton14Click(TObject*) {
    Close();
}

void TForm2::FormCloseQuery(TObject*, bool& canClose) {
    // Every path leaves canClose false: a visible Form11 or Form27 takes the first close request,
    // and the user must ask again to reach the backup prompt.
    canClose = false;
    if (Form11->Visible()) {
        Form11->Close();
        return;
    }
    if (Form27->Visible()) {
        Form27->BitBtn1Click(Form27);
        return;
    }
    TForm20& backup = *Form20;
    // Exit mode and the first radio button are set before ShowExitMode runs, and the window stays
    // on top of the main window.
    backup.exitMode = 1;
    backup.RadioButton1->SetChecked(true);
    backup.SetFormStyle(fsStayOnTop);
    try {
        // Options are saved before the prompt appears, so they are kept however the backup window
        // ends.
        SaveWorkingOptions();
    } catch (const std::exception&) {
        // Options that cannot be saved (a read-only folder, a full disk) never keep the user from leaving.
    }
    backup.ShowExitMode();
    if (backup.Visible()) backup.Hide(); // left open in menu mode: the prompt takes its place
    // VCL refuses ShowModal on a window already visible, which is why the window is hidden just
    // before.
    backup.ShowModal();
}

void TForm2::SpeedButton8Click(TObject*) {
    // Settings open without blocking the main window; data optimising, below, opens modally.
    Form16->Show();
}

void TForm2::SpeedButton18Click(TObject*) {
    Form54->ShowModal();
}

void TForm2::SpeedButton11Click(TObject*) {
    ShowHelp();
}

// The flag is set to 1 before the calling window closes and SpeedButton9 is clicked, so it already
// holds 1 when the contract-management handler runs.
void TForm2::RequestContractPick(TForm& window, int& request) {
    request = 1;
    window.Close();
    SpeedButton9->Click();
}

void TForm2::N10Click(TObject*) {
    // The About box, the same Form8 the help window's 关于 button shows.
    Form8->Show();
}

// The holiday-stop command runs the settlement window's BitBtn3 handler, so both act the same way.
void TForm2::N22Click(TObject*) {
    // Pressed whether or not the settlement window is shown.
    Form1->BitBtn3->Click();
}
