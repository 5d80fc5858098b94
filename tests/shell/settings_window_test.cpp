// The settings file and the system settings window: the start-up load into the windows that own the
// settings, showing, 确定 with and without the edit lock, 取消 and 权限设置.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "billing/bill_window.h"
#include "contracts/change_locks.h"
#include "platform/sys/inifile.h"
#include "settlement/settlement_window.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/password_prompt.h"
#include "shell/settings_window.h"
#include "support/app_fixture.h"
#include "support/edit_password_home.h"

namespace {

// A fixture whose edit password is "Ab1", used by the prompt that the edit lock raises.
class SettingsWindowTest : public AppTest {
protected:
    // The edit-password home is built on the test folder and given "Ab1", which the lock prompt
    // below types.
    void SetUp() override {
        AppTest::SetUp();
        home.emplace(Folder());
        home->Set("Ab1");
    }
    // The home is destroyed before the base fixture's teardown runs.
    void TearDown() override {
        home.reset();
        AppTest::TearDown();
    }
    // The settings file is read afresh on each call, and "<missing>" comes back when the key is
    // absent.
    std::string Key(const char* section, const char* key) {
        return TIniFile(kSettingsFile).ReadString(section, key, "<missing>");
    }
    std::optional<EditPasswordHome> home;
};

TEST_F(SettingsWindowTest, WithoutFileStartsWithDefaultsAndShowingTakesItsOwn) {
    EXPECT_EQ(Form16->RadioGroup2->ItemIndex(), 2);
    EXPECT_EQ(Form16->RadioGroup3->ItemIndex(), 1);
    EXPECT_EQ(Form1->RadioGroup3->ItemIndex(), 1);
    EXPECT_EQ(Form11->Edit1->Text(), "30");
    EXPECT_FALSE(Form11->CheckBox3->Checked());
    EXPECT_EQ(Locks->editLock, 0);

    UserInput::Click(Form2->SpeedButton8); // 系统设置
    ASSERT_TRUE(Form16->Visible());
    // Showing the window sets RadioGroup2 to 1 whatever was loaded; the same holds after defaults
    // and out-of-range values below.
    EXPECT_EQ(Form16->RadioGroup2->ItemIndex(), 1);
    UserInput::Type(Form16->Edit1, "岚石租赁");
    UserInput::Type(Form16->Edit2, "0571-1234");
    UserInput::Pick(Form16->RadioGroup3, 2);
    UserInput::Click(Form16->BitBtn1);

    EXPECT_FALSE(Form16->Visible());
    EXPECT_EQ(Key("sec1", "uint"), "岚石租赁");
    EXPECT_EQ(Key("sec1", "tel"), "0571-1234");
    EXPECT_EQ(Key("sec1", "bool"), "1");
    EXPECT_EQ(Key("sec1", "book"), "0");
    EXPECT_EQ(Key("sec1", "red3"), "2");
    // With no file, the three lock keys are all written as 1 on 确定.
    for (const char* lock : {"boo1", "boo2", "boo3"})
        EXPECT_EQ(Key("sec1", lock), "1");
    std::ifstream file(kSettingsFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("uint=岚石租赁\n"), std::string::npos); // the text as UTF-8, as this source holds it
}

// A settings "file" that cannot be read gives the same defaults as none at all.
class UnreadableSettingsTest : public SettingsWindowTest {
protected:
    // A directory in place of the settings file makes it unreadable.
    void PrepareFolder() override { std::filesystem::create_directory(kSettingsFile); }
};

TEST_F(UnreadableSettingsTest, StartsWithDefaults) {
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Form16->Edit1->Text(), "");
    EXPECT_EQ(Form16->RadioGroup2->ItemIndex(), 2);
    EXPECT_EQ(Form16->RadioGroup3->ItemIndex(), 1);
    EXPECT_EQ(Form1->RadioGroup3->ItemIndex(), 1);
    EXPECT_EQ(Form11->Edit1->Text(), "30");
    EXPECT_EQ(Locks->deleteLock + Locks->editLock + Locks->addLock, 0);
    Form16->Show();
    EXPECT_EQ(Form16->RadioGroup2->ItemIndex(), 1);
}

class SettingsFileTest : public SettingsWindowTest {
protected:
    // Some values lie outside their choices (bool=3 is kept, booly=-1 and boo3=x are not), and
    // bool4=2 tests the checkbox rule.
    void PrepareFolder() override {
        WriteFile(kSettingsFile,
                  "[sec1]\nuint=岚石租赁\ntel=88\nbool=3\nbooly=-1\nred3=0\nbook=1\nboo1=1\nboo2=0\n"
                  "boo3=x\n[sec11]\nbool3=1\nbool4=2\nbool5=1\nbool8=1\ndays=45\nbool9=1\n");
    }
};

TEST_F(SettingsFileTest, StartUpLoadsIntoTheOwners) {
    EXPECT_EQ(Form16->Edit1->Text(), "岚石租赁");
    EXPECT_EQ(Form16->Edit2->Text(), "88");
    EXPECT_EQ(Form16->RadioGroup2->ItemIndex(), 3);
    EXPECT_EQ(Form16->RadioGroup3->ItemIndex(), 0);
    EXPECT_EQ(Form16->RadioGroup1->ItemIndex(), 1);
    // booly=-1 is none of this group's choices, so the group keeps its default.
    EXPECT_EQ(Form1->RadioGroup3->ItemIndex(), 1); // none of the choices: the default
    EXPECT_EQ(Locks->deleteLock, 0);
    EXPECT_EQ(Locks->editLock, 1);
    EXPECT_EQ(Locks->addLock, 0); // not an integer: the default
    EXPECT_TRUE(Form16->CheckBox2->Checked());
    EXPECT_FALSE(Form16->CheckBox1->Checked());

    EXPECT_TRUE(Form11->CheckBox3->Checked());
    EXPECT_FALSE(Form11->CheckBox4->Checked()); // only exactly 1 ticks
    EXPECT_TRUE(Form11->CheckBox5->Checked());
    EXPECT_FALSE(Form11->CheckBox6->Checked());
    EXPECT_TRUE(Form11->CheckBox8->Checked());
    EXPECT_EQ(Form11->Edit1->Text(), "45");
    EXPECT_TRUE(Form11->CheckBox9->Checked());
}

// Hand-edited values that are none of the choices: each group starts with its default, so a new contract
// never gets a date rule outside 0 to 3.
class OutOfRangeSettingsTest : public SettingsWindowTest {
protected:
    void PrepareFolder() override {
        WriteFile(kSettingsFile, "[sec1]\nbool=-5\nbooly=7\nred3=-1\nbook=99\n");
    }
};

TEST_F(OutOfRangeSettingsTest, ReadAsTheDefaults) {
    const struct {
        TRadioGroup* group;
        int expected;
    } cases[] = {{Form16->RadioGroup2, 2},
                 {Form1->RadioGroup3, 1},
                 {Form16->RadioGroup3, 1},
                 {Form16->RadioGroup1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.group->ItemIndex(), c.expected) << c.group->Name;
    Form16->Show();
    EXPECT_EQ(Form16->RadioGroup2->ItemIndex(), 1);
}

TEST_F(SettingsFileTest, EditLockMakesConfirmOnlyPrompt) {
    Form16->Show();
    UserInput::Type(Form16->Edit1, "别的名称");
    // The handler runs when Form24 is shown modally: it types the edit password and confirms.
    OnModal(Form24, [] {
        UserInput::Type(Form24->Edit1, "Ab1");
        UserInput::Click(Form24->Button1);
    });
    UserInput::Click(Form16->BitBtn1);
    // 确定 raised exactly one modal prompt.
    EXPECT_EQ(backend.ModalsShown().size(), 1u);
    EXPECT_FALSE(Form16->Visible());
    // Even with the prompt answered correctly, the name typed before 确定 is not written and the
    // edit lock stays set.
    EXPECT_EQ(Key("sec1", "uint"), "岚石租赁");
    EXPECT_EQ(Locks->editLock, 1);
}

TEST_F(SettingsFileTest, ConfirmSetsAllLocksFromTheEditLockBox) {
    Locks->editLock = 0; // as a login with the administrator's right leaves it
    Form16->Show();
    UserInput::Click(Form16->BitBtn1);
    // Each lock key is written as 0 while every in-memory lock becomes 1.
    for (const char* lock : {"boo1", "boo2", "boo3"})
        EXPECT_EQ(Key("sec1", lock), "0");
    EXPECT_EQ(Locks->deleteLock, 1);
    EXPECT_EQ(Locks->editLock, 1);
    EXPECT_EQ(Locks->addLock, 1);
}

// A settings file that cannot be written (a folder in its place) is named in the message; the window
// stays open and the locks stay as they were.
TEST_F(SettingsFileTest, ASettingsFileThatCannotBeWrittenIsSaid) {
    Locks->editLock = 0;
    std::filesystem::remove(kSettingsFile);
    // A directory with an entry inside now stands where the settings file was, so the write fails.
    std::filesystem::create_directories(std::filesystem::path(kSettingsFile) / "inside");
    Form16->Show();
    UserInput::Click(Form16->BitBtn1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"“vsxut.db”不能写入，修改没有保存，请检查程序文件夹！"});
    EXPECT_TRUE(Form16->Visible());
    EXPECT_EQ(Locks->editLock, 0);
}

TEST_F(SettingsFileTest, CancelKeepsTheTypedNameUntilShownAgain) {
    Form16->Show();
    UserInput::Type(Form16->Edit1, "临时名称");
    UserInput::Pick(Form16->RadioGroup3, 2);
    UserInput::Click(Form16->BitBtn2);
    EXPECT_FALSE(Form16->Visible());
    // 取消 leaves the typed name in its box without writing it to the file.
    EXPECT_EQ(Form16->Edit1->Text(), "临时名称");
    EXPECT_EQ(Key("sec1", "uint"), "岚石租赁");
    UserInput::Pick(Form2->N25); // the menu's 系统设置
    ASSERT_TRUE(Form16->Visible());
    // Showing the window again reloads the name from the file, yet the choice picked before 取消 is
    // kept.
    EXPECT_EQ(Form16->Edit1->Text(), "岚石租赁");
    EXPECT_EQ(Form16->RadioGroup3->ItemIndex(), 2);
}

TEST_F(SettingsWindowTest, PermissionSettingsOnlyForTheAdministrator) {
    // The appended user with the 查看 right becomes the dataset's current row, and the permission
    // check reads that row.
    Form51->Table1->Append();
    Form51->Table1->FieldByName("Name")->SetAsString("小王");
    Form51->Table1->FieldByName("Qx")->SetAsString("查看");
    Form51->Table1->Post();
    Form16->Show();
    UserInput::Click(Form16->BitBtn3);
    EXPECT_EQ(LastBox().text, "只有具有系统管理权限才能进行此项操作,请选择第一个用户名重新登录！");
    EXPECT_EQ(LastBox().kind, BoxKind::ShowMessage);

    // Moving back to the first row, the administrator, lets 权限设置 open with no new box.
    Form51->Table1->First();
    UserInput::Click(Form16->BitBtn3);
    EXPECT_EQ(Boxes().size(), 1u);
}

} // namespace
