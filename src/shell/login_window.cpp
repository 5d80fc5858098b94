// The login window: layout, the user list, logging in, and dragging the borderless window.
#include "shell/login_window.h"

#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "platform/db/query.h"
#include "platform/vcl/layout.h"
#include "shell/main_window.h"
#include "shell/password_recovery_window.h"
#include "shell/program_pictures.h"
#include "shell/splash_window.h"
#include "shell/user_passwords.h"
#include "shell/user_rights.h"

TForm51* Form51 = nullptr;

namespace {
// The main window's normal size, used by ShowMainWindow to centre it before maximising.
const int kMainWidth = 800;
const int kMainHeight = 592;

// Makes one copy of the product title in the given colour; the constructor makes two, the black
// one a pixel right of and below the white one, so the black copy shows as a shadow.
TLabel* TitleLabel(TForm* form, TWinControl* parent, const char* name, int left, int top, TColor colour) {
    auto* label = NewControl<TLabel>(form, parent, name, left, top, 260, 20, kApplicationTitle);
    // Transparent so the login pictures behind the title show through.
    label->Transparent = true;
    label->Font().SetSize(14);
    label->Font().SetStyle(fsBold);
    label->Font().SetColor(colour);
    return label;
}
} // namespace

TForm51::TForm51(TComponent* owner) : TForm(owner) {
    Name = "Form51";
    SetBorderStyle(bsNone);
    SetPosition(poScreenCenter);
    SetClientWidth(355);
    SetClientHeight(236);

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 0, 0, 355, 236);
    Panel1->SetAlign(alClient);
    Panel1->SetBevelInner(bvRaised);
    Image1 = NewControl<TImage>(this, Panel1, "Image1", 2, 2, 351, 19);
    LoadProgramPicture(Image1, kLoginStripPicture);
    Image5 = NewControl<TImage>(this, Panel1, "Image5", 2, 21, 90, 213);
    LoadProgramPicture(Image5, kLoginLeftPicture);
    Label3 = TitleLabel(this, Panel1, "Label3", 101, 35, clBlack);
    Label5 = TitleLabel(this, Panel1, "Label5", 100, 34, clWhite);
    SpeedButton1 = NewControl<TSpeedButton>(this, Panel1, "SpeedButton1", 333, 3, 17, 16, "×");
    SpeedButton1->SetFlat(true);

    Label14 = NewControl<TLabel>(this, Panel1, "Label14", 110, 92, 60, 13, "用户名：");
    DBLookupComboBox1 = NewControl<TDBLookupComboBox>(this, Panel1, "DBLookupComboBox1", 170, 88, 150, 21);
    Label4 = NewControl<TLabel>(this, Panel1, "Label4", 110, 126, 60, 13, "密 码：");
    MaskEdit1 = NewControl<TMaskEdit>(this, Panel1, "MaskEdit1", 170, 122, 150, 21);
    // Passwords are typed up to 12 characters and shown as stars.
    MaskEdit1->SetMaxLength(12);
    MaskEdit1->SetPasswordChar('*');
    Label15 = NewControl<TLabel>(this, Panel1, "Label15", 266, 150, 54, 13, "找回密码");
    Label15->Font().SetStyle(fsBold);
    Label15->SetColor(clWhite);
    Label15->SetCursor(crHandPoint);
    // Hidden until a login fails; Button1Click shows it then and hides it again on success.
    Label15->SetVisible(false);
    Button1 = NewControl<TButton>(this, Panel1, "Button1", 150, 186, 75, 25, "确定");
    Button2 = NewControl<TButton>(this, Panel1, "Button2", 245, 186, 75, 25, "退出");
    // Focus starts in the password box because FormCreate has already chosen a user.
    SetActiveControl(MaskEdit1);

    Table1 = std::make_unique<TTable>("Table1", "tqx.db");
    // Rows whose name is '*' never reach the list, the lookup box or a login.
    Table1->SetFilter("name<>'*'");
    Table1->SetFiltered(true);
    // A user added in the permission window starts with the initial password and the least right.
    Table1->OnNewRecord = [](TDataSet* users) {
        users->FieldByName("pass")->SetAsString("*");
        users->FieldByName("Qx")->SetAsString(kViewRight);
    };
    Table1->Open();
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Table1.get());
    // Name is both the key and the shown field, so choosing a name moves Table1's cursor to that
    // user, whose row Button1Click then reads.
    DBLookupComboBox1->SetListSource(DataSource1.get());
    DBLookupComboBox1->SetListField("Name");
    DBLookupComboBox1->SetKeyField("Name");

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    // Shown at creation, 0 pixels wide; the splash gives it its width back.
    DesignVisible = true;
    MaskEdit1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { MaskEdit1KeyDown(s, k, sh); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Image1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        Image1MouseDown(s, b, sh, x, y);
    };
    Image1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image1MouseMove(s, sh, x, y); };
    Image1->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        Image1MouseUp(s, b, sh, x, y);
    };
    Label15->OnClick = [this](TObject* s) { Label15Click(s); };
}

void TForm51::FormCreate(TObject*) {
    // The design width must be saved before SetWidth(0), or 0 would be kept.
    designWidth = Width();
    SetWidth(0);
    // Preselects the user under the cursor after Open, the first row, so only a password is
    // needed; with no users the box stays blank.
    if (!Table1->IsEmpty()) DBLookupComboBox1->SetKeyValue(Table1->FieldByName("Name")->AsString());
}

void TForm51::FormShow(TObject*) {
    // Tells Form34, when it exists, that the login has been shown.
    if (Form34) Form34->loginShown = 1;
}

void TForm51::MaskEdit1KeyDown(TObject*, WORD& key, TShiftState) {
    // Enter in the password box acts as the OK button.
    if (key == VK_RETURN) Button1->Click();
}

void TForm51::Button1Click(TObject*) {
    const std::string typed = MaskEdit1->Text();
    // With no users the stored password reads as empty, but the IsEmpty test below still refuses
    // the login.
    const std::string stored = Table1->IsEmpty() ? "" : Table1->FieldByName("pass")->AsString();
    if (Table1->IsEmpty() || !checkUserPassword(typed, stored)) {
        Label15->Show();
        MaskEdit1->SetText("");
        ShowMessage(kLoginFailed);
        return;
    }
    Label15->Hide();
    // A password still stored in plain form is replaced by storeUserPassword's form on its first
    // good login, so from then on only the stored form is kept.
    if (IsPlainStoredPassword(stored)) {
        Table1->Edit();
        Table1->FieldByName("pass")->SetAsString(storeUserPassword(typed));
        Table1->Post();
    }
    // The bookmark fixes who logged in, apart from later moves of Table1's cursor.
    loggedInUser = Table1->GetBookmark();
    // One value for all three locks: 1 when LocksOn finds the user's Qx right locks changes, 0
    // otherwise.
    const int lock = LocksOn(Table1->FieldByName("Qx")->AsString()) ? 1 : 0;
    Locks->deleteLock = lock;
    Locks->editLock = lock;
    Locks->addLock = lock;
    // The login closes before the main window is sized and shown.
    Close();
    ShowMainWindow();

    TTable& contracts = *Form15->Table1;
    // Last moves to the final contract; on an empty table no number is read and Edit1 keeps its
    // text, but Panel3Click runs in both cases with whatever Edit1 holds.
    contracts.Last();
    if (!contracts.IsEmpty()) {
        const std::string number = contracts.FieldByName("M1")->AsString();
        if (!number.empty()) Form2->Edit1->SetText(number);
    }
    Form2->Panel3Click(this);
}

std::string TForm51::LoggedInUserField(const std::string& column) const {
    // Before a login (bookmark 0) the row under the cursor is read; after it, a fresh query reads
    // the row again by rowid, so cursor moves don't change the answer and a change saved since is
    // seen. A missing row gives an empty string.
    if (!loggedInUser) return Table1->IsEmpty() ? "" : Table1->FieldByName(column)->AsString();
    TQuery user;
    user.SetSQL("select " + column + " from tqx where rowid=:id");
    user.ParamByName("id").SetAsInteger(loggedInUser);
    user.Open();
    return user.IsEmpty() ? "" : user.Fields(0)->AsString();
}

void TForm51::ShowMainWindow() {
    // Hidden while it is given back its width, centred for its normal state and made sizeable,
    // then maximised and shown; on a 1024×768 screen the normal position is (1024−800)/2 = 112
    // left and (768−592)/2 = 88 top.
    Form2->Hide();
    Form2->SetWidth(kMainWidth);
    Form2->SetLeft((Screen->Width() - kMainWidth) / 2);
    Form2->SetTop((Screen->Height() - kMainHeight) / 2);
    Form2->SetBorderStyle(bsSizeable);
    Form2->SetWindowState(wsMaximized);
    Form2->Show();
}

void TForm51::Button2Click(TObject*) {
    // Ending the application here and from the × button leaves no user logged in.
    Application->Terminate();
}

void TForm51::SpeedButton1Click(TObject*) {
    Application->Terminate();
}

void TForm51::Image1MouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
    // The title strip stands in for the missing border: TitleDrag keeps the press point and moves
    // the window on each mouse move until release.
    drag_.Down(x, y);
}

void TForm51::Image1MouseMove(TObject*, TShiftState, int x, int y) {
    drag_.Move(this, x, y);
}

void TForm51::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    drag_.Up();
}

void TForm51::Label15Click(TObject*) {
    // Opens the password recovery window Form55, reached only after a failed login has shown this
    // label.
    Form55->Show();
}
