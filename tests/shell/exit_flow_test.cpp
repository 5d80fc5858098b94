// Closing the main window: an open bill, then the statistics window, are closed first; then the working
// options are saved and the exit backup prompt decides.
#include <gtest/gtest.h>

#include "billing/bill_window.h"
#include "contracts/document_window.h"
#include "platform/sys/inifile.h"
#include "settlement/settlement_window.h"
#include "shell/backup_fixture.h"
#include "shell/settings_window.h"
#include "stats/statistics_window.h"
#include "support/read_only_folder.h"

class ExitFlowTest : public BackupTest {
protected:
    void Exit() { UserInput::Click(Form2->SpeedButton14); }
    // The exit prompt, answered with one of its buttons.
    void AnswerPrompt(TButton* TForm20::*button) {
        OnModal(Form20, [button] {
            EXPECT_EQ(Form20->Caption(), "数据库备份");
            EXPECT_TRUE(Form20->Label2->Visible());
            EXPECT_FALSE(Form20->Button1->Visible());
            EXPECT_FALSE(Form20->RadioButton2->Visible());
            UserInput::Click(Form20->*button);
        });
    }
    std::string Option(const char* section, const char* key) const {
        return TIniFile(kSettingsFile).ReadString(section, key, "(none)");
    }
};

TEST_F(ExitFlowTest, BillThenStatisticsThenThePrompt) {
    Form11->Show();
    Form27->Show();
    Exit();
    EXPECT_FALSE(Form11->Visible());
    EXPECT_TRUE(Form27->Visible());
    Exit();
    EXPECT_FALSE(Form27->Visible());
    AnswerPrompt(&TForm20::Button6);
    Exit();
    EXPECT_EQ(backend.ModalsShown().size(), 1u);
    EXPECT_TRUE(Form2->Visible());
    EXPECT_FALSE(Application->Terminated());
}

// Written before the prompt shows, so 取消 keeps them; no algorithm chosen is 1, no end rule -1.
TEST_F(ExitFlowTest, WorkingOptionsAreSavedBeforeThePrompt) {
    for (TRadioButton* algorithm :
         {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton5, Form1->RadioButton6})
        algorithm->SetChecked(false);
    Form1->RadioGroup3->SetItemIndex(-1);
    Form11->CheckBox1->SetChecked(true);
    Form11->CheckBox2->SetChecked(true);
    Form11->CheckBox8->SetChecked(true);
    Form11->Edit1->SetText("15");
    Form18->CheckBox2->SetChecked(true);
    std::map<std::string, std::string> seen;
    OnModal(Form20, [&] {
        for (const char* key : {"mc", "zlsf", "booly"})
            seen[key] = Option("sec1", key);
        UserInput::Click(Form20->Button6);
    });
    Exit();
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"mc", "1"}, {"zlsf", "1"}, {"booly", "-1"}}));
    const char* bill[] = {"1", "0", "0", "0", "0", "0", "1"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Option("sec11", ("bool" + std::to_string(i + 2)).c_str()), bill[i]) << i + 2;
    EXPECT_EQ(Option("sec11", "days"), "15");
    EXPECT_EQ(Option("sec18", "bool1"), "1");
    EXPECT_EQ(Form20->exitMode, 1);
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(ExitFlowTest, NoEndsAtOnce) {
    AnswerPrompt(&TForm20::Button5);
    Exit();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(processes.programs.empty());
}

class ReadOnlyExitTest : public ExitFlowTest, public ::testing::WithParamInterface<bool> {};

// A folder that cannot be written, and a settings file that cannot be written even so (a folder in its
// place): the prompt still shows and 否 still ends the program.
TEST_P(ReadOnlyExitTest, NoEndsEvenWhenTheOptionsCannotBeSaved) {
    ReadOnlyFolders readOnly;
    if (GetParam()) {
        fs::remove(kSettingsFile);
        fs::create_directories(fs::path(kSettingsFile) / "inside");
    }
    bool prompted = false;
    OnModal(Form20, [&] {
        prompted = true;
        UserInput::Click(Form20->Button5);
    });
    Exit();
    EXPECT_TRUE(prompted);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(SettingsWrite, ReadOnlyExitTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fails" : "Succeeds"; });

// 是: a backup, and the program ends once the archive is confirmed; a failed one does not end it.
TEST_F(ExitFlowTest, YesBacksUpThenEnds) {
    Form20->Edit1->SetText(Archive());
    AnswerPrompt(&TForm20::Button4);
    Exit();
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(processes.programs.at(0).args.at(0), "a");
    Advance(2000);
    EXPECT_EQ(Form29->Caption(), "          数据备份成功！");
    EXPECT_EQ(backend.Sleeps().back(), 1000);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(ExitFlowTest, FailedExitBackupKeepsTheProgramRunning) {
    Form20->Edit1->SetText(Archive());
    processes.scriptedExits = {1};
    AnswerPrompt(&TForm20::Button4);
    Exit();
    Advance(2000);
    EXPECT_EQ(LastBox().text, "数据备份失败！");
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(LineTables->Catalogue().Active());
}
