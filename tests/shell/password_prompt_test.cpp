// The password prompt as the edit password gate's prompt: emptied on each showing, only 确定 answers.
#include <gtest/gtest.h>

#include "common/edit_password_gate.h"
#include "shell/password_prompt.h"
#include "support/app_fixture.h"
#include "support/edit_password_home.h"

namespace {

// The fixture stores the edit password "Ab1" before each test and releases it before the base
// TearDown.
class PasswordPromptTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        home.emplace(Folder());
        home->Set("Ab1");
    }
    void TearDown() override {
        home.reset();
        AppTest::TearDown();
    }
    std::optional<EditPasswordHome> home;
};

TEST_F(PasswordPromptTest, AsksThroughTheModalPrompt) {
    EXPECT_EQ(Form24->Label1->Caption(), "请输入编辑密码：");
    EXPECT_EQ(Form24->Label2->Caption(), "在“系统设置”中可取消此功能");
    EXPECT_EQ(Form24->Button1->Caption(), "确定");
    EXPECT_EQ(Form24->Button2->Caption(), "取消");
    EXPECT_EQ(Form24->Edit1->PasswordChar(), '*');
    // Neither button is Default, which is why pressing Enter below leaves ModalResult at mrNone.
    EXPECT_FALSE(Form24->Button1->Default());
    EXPECT_FALSE(Form24->Button2->Default());

    OnModal(Form24, [] {
        UserInput::Type(Form24->Edit1, "Ab1");
        UserInput::PressKey(Form24->Edit1, VK_RETURN); // Enter does not confirm
        EXPECT_EQ(Form24->ModalResult(), mrNone);
        UserInput::Click(Form24->Button1);
    });
    // The gate shows Form24 modally, so the answer registered above is given there. The result is
    // true only when 确定 is clicked with "Ab1".
    EXPECT_TRUE(editPasswordGate(1, GateKind::FullCheck));
    EXPECT_FALSE(Form24->Visible());
    EXPECT_EQ(Form24->Edit1->Text(), ""); // the answer does not stay behind

    // The box is expected to be emptied and focused on every showing, even after the correct
    // answer.
    OnModal(Form24, [] {
        EXPECT_EQ(Form24->Edit1->Text(), "");
        EXPECT_TRUE(Form24->Edit1->Focused());
        UserInput::Type(Form24->Edit1, "Ab1");
        UserInput::Click(Form24->Button2);
    });
    EXPECT_FALSE(editPasswordGate(1, GateKind::FullCheck));

    OnModal(Form24, [] {
        EXPECT_EQ(Form24->Edit1->Text(), ""); // also after a cancel
        UserInput::Type(Form24->Edit1, "Ab1");
        UserInput::CloseBox(Form24);
    });
    EXPECT_FALSE(editPasswordGate(1, GateKind::FullCheck));

    // The gate's match is case-sensitive, so "ab1" is refused. Across all four showings, only this
    // one puts up a box.
    OnModal(Form24, [] {
        UserInput::Type(Form24->Edit1, "ab1");
        UserInput::Click(Form24->Button1);
    });
    EXPECT_FALSE(editPasswordGate(1, GateKind::FullCheck));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"密码错误!"}));
}

} // namespace
