// Logging in: the user list, the password check with the upgrade of plain values, the locks by right,
// the main window's placement and the last contract made current.
#include <gtest/gtest.h>

#include <algorithm>

#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "platform/db/table.h"
#include "settlement/settlement_window.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/permission_window.h"
#include "shell/settings_window.h"
#include "shell/splash_window.h"
#include "shell/user_passwords.h"
#include "support/users_fixture.h"

namespace {

// Contracts are written into tavo3.DB before the program starts, so that login can make the last
// one current.
class LoginTest : public UsersTest {
protected:
    void PrepareFolder() override {
        UsersTest::PrepareFolder();
        TTable contracts;
        contracts.SetTableName("tavo3.DB");
        contracts.Open();
        for (const char* number : contractNumbers) {
            contracts.Append();
            contracts.FieldByName("M1")->SetAsString(number);
            // The customer name is built from the number, so a test can read back 客户HT-002 for
            // HT-002.
            contracts.FieldByName("M2")->SetAsString(std::string("客户") + number);
            contracts.FieldByName("M15")->SetAsInteger(0);
            contracts.Post();
        }
    }

    // Each row is name, stored password, right. The row named * is left out of the list; empty and
    // old12 are plain stored values, one row holds a hash, and the last right matches none of the
    // three known ones.
    LoginTest() {
        extraUsers = {{"*", "", "系统管理"}, // a deleted user
                      {"张三", "", "编辑"},
                      {"李四", "old12", "查看"},
                      {"王五", "", ""},
                      {"赵六", storeUserPassword("pw 6"), "编辑"},
                      {"孙七", "", "管理"}}; // a right none of the three
    }
    // Order matters: the last number, HT-002, is the one login makes current.
    std::vector<const char*> contractNumbers{"HT-001", "HT-002"};
};

TEST_F(LoginTest, ListsLiveUsersWithTheAdministratorFirst) {
    // The login window has zero width until the splash hands over.
    EXPECT_EQ(Form51->Width(), 0); // invisible until the splash hands over
    ShowLogin();
    EXPECT_EQ(Form34->loginShown, 1);
    EXPECT_EQ(Form51->DBLookupComboBox1->Items(),
              (std::vector<std::string>{"管理员", "张三", "李四", "王五", "赵六", "孙七"}));
    EXPECT_EQ(Form51->DBLookupComboBox1->Text(), "管理员");
    EXPECT_EQ(Form51->Table1->RecNo(), 1);
    EXPECT_FALSE(Form51->Label15->Visible());
    EXPECT_EQ(Form51->MaskEdit1->MaxLength(), 12);
}

TEST_F(LoginTest, InitialPasswordRefusesOthersThenLogsInAndEndsOnTheLastContract) {
    ShowLogin();
    // The administrator's stored value typed as a password is refused: the retry hint shows and
    // the edit is cleared.
    LogIn("*");
    EXPECT_EQ(LastBox().text, kLoginFailed);
    EXPECT_TRUE(Form51->Label15->Visible());
    EXPECT_EQ(Form51->MaskEdit1->Text(), "");
    EXPECT_TRUE(Form51->Visible());

    const int height = Form2->Height();
    // The initial password 36 logs in without a second box, and the administrator's stored value
    // stays as it was instead of being hashed.
    LogIn("36");
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_FALSE(Form51->Label15->Visible());
    EXPECT_FALSE(Form51->Visible());
    EXPECT_EQ(Stored("管理员"), "*"); // "*" stays
    EXPECT_EQ(Locks->editLock, 0);

    EXPECT_TRUE(Form2->Visible());
    EXPECT_EQ(Form2->WindowState(), wsMaximized);
    EXPECT_EQ(Form2->BorderStyle(), bsSizeable);
    // Leaving the maximised state reveals the placed size: 800 wide on a 1024 by 768 screen gives
    // left (1024 - 800) / 2 = 112 and top (768 - 592) / 2 = 88, with the height unchanged.
    Form2->SetWindowState(wsNormal);
    EXPECT_EQ(Form2->Width(), 800);
    EXPECT_EQ(Form2->Left(), (1024 - 800) / 2);
    EXPECT_EQ(Form2->Top(), (768 - 592) / 2);
    EXPECT_EQ(Form2->Height(), height);

    // The last contract becomes current in the main window, the contract window and the settlement
    // table alike.
    EXPECT_EQ(Form2->Edit1->Text(), "HT-002");
    EXPECT_EQ(Form1->Edit3->Text(), "HT-002");
    EXPECT_EQ(Form1->Edit1->Text(), "客户HT-002");
    EXPECT_EQ(Form15->Table1->FieldByName("M1")->AsString(), "HT-002");
}

TEST_F(LoginTest, PlainPasswordIsHashedAtLogin) {
    ShowLogin();
    PickUser("张三"); // an empty plain password
    LogIn("");
    EXPECT_FALSE(Form51->Visible());
    EXPECT_EQ(Form51->Table1->FieldByName("Name")->AsString(), "张三"); // the logged-in user
    const std::string stored = Stored("张三");
    // A plain stored password is replaced at login by an argon2id string that accepts the same
    // password and refuses another.
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(checkUserPassword("", stored));
    EXPECT_FALSE(checkUserPassword("x", stored));
}

TEST_F(LoginTest, StoredHashIsKeptAtLogin) {
    const std::string hash = Stored("赵六");
    ShowLogin();
    PickUser("赵六");
    LogIn("pw 6");
    EXPECT_FALSE(Form51->Visible());
    EXPECT_EQ(Stored("赵六"), hash);
}

TEST_F(LoginTest, WrongPasswordKeepsThePlainValueAndLaterLoginHidesTheLink) {
    ShowLogin();
    PickUser("李四");
    // A password differing only in case fails, keeps the plain value and shows the hint; the right
    // one later hides the hint and replaces the plain value with a hash.
    LogIn("OLD12");
    EXPECT_TRUE(Form51->Label15->Visible());
    EXPECT_EQ(Stored("李四"), "old12");
    LogIn("old12");
    EXPECT_FALSE(Form51->Label15->Visible());
    EXPECT_TRUE(checkUserPassword("old12", Stored("李四")));
    EXPECT_NE(Stored("李四"), "old12");
}

// Moving the users data set's cursor, as the permission window's grid does, changes nobody's rights.
TEST_F(LoginTest, TheLoggedInUserStaysWhenTheCursorMoves) {
    ShowLogin();
    PickUser("张三");
    LogIn("");
    // The permission check reads the logged-in user, not the row under the users table's cursor,
    // so moving onto the administrator grants nothing.
    Form51->Table1->First(); // onto the administrator
    UserInput::Click(Form2->SpeedButton8); // 系统设置
    UserInput::Click(Form16->BitBtn3);     // 权限设置
    EXPECT_EQ(LastBox().text, "只有具有系统管理权限才能进行此项操作,请选择第一个用户名重新登录！");
    EXPECT_FALSE(Form53->Visible());
    EXPECT_EQ(Form51->LoggedInUserField("Name"), "张三");
}

class LoginRightsTest : public LoginTest, public ::testing::WithParamInterface<TestUser> {};

// An empty or unknown right counts as 查看.
TEST_P(LoginRightsTest, LocksOffOnlyForTheRightsThatChange) {
    // Expected lock: 0 for 系统管理 and 编辑, 1 for every other right, the empty one and 管理 included.
    const int lock = GetParam().right == "系统管理" || GetParam().right == "编辑" ? 0 : 1;
    ShowLogin();
    // Presetting each lock to the opposite value shows that login itself writes all three.
    Locks->deleteLock = Locks->editLock = Locks->addLock = 1 - lock; // as the settings may leave them
    PickUser(GetParam().name);
    LogIn(GetParam().pass);
    ASSERT_FALSE(Form51->Visible());
    EXPECT_EQ(Form51->LoggedInUserField("Name"), GetParam().name);
    EXPECT_EQ(Locks->deleteLock, lock);
    EXPECT_EQ(Locks->editLock, lock);
    EXPECT_EQ(Locks->addLock, lock);
}

INSTANTIATE_TEST_SUITE_P(Rights, LoginRightsTest,
                         ::testing::Values(TestUser{"管理员", "36", "系统管理"}, TestUser{"张三", "", "编辑"},
                                           TestUser{"李四", "old12", "查看"}, TestUser{"王五", "", ""},
                                           TestUser{"孙七", "", "管理"}));

class LoginWithoutContractsTest : public LoginTest {
protected:
    void PrepareFolder() override {
        // Cleared before the base fixture writes the table, so the contracts table starts empty.
        contractNumbers.clear();
        LoginTest::PrepareFolder();
    }
};

TEST_F(LoginWithoutContractsTest, NoContractBecomesCurrent) {
    ShowLogin();
    LogIn("36");
    EXPECT_TRUE(Form2->Visible());
    EXPECT_EQ(Form2->Edit1->Text(), "");
    EXPECT_EQ(Form1->Edit3->Text(), "");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LoginTest, ExitButtonsEndTheProgramAndTheTitleStripDragsTheWindow) {
    ShowLogin();
    const int left = Form51->Left(), top = Form51->Top();
    // A press at (10, 5) then a move to (30, 15) drags the window by (20, 10); after the release,
    // moves no longer drag, and a press at x 0 starts no drag.
    UserInput::MouseDown(Form51->Image1, mbLeft, 10, 5);
    UserInput::MouseMove(Form51->Image1, 30, 15);
    EXPECT_EQ(Form51->Left(), left + 20);
    EXPECT_EQ(Form51->Top(), top + 10);
    UserInput::MouseUp(Form51->Image1, mbLeft, 30, 15);
    UserInput::MouseMove(Form51->Image1, 50, 15);
    EXPECT_EQ(Form51->Left(), left + 20);
    UserInput::MouseDown(Form51->Image1, mbLeft, 0, 5); // the left edge starts no drag
    UserInput::MouseMove(Form51->Image1, 20, 5);
    EXPECT_EQ(Form51->Left(), left + 20);

    EXPECT_FALSE(Application->Terminated());
    // Button2 ends the program from the login window.
    UserInput::Click(Form51->Button2);
    EXPECT_TRUE(Application->Terminated());
}

} // namespace
