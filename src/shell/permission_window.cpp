// The permission window: layout, the user grid with its fixed administrator row, deleting, adding and the
// password change.
#include "shell/permission_window.h"

#include "platform/sys/text.h"
#include "platform/vcl/layout.h"
#include "shell/login_window.h"
#include "shell/program_pictures.h"
#include "shell/user_passwords.h"
#include "shell/user_rights.h"

// The single permission window. It is null until it is created.
TForm53* Form53 = nullptr;

namespace {

const char* const kHelpText =
    "1. 具有系统管理权限的用户可以在此修改用户名和权限，权限在第二列的列表中选择。\n"
    "2. 权限分为三种：系统管理、编辑、查看。\n"
    "3. 只有系统管理用户可以在此添加、删除和修改；编辑用户可以在其他窗口中添加、删除和修改；"
    "查看用户只能查看。\n"
    "4. 第一行只能修改用户名，其权限不能修改，也不能删除；从第二行起，用户名和权限都可以修改和删除。\n"
    "5. 修改系统管理用户的密码时必须输入电子邮箱，用于找回忘记的密码。";

// A flat tool button, 64 by 42, with its picture above the caption. The callers place the buttons
// 64 pixels apart.
TSpeedButton* ToolButton(TForm* form, TWinControl* bar, const char* name, const char* caption, int left,
                         const char* picture) {
    auto* button = NewControl<TSpeedButton>(form, bar, name, left, 2, 64, 42, caption);
    button->SetFlat(true);
    button->SetGlyph(ProgramPicture(picture));
    button->SetLayout(blGlyphTop);
    return button;
}

// Masked box limited to 12 characters, matching the "0-12位" label beside the new password.
TMaskEdit* PasswordBox(TForm* form, TWinControl* panel, const char* name, int top) {
    auto* box = NewControl<TMaskEdit>(form, panel, name, 110, top, 150, 21);
    box->SetMaxLength(12);
    box->SetPasswordChar('*');
    return box;
}

// The grid edits the login window's own user table. The cursor is shared with that window, since
// it is the same table object.
TTable& Users() {
    return *Form51->Table1;
}

// Record 1 is the fixed administrator row: it can't be deleted and its right can't be changed.
// This relies on the table keeping that user first.
bool OnFirstRow() {
    return Users().RecNo() == 1;
}

} // namespace

TForm53::TForm53(TComponent* owner) : TForm(owner) {
    Name = "Form53";
    SetCaption("权限设置");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(651);
    SetClientHeight(449);

    Panel3 = NewControl<TPanel>(this, this, "Panel3", 0, 0, 651, 46);
    Panel3->SetAlign(alTop);
    SpeedButton1 = ToolButton(this, Panel3, "SpeedButton1", "添加", 4, "users_add.png");
    SpeedButton2 = ToolButton(this, Panel3, "SpeedButton2", "删除", 68, "users_delete.png");
    SpeedButton10 = ToolButton(this, Panel3, "SpeedButton10", "密码修改", 132, "users_password.png");
    SpeedButton4 = ToolButton(this, Panel3, "SpeedButton4", "帮助", 196, "users_help.png");

    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Form51->Table1.get());
    DBGrid2 = NewControl<TDBGrid>(this, this, "DBGrid2", 8, 54, 236, 382);
    // Column 0 is the user name and column 1 the right. DBGrid2KeyPress and DataSource1DataChange
    // refer to the right column by index 1.
    TColumn* name = DBGrid2->Columns().Add();
    name->SetFieldName("Name");
    name->Title.SetCaption("用户名");
    name->SetWidth(110);
    TColumn* right = DBGrid2->Columns().Add();
    right->SetFieldName("Qx");
    right->Title.SetCaption("权限设置");
    right->SetWidth(100);
    for (const char* pick : {kAdminRight, kEditRight, kViewRight})
        right->PickList.Add(pick);
    DBGrid2->SetDataSource(DataSource1.get());
    DBGrid2->Line().SetRules({}); // no command adds a line here: Insert adds none either

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 262, 70, 370, 200);
    // The password panel stays hidden until the password change command shows it for the current
    // row.
    Panel1->SetVisible(false);
    Label1 = NewControl<TLabel>(this, Panel1, "Label1", 20, 20, 84, 13, "原密码：");
    MaskEdit1 = PasswordBox(this, Panel1, "MaskEdit1", 16);
    Label2 = NewControl<TLabel>(this, Panel1, "Label2", 20, 52, 84, 13, "新密码：");
    MaskEdit2 = PasswordBox(this, Panel1, "MaskEdit2", 48);
    Label3 = NewControl<TLabel>(this, Panel1, "Label3", 268, 52, 60, 13, "0-12位");
    Label4 = NewControl<TLabel>(this, Panel1, "Label4", 20, 84, 84, 13, "确认新密码：");
    MaskEdit3 = PasswordBox(this, Panel1, "MaskEdit3", 80);
    Label5 = NewControl<TLabel>(this, Panel1, "Label5", 20, 116, 84, 13, "电子邮箱：");
    MaskEdit4 = NewControl<TMaskEdit>(this, Panel1, "MaskEdit4", 110, 112, 150, 21);
    // The e-mail box takes up to 21 characters and has no mask character.
    MaskEdit4->SetMaxLength(21);
    Label6 = NewControl<TLabel>(this, Panel1, "Label6", 268, 116, 84, 13, "用于找回密码");
    Button1 = NewControl<TButton>(this, Panel1, "Button1", 90, 160, 75, 25, "确定");
    Button2 = NewControl<TButton>(this, Panel1, "Button2", 200, 160, 75, 25, "取消");

    // The help panel is hidden until the help button shows it.
    Panel2 = NewControl<TPanel>(this, this, "Panel2", 250, 48, 390, 300);
    Panel2->SetVisible(false);
    Memo1 = NewControl<TMemo>(this, Panel2, "Memo1", 8, 8, 374, 246);
    Memo1->SetReadOnly(true);
    Memo1->SetText(kHelpText);
    Button3 = NewControl<TButton>(this, Panel2, "Button3", 158, 264, 75, 25, "关闭");

    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 400, 410, 90, 28, "确定");

    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton10->OnClick = [this](TObject* s) { SpeedButton10Click(s); };
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    OnCloseQuery = [this](TObject* s, bool& can) { FormCloseQuery(s, can); };
    DBGrid2->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid2KeyDown(s, k, sh); };
    DBGrid2->OnKeyPress = [this](TObject* s, char32_t& k) { DBGrid2KeyPress(s, k); };
    DataSource1->OnDataChange = [this](TDataSource* s, TField* f) { DataSource1DataChange(s, f); };
    DataSource1->OnStateChange = [this](TDataSource* s) { DataSource1StateChange(s); };
    // One call with no field sets the right column's read-only state for the row shown at the
    // start.
    DataSource1DataChange(DataSource1.get(), nullptr);
}

void TForm53::SpeedButton1Click(TObject*) {
    Users().Append(); // a new user row starts with the initial password and the least right
    // Selection moves to column 0 so the name cell takes the typing.
    DBGrid2->SetSelectedIndex(0);
    DBGrid2->SetFocus(); // the name is typed next
}

// Users are never removed from the table. A deleted user's name becomes "*", which marks the row
// as deleted.
void TForm53::SpeedButton2Click(TObject*) {
    TTable& users = Users();
    // A row being added is no user yet: it goes, and no "*" user is stored in its place.
    if (users.State() == dsInsert) {
        users.Cancel();
        return;
    }
    if (OnFirstRow()) {
        ShowMessage("此用户不可删除！");
        return;
    }
    // The line-entry writing state covers this row's bookmark for the whole edit and post.
    const LineEntry::Writing marking(DBGrid2->Line(), {users.GetBookmark()});
    users.Edit();
    // deleting_ lets this "*" pass DataSource1DataChange, which refuses any "*" that is typed in.
    deleting_ = true;
    try {
        users.FieldByName("Name")->SetAsString("*");
    } catch (...) {
        // The flag is reset before the exception is passed on, so a "*" typed later is still
        // refused.
        deleting_ = false;
        throw;
    }
    deleting_ = false;
    users.Post();
}

// The old password is asked only on the first row. The e-mail boxes appear for that row and for
// any administrator.
void TForm53::SpeedButton10Click(TObject*) {
    TTable& users = Users();
    const bool first = OnFirstRow();
    Label1->SetVisible(first);
    MaskEdit1->SetVisible(first);
    // Every administrator needs an address to recover a password, not only the first.
    const bool email = first || users.FieldByName("Qx")->AsString() == kAdminRight;
    for (TControl* control :
         {static_cast<TControl*>(Label5), static_cast<TControl*>(MaskEdit4), static_cast<TControl*>(Label6)})
        control->SetVisible(email);
    MaskEdit2->SetText("");
    MaskEdit1->SetText("");
    MaskEdit3->SetText("");
    MaskEdit4->SetText(users.FieldByName("email")->AsString());
    Panel1->Show();
}

// The checks run in this order: an address for an administrator, then the old password on the
// first row, then the two new entries matching. The first check to fail stops the change. Two
// empty new entries pass and store an empty password.
void TForm53::Button1Click(TObject*) {
    TTable& users = Users();
    if (users.FieldByName("Qx")->AsString() == kAdminRight && MaskEdit4->Text().empty()) {
        ShowMessage("为便于找回密码，电子邮箱必须输入！");
        return;
    }
    if (OnFirstRow() && !checkUserPassword(MaskEdit1->Text(), users.FieldByName("pass")->AsString())) {
        ShowMessage("原密码输入错误！");
        return;
    }
    if (MaskEdit2->Text() != MaskEdit3->Text()) {
        ShowMessage("两次新密码输入不一致！");
        return;
    }
    const LineEntry::Writing changing(DBGrid2->Line(), {users.GetBookmark()});
    users.Edit();
    users.FieldByName("pass")->SetAsString(storeUserPassword(MaskEdit2->Text()));
    // The address is written only when its box was shown, so other users' stored addresses stay as
    // they are.
    if (MaskEdit4->Visible()) users.FieldByName("email")->SetAsString(MaskEdit4->Text());
    users.Post();
    Panel1->Hide();
}

void TForm53::Button2Click(TObject*) {
    Panel1->Hide();
}

// The help panel is put back in place every time before it is shown.
void TForm53::SpeedButton4Click(TObject*) {
    Panel2->SetTop(48);
    Panel2->SetLeft(250);
    Panel2->Show();
}

void TForm53::Button3Click(TObject*) {
    Panel2->Hide();
}

void TForm53::BitBtn1Click(TObject*) {
    Close();
}

// UpdateRecord first takes in a cell still being edited in the grid.
void TForm53::FormCloseQuery(TObject*, bool& canClose) {
    // What was entered is stored, whichever cell is selected; a row added without a name is no user.
    TTable& users = Users();
    if (users.State() == dsEdit || users.State() == dsInsert) {
        users.UpdateRecord();
        if (users.State() == dsInsert && users.FieldByName("Name")->AsString().empty())
            users.Cancel();
        else
            users.Post();
    }
    // Closing is never refused.
    canClose = true;
}

void TForm53::DBGrid2KeyDown(TObject*, WORD& key, TShiftState shift) {
    // The grid's own Insert and Ctrl+Delete keys are dropped. Rows are added only by the add
    // button and deleted only by the "*" mark.
    if (key == VK_INSERT || (key == VK_DELETE && (shift & ssCtrl))) key = 0;
}

void TForm53::DBGrid2KeyPress(TObject*, char32_t& key) {
    // The right is only picked from the list.
    if (DBGrid2->SelectedIndex() == 1 && key != 9 && key != 13) key = 0;
}

void TForm53::DataSource1DataChange(TDataSource*, TField* field) {
    if (!field) { // another row: the administrator's right stays as it is
        TColumn* right = DBGrid2->Columns()[1];
        // The read-only state is written only when it differs. On the first row it becomes
        // read-only; on any other row it is cleared.
        if (right->ReadOnly() != OnFirstRow()) right->SetReadOnly(OnFirstRow());
        return;
    }
    // "*" marks deleted users; a typed one is refused and the row keeps its name.
    if (deleting_ || !SameText(field->FieldName(), "Name") || field->AsString() != "*") return;
    ShowMessage("用户名不能为“*”！");
    // The name goes back to the one held when editing began. In a row being added that is the
    // empty name, because DataSource1StateChange cleared it.
    field->SetAsString(storedName_);
}

// storedName_ is captured as each edit begins and emptied as an insert begins. This gives
// DataSource1DataChange the name to restore.
void TForm53::DataSource1StateChange(TDataSource*) {
    TTable& users = Users();
    if (users.State() == dsEdit)
        storedName_ = users.FieldByName("Name")->AsString();
    else if (users.State() == dsInsert)
        storedName_.clear();
}
