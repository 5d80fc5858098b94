// Texts with full-width punctuation and leading blanks, each read where the user sees it once it is
// brought up, character for character.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "contracts/document_window.h"
#include "shell/backup_fixture.h"

namespace {

class MessageTextsTest : public BackupTest {
protected:
    // The popup's strip while it is up, or its last text once it is gone.
    static std::string PopupText() { return Form29->Label1->Caption(); }
};

TEST_F(MessageTextsTest, EachTextReadsAsTheProgramWritesIt) {
    fs::create_directories(Data("备份"));
    WriteFile("备份/old.de", "archive");
    unpacked = {
        {"wetcn.db", "m"}, {"tavo3.DB", Read(Data("tavo3.DB"))}, {"tavo21.DB", Read(Data("tavo21.DB"))}};
    const struct {
        const char* name;
        std::function<std::string()> bringUp; // acts as the user does, and reads what is shown
        const char* text;
    } cases[] = {
        {"clean data's warning",
         [&] {
             OpenRegister();
             UserInput::Click(Form23->Button7);
             return Form33->Visible() ? Form33->Label1->Caption() : "";
         },
         "除器材设置和系统设置外，此操作将彻底删除其它所有数据！"},
        {"clean data's wrong password",
         [&] {
             Clean("ab1");
             return LastBox().text;
         },
         "密码错误！"},
        {"the rent-out window's help",
         [&] {
             std::string shown;
             OnModal(Form18, [&] {
                 UserInput::Click(Form18->SpeedButton4);
                 if (Form18->Panel1->Visible()) shown = Form18->helpLabels.at(10)->Caption();
                 Form18->Close();
             });
             UserInput::Pick(Form2->N15);
             return shown;
         },
         "       在显示小计的情况下不能编辑，请取消后进行。"},
        {"a restore under way",
         [&] {
             processes.scriptedExits = {std::nullopt}; // the listing runs until the next case ends it
             Run(false, Data("备份/old.de"));
             return Form29->Visible() ? PopupText() : "";
         },
         "  正在恢复数据，请稍等..."},
        {"a restore done",
         [&] {
             processes.watched.at(0) = 0;
             Advance(3000);
             EXPECT_EQ(LastBox().text, "    数据恢复成功！    ");
             return PopupText();
         },
         "          数据恢复成功！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bringUp(), c.text);
    }
}

} // namespace
