// The permission window, opened by the logged-in administrator: deleting and adding users, the fixed
// administrator row, the password change with its messages, the name "*" refused, closing with what was
// entered, and the grid's keys.
#include <gtest/gtest.h>

#include <functional>

#include "common/password_hash.h"
#include "platform/db/table.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/permission_window.h"
#include "shell/settings_window.h"
#include "shell/user_passwords.h"
#include "support/users_fixture.h"

namespace {

// Display rows of the grid.
enum { kAdmin, kEditor, kLaterAdmin, kSecondEditor };

// A fixture that logs in as the administrator and opens the permission window, with helpers that
// read the grid and the user table.
class PermissionWindowTest : public UsersTest {
protected:
    // Three users follow the administrator: an editor with no address, a second 系统管理 user with an
    // address, and an editor with an address; their grid rows match the enum above.
    PermissionWindowTest() {
        extraUsers = {{"张三", "pw1", "编辑", ""},
                      {"李四", "pw2", "系统管理", "li@ex.cn"},
                      {"王五", "pw3", "编辑", "ww@ex.cn"}};
    }
    // Each test starts logged in as the administrator, with the settings window and then the
    // permission window open; grid is taken only after OpenPermissions has checked the window is
    // visible.
    void SetUp() override {
        UsersTest::SetUp();
        ShowLogin();
        LogIn(kInitialPassword); // as the administrator
        UserInput::Click(Form2->SpeedButton8); // 系统设置
        OpenPermissions();
        grid = Form53->DBGrid2;
    }
    // An ASSERT in a helper returns only from the helper, so a caller goes on even if the window
    // did not open.
    static void OpenPermissions() {
        UserInput::Click(Form16->BitBtn3); // 权限设置
        ASSERT_TRUE(Form53->Visible());
    }
    void Select(int row, int column) { DBGridInput::ClickCell(grid, row, column); }
    // Names are read from the cells the grid paints in column 0, so rows the grid hides, such as
    // deleted users renamed "*", are absent here but present in StoredNames.
    std::vector<std::string> GridNames() {
        std::vector<std::string> names;
        for (const TDrawnCell& cell : grid->PaintCells())
            if (cell.column == 0) names.push_back(cell.text);
        return names;
    }
    // Every name in the table file, deleted users included.
    std::vector<std::string> StoredNames() const {
        // A separate TTable on the file sees only what the window's dataset has posted.
        TTable users;
        users.SetTableName("tqx.db");
        users.Open();
        std::vector<std::string> names;
        for (users.First(); !users.Eof(); users.Next())
            names.push_back(users.FieldByName("Name")->AsString());
        return names;
    }
    // Selecting the row's name first makes the panel act on that user.
    void OpenPasswordPanel(int row) {
        Select(row, 0);
        UserInput::Click(Form53->SpeedButton10);
        ASSERT_TRUE(Form53->Panel1->Visible());
    }
    void FillPanel(const std::string& old, const std::string& password, const std::string& again) {
        // The old-password box is filled only when it is shown; the panel hides it for every row
        // but the first.
        if (Form53->MaskEdit1->Visible()) UserInput::Type(Form53->MaskEdit1, old);
        UserInput::Type(Form53->MaskEdit2, password);
        UserInput::Type(Form53->MaskEdit3, again);
    }

    // Set in SetUp once the permission window is open.
    TDBGrid* grid = nullptr;
};

TEST_F(PermissionWindowTest, LayoutAndHelp) {
    EXPECT_EQ(Form53->Caption(), "权限设置");
    EXPECT_EQ(Form53->ClientWidth(), 651);
    EXPECT_EQ(Form53->ClientHeight(), 449);
    EXPECT_EQ(Form53->BorderStyle(), bsDialog);
    EXPECT_EQ(Form53->FormStyle(), fsStayOnTop);
    EXPECT_EQ(grid->Columns()[0]->Title.Caption(), "用户名");
    EXPECT_EQ(grid->Columns()[1]->Title.Caption(), "权限设置");
    // The right column offers three rights; the cases below use pick index 0 for 系统管理, 1 for 编辑
    // and 2 for 查看.
    EXPECT_EQ(grid->Columns()[1]->PickList.Count(), 3);
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"管理员", "张三", "李四", "王五"}));
    for (TMaskEdit* box : {Form53->MaskEdit1, Form53->MaskEdit2, Form53->MaskEdit3}) {
        EXPECT_EQ(box->MaxLength(), 12);
        EXPECT_EQ(box->PasswordChar(), '*');
    }
    EXPECT_EQ(Form53->MaskEdit4->MaxLength(), 21);

    // Panel2 is moved to left 0 first, so the check after the help button proves the click itself
    // places it at 250.
    Form53->Panel2->SetLeft(0);
    UserInput::Click(Form53->SpeedButton4);
    EXPECT_TRUE(Form53->Panel2->Visible());
    EXPECT_EQ(Form53->Panel2->Top(), 48);
    EXPECT_EQ(Form53->Panel2->Left(), 250);
    UserInput::Click(Form53->Button3);
    EXPECT_FALSE(Form53->Panel2->Visible());
}

TEST_F(PermissionWindowTest, DeleteKeepsTheFirstRowAndMarksLaterOnes) {
    Select(kAdmin, 0);
    UserInput::Click(Form53->SpeedButton2);
    EXPECT_EQ(LastBox().text, "此用户不可删除！");
    EXPECT_EQ(LastBox().kind, BoxKind::ShowMessage);

    Select(kEditor, 0);
    UserInput::Click(Form53->SpeedButton2);
    // Only the earlier refusal is counted: deleting a later row asks nothing.
    EXPECT_EQ(Boxes().size(), 1u);
    // Deletion keeps the row in the file and renames it "*"; the grid and the login window's name
    // list both leave it out.
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"管理员", "*", "李四", "王五"}));
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"管理员", "李四", "王五"}));
    EXPECT_EQ(Form51->DBLookupComboBox1->Items(), (std::vector<std::string>{"管理员", "李四", "王五"}));
}

TEST_F(PermissionWindowTest, AddedUserStartsWithTheInitialPasswordAndAnUntouchedRowLeavesNothing) {
    // Clicking another row after an add with nothing typed drops the empty row, so the file still
    // holds four names.
    UserInput::Click(Form53->SpeedButton1);
    Select(kAdmin, 0);
    EXPECT_EQ(StoredNames().size(), 4u) << "an added row left without a name is dropped";

    UserInput::Click(Form53->SpeedButton1);
    // Index 0 is the name column, where the new user's name is typed.
    grid->SetSelectedIndex(0);
    DBGridInput::TypeText(grid, "赵六");
    DBGridInput::PressKey(grid, VK_TAB);
    DBGridInput::PickListItem(grid, 1);
    Select(kLaterAdmin, 0);
    // The new row's default column, as Stored reads it, holds "*", and its right is the one
    // picked.
    EXPECT_EQ(Stored("赵六"), "*");
    EXPECT_EQ(Stored("赵六", "Qx"), "编辑");
    EXPECT_EQ(GridNames().back(), "赵六");
    // The grid's row is not the logged-in user.
    EXPECT_EQ(Form51->Table1->FieldByName("Name")->AsString(), "李四");
    EXPECT_EQ(Form51->LoggedInUserField("Name"), "管理员");
}

// 添加, then the name and the right in either order, or the name alone, or nothing; then 确定 or the close
// box. A new user starts with the least right.
TEST_F(PermissionWindowTest, ConfirmOrCloseStoresTheUserAsEntered) {
    // One way of filling a newly added row.
    struct Case {
        const char* name;
        std::function<void()> enter;
        const char* stored; // the right stored for 赵六, or nullptr: no new user
    };
    const Case entries[] = {
        {"name then right",
         [this] {
             DBGridInput::TypeText(grid, "赵六");
             DBGridInput::PressKey(grid, VK_TAB);
             DBGridInput::PickListItem(grid, 1);
         },
         "编辑"},
        {"right then name",
         [this] {
             DBGridInput::PressKey(grid, VK_TAB);
             DBGridInput::PickListItem(grid, 0);
             // Shift+Tab returns from the right column to the name column.
             DBGridInput::PressKey(grid, VK_TAB, ssShift);
             DBGridInput::TypeText(grid, "赵六");
         },
         "系统管理"},
        {"name only", [this] { DBGridInput::TypeText(grid, "赵六"); }, "查看"},
        {"untouched", [] {}, nullptr},
    };
    // The list tracks the whole file across cases, because a user deleted at the end of a case
    // stays in the file as "*".
    std::vector<std::string> stored{"管理员", "张三", "李四", "王五"}; // every name in the file
    // Deleted rows are not drawn, so after the administrator and three users the new user is
    // always on grid row 4.
    const int added = 4;                                                   // the new user's grid row
    // Every entry is run twice: first closed with 确定, then with the close box.
    for (const bool closeBox : {false, true}) {
        for (const Case& c : entries) {
            SCOPED_TRACE(std::string(c.name) + (closeBox ? ", close box" : ", 确定"));
            UserInput::Click(Form53->SpeedButton1); // 添加
            EXPECT_EQ(Form53->FocusedControl(), grid) << "the name is typed next";
            EXPECT_EQ(grid->SelectedIndex(), 0);
            c.enter();
            closeBox ? UserInput::CloseBox(Form53) : UserInput::Click(Form53->BitBtn1);
            EXPECT_FALSE(Form53->Visible());
            // The dataset is back in browse state, so the row being entered was either posted or
            // dropped, never left in edit.
            EXPECT_EQ(Form51->Table1->State(), dsBrowse);
            if (c.stored) stored.push_back("赵六");
            EXPECT_EQ(StoredNames(), stored);
            if (c.stored) {
                EXPECT_EQ(Stored("赵六", "Qx"), c.stored);
            }
            EXPECT_EQ(Form51->LoggedInUserField("Qx"), "系统管理");
            OpenPermissions();
            // Reopening raises no box, so the logged-in right is still 系统管理 even though the
            // dataset moved to other rows.
            EXPECT_TRUE(Boxes().empty()) << "the administrator may open it again";
            if (c.stored) { // deleted again for the next case
                Select(added, 0);
                UserInput::Click(Form53->SpeedButton2);
                // Deleting renames the row, so the last tracked name becomes "*" and the next case
                // appends after it.
                stored.back() = "*";
                ASSERT_EQ(GridNames(), (std::vector<std::string>{"管理员", "张三", "李四", "王五"}));
            }
        }
    }
}

TEST_F(PermissionWindowTest, PasswordPanelLinesFollowTheRow) {
    const struct {
        int row;
        bool oldLine, emailLine;
        const char* email;
    } cases[] = {{kAdmin, true, true, ""},
                 {kLaterAdmin, false, true, "li@ex.cn"},
                 {kSecondEditor, false, false, "ww@ex.cn"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        OpenPasswordPanel(c.row);
        // The old-password line shows only for the first row; the address line shows for the two
        // 系统管理 rows only, filled with the stored address.
        EXPECT_EQ(Form53->MaskEdit1->Visible(), c.oldLine);
        EXPECT_EQ(Form53->Label1->Visible(), c.oldLine);
        EXPECT_EQ(Form53->MaskEdit4->Visible(), c.emailLine);
        EXPECT_EQ(Form53->Label6->Visible(), c.emailLine);
        EXPECT_EQ(Form53->MaskEdit4->Text(), c.email);
        for (TMaskEdit* box : {Form53->MaskEdit1, Form53->MaskEdit2, Form53->MaskEdit3})
            EXPECT_EQ(box->Text(), "");
        // Values typed before 取消 must not survive, since the next pass checks that all three boxes
        // start empty.
        FillPanel("x", "y", "z");
        UserInput::Click(Form53->Button2); // 取消
        EXPECT_FALSE(Form53->Panel1->Visible());
    }
}

TEST_F(PermissionWindowTest, PasswordChangeIsRefusedWithAMessage) {
    const struct {
        int row;
        const char *email, *old, *password, *again, *message;
    } cases[] = {
        {kAdmin, "", "36", "a", "a", "为便于找回密码，电子邮箱必须输入！"},
        {kAdmin, "boss@ex.cn", "37", "a", "a", "原密码输入错误！"},
        {kAdmin, "boss@ex.cn", "*", "a", "a", "原密码输入错误！"},
        {kAdmin, "boss@ex.cn", "36", "a", "b", "两次新密码输入不一致！"},
        {kLaterAdmin, "", "", "a", "a", "为便于找回密码，电子邮箱必须输入！"},
        {kSecondEditor, nullptr, "", "a", "b", "两次新密码输入不一致！"},
    };
    const std::vector<std::string> names{"管理员", "张三", "李四", "王五"};
    for (const auto& c : cases) {
        // The trace names both the expected message and the user it applies to.
        SCOPED_TRACE(c.message + std::string(" on ") + names[c.row]);
        const std::string before = Stored(names[c.row]);
        OpenPasswordPanel(c.row);
        // A null address leaves the address box untouched; the editor row has no address line to
        // fill.
        if (c.email) UserInput::Type(Form53->MaskEdit4, c.email);
        FillPanel(c.old, c.password, c.again);
        UserInput::Click(Form53->Button1);
        EXPECT_EQ(LastBox().text, c.message);
        EXPECT_EQ(LastBox().kind, BoxKind::ShowMessage);
        // A refusal keeps the panel open and the stored value unchanged; 取消 then closes it before
        // the next case.
        EXPECT_TRUE(Form53->Panel1->Visible());
        EXPECT_EQ(Stored(names[c.row]), before);
        UserInput::Click(Form53->Button2);
    }
}

TEST_F(PermissionWindowTest, PasswordChangeStoresTheHashAndTheAddress) {
    const struct {
        int row;
        const char *name, *email, *old, *password, *storedEmail;
    } cases[] = {
        {kAdmin, "管理员", "boss@ex.cn", "36", "new1", "boss@ex.cn"},
        {kLaterAdmin, "李四", "li2@ex.cn", "", "", "li2@ex.cn"}, // the empty password is allowed
        {kSecondEditor, "王五", nullptr, "", "w9", "ww@ex.cn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPasswordPanel(c.row);
        if (c.email) UserInput::Type(Form53->MaskEdit4, c.email);
        // The new password is typed twice, identically, so only the address and old-password
        // checks can refuse.
        FillPanel(c.old, c.password, c.password);
        UserInput::Click(Form53->Button1);
        EXPECT_FALSE(Form53->Panel1->Visible());
        const std::string stored = Stored(c.name);
        EXPECT_TRUE(IsPasswordHash(stored));
        EXPECT_TRUE(checkUserPassword(c.password, stored));
        // The editor's address was not typed, so it keeps the value it had in the fixture.
        EXPECT_EQ(Stored(c.name, "email"), c.storedEmail);
    }
    // No message box appeared during any of the successful changes.
    EXPECT_TRUE(Boxes().empty());
    // The first row's old password is now the new one.
    OpenPasswordPanel(kAdmin);
    FillPanel("36", "x", "x");
    UserInput::Click(Form53->Button1);
    EXPECT_EQ(LastBox().text, "原密码输入错误！");
}

TEST_F(PermissionWindowTest, StarIsRefusedAsATypedName) {
    Select(kEditor, 0);
    DBGridInput::TypeText(grid, "*");
    // Enter commits the typed name, which is refused with a message; selecting another row
    // afterwards shows that neither the file nor the grid took "*".
    DBGridInput::PressKey(grid, VK_RETURN);
    EXPECT_EQ(LastBox().text, "用户名不能为“*”！");
    Select(kLaterAdmin, 0);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"管理员", "张三", "李四", "王五"}));
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"管理员", "张三", "李四", "王五"}));
}

TEST_F(PermissionWindowTest, FirstRowsRightIsFixedOthersArePicked) {
    Select(kAdmin, 1);
    // Picking 查看 on the first row changes nothing, while the same pick on the second row is
    // stored.
    DBGridInput::PickListItem(grid, 2);
    Select(kEditor, 1);
    DBGridInput::PickListItem(grid, 2);
    Select(kAdmin, 0);
    EXPECT_EQ(Stored("管理员", "Qx"), "系统管理");
    EXPECT_EQ(Stored("张三", "Qx"), "查看");
}

TEST_F(PermissionWindowTest, ClosingStoresANameBeingTyped) {
    Select(kEditor, 0);
    DBGridInput::TypeText(grid, "张三丰");
    // 确定 while a name is still in the cell editor posts it, and the dataset is left in browse
    // state.
    UserInput::Click(Form53->BitBtn1);
    EXPECT_FALSE(Form53->Visible());
    EXPECT_EQ(Form51->Table1->State(), dsBrowse);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"管理员", "张三丰", "李四", "王五"}));

    OpenPermissions();
    UserInput::Click(Form53->SpeedButton1); // 添加, then closed at once
    grid->SetSelectedIndex(0);
    UserInput::Click(Form53->BitBtn1);
    EXPECT_EQ(Form51->Table1->State(), dsBrowse);
    // The empty row appended just before closing is dropped, so the file still holds four names.
    EXPECT_EQ(StoredNames().size(), 4u);
}

TEST_F(PermissionWindowTest, KeysNeitherDeleteNorInsertAndTheRightColumnTakesNoTyping) {
    Select(kEditor, 1);
    // Typing into the right column and then Backspace start no edit: the dataset stays in browse
    // state.
    DBGridInput::TypeText(grid, "查看x");
    DBGridInput::PressKey(grid, VK_BACK);
    EXPECT_EQ(Form51->Table1->State(), dsBrowse);
    DBGridInput::PressKey(grid, VK_INSERT);
    DBGridInput::PressKey(grid, VK_DELETE, ssCtrl);
    Select(kEditor, 0);
    DBGridInput::PressKey(grid, VK_INSERT);
    DBGridInput::PressKey(grid, VK_DELETE, ssCtrl);
    // Insert and Ctrl+Delete in either column raised no box, added no row and changed no right.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Form51->Table1->State(), dsBrowse);
    EXPECT_EQ(Stored("张三", "Qx"), "编辑");
    EXPECT_EQ(StoredNames().size(), 4u);

    Select(kEditor, 1);
    DBGridInput::PressKey(grid, VK_TAB); // Tab passes: on to the next row's name
    // Tab from the right column lands in the name column (index 0) of the next row, whose name is
    // checked below.
    EXPECT_EQ(grid->SelectedIndex(), 0);
    EXPECT_EQ(Form51->Table1->FieldByName("Name")->AsString(), "李四");
}

} // namespace
