// The main window: menu, tool bar and status bar switches, printer set-up, exit and the information list.
#include <gtest/gtest.h>

#include <tuple>

#include "shell/backup_window.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/user_passwords.h"
#include "support/app_fixture.h"

namespace {

// A plain fixture with no login, so the main window stays as created.
class MainWindowTest : public AppTest {};

// Captions of the direct children only, in menu order; separators read as "-".
std::vector<std::string> Captions(const TMenuItem* menu) {
    std::vector<std::string> captions;
    for (int i = 0; i < menu->Count(); ++i)
        captions.push_back(menu->Items(i)->Caption());
    return captions;
}

TEST_F(MainWindowTest, MainMenuHoldsTheCommandTable) {
    TMenuItem* root = Form2->MainMenu1->Items();
    EXPECT_EQ(Captions(root), (std::vector<std::string>{"系统功能[&F]", "视窗[&V]", "帮助[&H]"}));
    EXPECT_EQ(
        Captions(root->Items(0)),
        (std::vector<std::string>{"新建合同", "合同管理", "器材设置", "收款管理", "出租单/借入单",
                                  "退租单/返还单", "假期报停", "退还情况", "结算单", "库存管理", "报表统计",
                                  "销售单", "系统设置", "备份恢复", "打印机设置", "-", "退出[&X]"}));
    EXPECT_EQ(Captions(root->Items(1)), (std::vector<std::string>{"工具条", "状态栏"}));
    EXPECT_EQ(Captions(root->Items(2)), (std::vector<std::string>{"帮助", "-", "关于"}));
    EXPECT_EQ(Form2->Caption(), "岚石建筑租赁核算管理系统");
}

// For each command button the table gives its parent and caption; buttons in the left scroll box
// must also appear top to bottom in table order, while tool bar buttons are checked only for
// parent and caption.
TEST_F(MainWindowTest, CommandButtonsInTheirPlaces) {
    struct Case {
        TSpeedButton* button;
        TWinControl* parent;
        const char* caption;
    };
    TPanel* bar = Form2->Panel3;
    TScrollBox* left = Form2->ScrollBox1;
    const Case cases[] = {
        {Form2->SpeedButton4, bar, "出租单"},     {Form2->SpeedButton16, bar, "借入单"},
        {Form2->SpeedButton3, bar, "退租单"},     {Form2->SpeedButton17, bar, "返还单"},
        {Form2->SpeedButton6, bar, "结算单"},     {Form2->SpeedButton1, bar, "退还情况"},
        {Form2->SpeedButton10, bar, "报表统计"},  {Form2->SpeedButton12, bar, "销售单"},
        {Form2->SpeedButton14, bar, "退出"},      {Form2->SpeedButton5, left, "新建合同"},
        {Form2->SpeedButton9, left, "合同管理"},  {Form2->SpeedButton13, left, "收款管理"},
        {Form2->SpeedButton7, left, "器材设置"},  {Form2->SpeedButton15, left, "库存管理"},
        {Form2->SpeedButton8, left, "系统设置"},  {Form2->SpeedButton2, left, "备份恢复"},
        {Form2->SpeedButton18, left, "数据优化"}, {Form2->SpeedButton11, left, " 帮   助"},
    };
    // Starting at -1 lets the first left-hand button pass with any top of 0 or more.
    int previousTop = -1;
    for (const Case& c : cases) {
        EXPECT_EQ(c.button->Caption(), c.caption) << c.button->Name;
        EXPECT_EQ(c.button->Parent(), c.parent) << c.button->Name;
        if (c.parent == left) { // top to bottom in the order of the table
            EXPECT_GT(c.button->Top(), previousTop) << c.button->Name;
            previousTop = c.button->Top();
        }
    }
    // Separators before 报表统计, 销售单 and 退出.
    const std::tuple<TControl*, TControl*, TControl*> separators[] = {
        {Form2->SpeedButton1, Form2->Bevel1, Form2->SpeedButton10},
        {Form2->SpeedButton10, Form2->Bevel2, Form2->SpeedButton12},
        {Form2->SpeedButton12, Form2->Bevel3, Form2->SpeedButton14}};
    for (const auto& [before, separator, after] : separators) {
        // Each bevel lies wholly between the right edge of the button before it and the left edge
        // of the button after it; touching edges pass.
        EXPECT_GE(separator->Left(), before->Left() + before->Width()) << separator->Name;
        EXPECT_LE(separator->Left() + separator->Width(), after->Left()) << separator->Name;
    }
}

TEST_F(MainWindowTest, ToolBarAndStatusBarSwitches) {
    // N6 switches the tool bar and N7 the status bar; each item's tick follows only its own bar,
    // and two picks in a row return to the state before them.
    Form2->SetWidth(800); // as the login leaves it
    EXPECT_TRUE(Form2->N6->Checked());
    EXPECT_TRUE(Form2->N7->Checked());

    UserInput::Pick(Form2->N6);
    EXPECT_FALSE(Form2->CoolBar1->Visible());
    EXPECT_FALSE(Form2->N6->Checked());

    UserInput::Pick(Form2->N7);
    EXPECT_FALSE(Form2->StatusBar1->Visible());
    EXPECT_FALSE(Form2->N7->Checked());
    EXPECT_FALSE(Form2->N6->Checked()) << "状态栏 leaves the tick of 工具条 alone";

    UserInput::Pick(Form2->N7);
    EXPECT_TRUE(Form2->StatusBar1->Visible());
    EXPECT_TRUE(Form2->N7->Checked());
    UserInput::Pick(Form2->N7);
    UserInput::Pick(Form2->N7);
    EXPECT_TRUE(Form2->StatusBar1->Visible());
    EXPECT_TRUE(Form2->N7->Checked());

    UserInput::Pick(Form2->N6);
    EXPECT_TRUE(Form2->CoolBar1->Visible());
    EXPECT_TRUE(Form2->N6->Checked());
}

TEST_F(MainWindowTest, PrinterSetupRunsTheDialogOnly) {
    // The printer dialog is answered with a cancel: it is counted once and no box follows.
    backend.AnswerPrinterSetup(false);
    UserInput::Pick(Form2->N3);
    EXPECT_EQ(backend.PrinterSetups(), 1);
    EXPECT_TRUE(Boxes().empty());
}

// Both ask for the exit backup; 取消 goes back to work.
TEST_F(MainWindowTest, ExitButtonAndMenuItemAskForTheExitBackup) {
    // Both exit routes must show the same prompt, and 取消 (Button6) each time keeps the program
    // running with the main window visible.
    int prompts = 0;
    for (const std::function<void()>& exit : std::vector<std::function<void()>>{
             [] { UserInput::Click(Form2->SpeedButton14); }, [] { UserInput::Pick(Form2->X1); }}) {
        OnModal(Form20, [&prompts] {
            ++prompts;
            EXPECT_EQ(Form20->Caption(), "数据库备份");
            UserInput::Click(Form20->Button6);
        });
        exit();
    }
    EXPECT_EQ(prompts, 2);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(Form2->Visible());
}

TEST_F(MainWindowTest, InformationListBeforeAnyContract) {
    TListView* list = Form2->ListView2;
    // Before any contract the information list has five labelled rows, each with one empty
    // sub-item, and the second list is empty.
    ASSERT_EQ(list->ColumnCount(), 2);
    EXPECT_EQ(list->Columns(0).Caption, "项目");
    EXPECT_EQ(list->Columns(0).Width, 150);
    EXPECT_EQ(list->Columns(1).Caption, "内容");
    const char* rows[] = {"合同号", "客户名称", "地址", "电话", "建立日期"};
    ASSERT_EQ(list->ItemCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list->Items(i).Caption(), rows[i]);
        ASSERT_EQ(list->Items(i).SubItems().Count(), 1);
        EXPECT_EQ(list->Items(i).SubItems()[0], "");
    }
    EXPECT_EQ(Form2->ListView1->ItemCount(), 0);
}

TEST_F(MainWindowTest, ToolBarShowsTheRentOutPairAndPendingRequestsAreClear) {
    EXPECT_TRUE(Form2->SpeedButton4->Visible());
    EXPECT_FALSE(Form2->SpeedButton16->Visible());
    EXPECT_TRUE(Form2->SpeedButton3->Visible());
    EXPECT_FALSE(Form2->SpeedButton17->Visible());
    // The hidden borrow-in button sits at the same left as the rent-out button, so the pair shares
    // one slot on the tool bar.
    EXPECT_EQ(Form2->SpeedButton4->Left(), Form2->SpeedButton16->Left());
    EXPECT_EQ(Form2->CoolBar1->BandCount(), 2);
    EXPECT_EQ(Form2->CoolBar1->Bands(0).Text, "合 同 号：");
    EXPECT_EQ(Form2->CoolBar1->Bands(0).Control, Form2->Edit1);
    EXPECT_EQ(Form2->CoolBar1->Bands(1).Text, "租赁帐单：");
    EXPECT_FALSE(Form2->Edit1->TabStop);
    // The four pending counters must sum to zero at start.
    EXPECT_EQ(Form2->pendingRentOut + Form2->pendingReturn + Form2->pendingReturnStatus +
                  Form2->pendingSettlement,
              0);
}

class MainWindowAfterLoginTest : public AppTest {
protected:
    // The install settings file supplies the initial password 36 that LogIn types.
    void PrepareFolder() override { WriteFile(kInstallSettingsFile, "[users]\ninitialPassword=36\n"); }
    void LogIn() {
        // Restores the design width first, since the login window starts with zero width until the
        // splash hands over.
        Form51->SetWidth(Form51->designWidth);
        Form51->Show();
        UserInput::Type(Form51->MaskEdit1, "36");
        UserInput::PressKey(Form51->MaskEdit1, VK_RETURN);
    }
};

TEST_F(MainWindowAfterLoginTest, MaximisedWindowIsFilledByItsPanels) {
    LogIn();
    ASSERT_EQ(Form2->WindowState(), wsMaximized);
    ASSERT_EQ(Form2->ClientWidth(), 1024);

    const int right = Form2->ClientWidth(), bottom = Form2->ClientHeight();
    // At a client width of 1024 the panels, the splitter and both bars tile the client area with
    // no gap from edge to edge.
    EXPECT_EQ(Form2->Panel2->Left() + Form2->Panel2->Width(), right);
    EXPECT_EQ(Form2->ListView2->Width(), Form2->Panel2->Width());
    EXPECT_EQ(Form2->StatusBar1->Top() + Form2->StatusBar1->Height(), bottom);
    EXPECT_EQ(Form2->StatusBar1->Width(), right);
    EXPECT_EQ(Form2->CoolBar1->Width(), right);
    EXPECT_EQ(Form2->Panel1->Height(), Form2->StatusBar1->Top() - Form2->CoolBar1->Height());
    EXPECT_EQ(Form2->Splitter1->Left(), Form2->Panel1->Width());
    EXPECT_EQ(Form2->Panel2->Left(), Form2->Splitter1->Left() + Form2->Splitter1->Width());

    // Hiding the tool bar lets the right panel start at the top and reach down to the status bar.
    UserInput::Pick(Form2->N6); // without the tool bar the panels reach the top
    EXPECT_EQ(Form2->Panel2->Top(), 0);
    EXPECT_EQ(Form2->Panel2->Height(), Form2->StatusBar1->Top());
}

TEST_F(MainWindowAfterLoginTest, DraggingTheSplitterWidensTheLeftPanel) {
    LogIn();
    ASSERT_EQ(Form2->Panel1->Width(), 196);
    // A 50 px drag, from x 1 to x 51, widens the left panel from 196 to 246; the splitter moves to
    // 246, the right panel starts 3 px later at 249 and still reaches the client's right edge.
    UserInput::MouseDown(Form2->Splitter1, mbLeft, 1, 100);
    UserInput::MouseMove(Form2->Splitter1, 51, 100, ssLeft);
    UserInput::MouseUp(Form2->Splitter1, mbLeft, 51, 100);
    EXPECT_EQ(Form2->Panel1->Width(), 246);
    EXPECT_EQ(Form2->Splitter1->Left(), 246);
    EXPECT_EQ(Form2->Panel2->Left(), 249);
    EXPECT_EQ(Form2->Panel2->Left() + Form2->Panel2->Width(), Form2->ClientWidth());
}

} // namespace
