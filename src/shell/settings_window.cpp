// The system settings window: layout, the start-up load of the settings file, showing and saving.
#include "shell/settings_window.h"

#include "billing/bill_window.h"
#include "common/edit_password_gate.h"
#include "contracts/change_locks.h"
#include "contracts/document_window.h"
#include "platform/db/database.h"
#include "platform/vcl/layout.h"
#include "settlement/settlement_window.h"
#include "shell/login_window.h"
#include "shell/permission_window.h"
#include "shell/user_rights.h"

TForm16* Form16 = nullptr;

namespace {

// A hand-edited value that is none of the group's choices reads as the default.
void LoadChoice(TRadioGroup* group, const TIniFile& ini, const char* key, int fallback) {
    // Reads the stored index, or the fallback when the key is absent. An index outside 0..Count-1
    // is also replaced by the fallback: for example, 7 in the four-item date group becomes 2 when
    // the fallback is 2.
    const int value = ini.ReadInteger("sec1", key, fallback);
    group->SetItemIndex(value >= 0 && value < group->Items().Count() ? value : fallback);
}

// Index i pairs with the delete, edit and add lock, in that order, wherever these keys are read. A
// stored 0 means the lock is on, and a missing key reads as 1, which is off.
const char* const kLockKeys[] = {"boo1", "boo2", "boo3"}; // delete, edit, add; 0 = on

// The bill's options of section sec11: ticked when the value is exactly 1.
void LoadBillOptions(const TIniFile& ini) {
    // Box i is read from key bool(i+3), so CheckBox3 comes from bool3 through CheckBox8 from
    // bool8. Any value other than 1, including a missing key, leaves the box unticked.
    TCheckBox* boxes[] = {Form11->CheckBox3, Form11->CheckBox4, Form11->CheckBox5,
                          Form11->CheckBox6, Form11->CheckBox7, Form11->CheckBox8};
    for (int i = 0; i < 6; ++i)
        boxes[i]->SetChecked(ini.ReadInteger("sec11", "bool" + std::to_string(i + 3), 0) == 1);
    // The day count is copied as text, with "30" when the key is absent.
    Form11->Edit1->SetText(ini.ReadString("sec11", "days", "30"));
    Form11->CheckBox9->SetChecked(ini.ReadInteger("sec11", "bool9", 0) == 1);
}
} // namespace

// Each call builds a new ini object over the settings file in the data folder, and callers read or
// write through it. Nothing is kept between calls.
TIniFile Settings() {
    return TIniFile(TDatabase::DataFolderFile(kSettingsFile));
}

void SaveWorkingOptions() {
    TIniFile ini = Settings();
    ini.WriteInteger("sec1", "mc", Form11->CheckBox1->Checked() ? 1 : 0);
    ini.WriteInteger("sec1", "zlsf", Form1->AlgorithmCode());
    ini.WriteInteger("sec1", "booly", Form1->RadioGroup3->ItemIndex());
    TCheckBox* boxes[] = {Form11->CheckBox2, Form11->CheckBox3, Form11->CheckBox4, Form11->CheckBox5,
                          Form11->CheckBox6, Form11->CheckBox7, Form11->CheckBox8};
    // Box i is written to key bool(i+2), so CheckBox2 goes to bool2 through CheckBox8 to bool8.
    for (int i = 0; i < 7; ++i)
        ini.WriteInteger("sec11", "bool" + std::to_string(i + 2), boxes[i]->Checked() ? 1 : 0);
    ini.WriteString("sec11", "days", Form11->Edit1->Text());
    ini.WriteInteger("sec18", "bool1", Form18->CheckBox2->Checked() ? 1 : 0);
}

TForm16::TForm16(TComponent* owner) : TForm(owner) {
    Name = "Form16";
    SetCaption("系统设置");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(520);
    SetClientHeight(430);

    GroupBox1 = NewControl<TGroupBox>(this, this, "GroupBox1", 8, 8, 504, 80, "单位信息");
    Label1 = NewControl<TLabel>(this, GroupBox1, "Label1", 16, 24, 70, 13, "单位名称：");
    Edit1 = NewControl<TEdit>(this, GroupBox1, "Edit1", 90, 20, 400, 21);
    Label2 = NewControl<TLabel>(this, GroupBox1, "Label2", 16, 52, 70, 13, "联系电话：");
    Edit2 = NewControl<TEdit>(this, GroupBox1, "Edit2", 90, 48, 400, 21);

    RadioGroup1 = NewControl<TRadioGroup>(this, this, "RadioGroup1", 8, 96, 504, 60, "按键设置");
    RadioGroup1->Items().Assign({"Enter或Tab键进入下一列，到设定列后Enter键进入下一行行首",
                                 "Tab键进入下一列，Enter键在每一列均进入下一行行首"});
    RadioGroup1->SetItemIndex(0);
    RadioGroup2 = NewControl<TRadioGroup>(this, this, "RadioGroup2", 8, 164, 504, 90, "默认日期算法");
    RadioGroup2->Items().Assign({"只算头（只算出库日）", "只算尾（只算退库日）",
                                 "算两头（既算出库日又算退库日）", "两头都不算（出库日和退库日都不算）"});
    RadioGroup2->SetColumns(2);
    RadioGroup3 = NewControl<TRadioGroup>(this, this, "RadioGroup3", 8, 262, 504, 76, "合同号自动生成设置");
    RadioGroup3->Items().Assign(
        {"合同号按日期+当日序号自动生成", "合同号按Z+序号自动生成", "合同号自由录入"});
    RadioGroup3->SetColumns(2);

    GroupBox2 = NewControl<TGroupBox>(this, this, "GroupBox2", 8, 346, 200, 50, "权限设置");
    BitBtn3 = NewControl<TBitBtn>(this, GroupBox2, "BitBtn3", 50, 16, 100, 25, "权限设置");
    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 300, 360, 90, 28, "确定");
    BitBtn2 = NewControl<TBitBtn>(this, this, "BitBtn2", 410, 360, 90, 28, "取消");

    GroupBox3 = NewControl<TGroupBox>(this, this, "GroupBox3", 8, 400, 504, 70, "权限设置");
    // The lock boxes stay hidden, so their ticks come only from the settings file and are read
    // back when saving.
    GroupBox3->SetVisible(false);
    CheckBox1 =
        NewControl<TCheckBox>(this, GroupBox3, "CheckBox1", 16, 20, 160, 17, "数据删除需输入编辑密码");
    CheckBox2 =
        NewControl<TCheckBox>(this, GroupBox3, "CheckBox2", 180, 20, 160, 17, "数据修改需输入编辑密码");
    CheckBox3 =
        NewControl<TCheckBox>(this, GroupBox3, "CheckBox3", 340, 20, 160, 17, "数据添加需输入编辑密码");

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
    BitBtn3->OnClick = [this](TObject* s) { BitBtn3Click(s); };
}

void TForm16::FormCreate(TObject*) {
    const TIniFile ini = Settings();
    Edit1->SetText(ini.ReadString("sec1", "uint", ""));
    Edit2->SetText(ini.ReadString("sec1", "tel", ""));
    // Each group has its own fallback: date rule 2, settlement end 1, number mode 1 and key mode
    // 0. The same value replaces an out-of-range entry.
    LoadChoice(RadioGroup2, ini, "bool", 2);
    // As a user's choice: the settlement period end follows it.
    LoadChoice(Form1->RadioGroup3, ini, "booly", 1);
    LoadChoice(RadioGroup3, ini, "red3", 1);
    // The key mode is restored too, so that a saved choice holds in the next run.
    LoadChoice(RadioGroup1, ini, "book", 0);
    int* locks[] = {&Locks->deleteLock, &Locks->editLock, &Locks->addLock};
    TCheckBox* boxes[] = {CheckBox1, CheckBox2, CheckBox3};
    for (int i = 0; i < 3; ++i) {
        // A lock key of 0 ticks its box and raises the matching lock to 1. A lock that reads off
        // is left as it already was rather than cleared.
        const bool on = ini.ReadInteger("sec1", kLockKeys[i], 1) == 0;
        boxes[i]->SetChecked(on);
        if (on) *locks[i] = 1;
    }
    LoadBillOptions(ini);
}

void TForm16::FormShow(TObject*) {
    const TIniFile ini = Settings();
    Edit1->SetText(ini.ReadString("sec1", "uint", ""));
    Edit2->SetText(ini.ReadString("sec1", "tel", ""));
    // Showing re-reads only the company, the date rule and the lock boxes, so the key-mode and
    // number-mode groups keep what they last held. Here the date rule falls back to 1.
    LoadChoice(RadioGroup2, ini, "bool", 1);
    TCheckBox* boxes[] = {CheckBox1, CheckBox2, CheckBox3};
    for (int i = 0; i < 3; ++i)
        boxes[i]->SetChecked(ini.ReadInteger("sec1", kLockKeys[i], 1) == 0);
}

void TForm16::BitBtn1Click(TObject*) {
    // With the edit lock raised nothing is saved: the password prompt runs, then the window hides.
    if (Locks->editLock == 1) {
        editPasswordGate(Locks->editLock, GateKind::PromptOnly);
        Hide();
        return;
    }
    TIniFile ini = Settings();
    ini.WriteString("sec1", "uint", Edit1->Text());
    ini.WriteString("sec1", "tel", Edit2->Text());
    ini.WriteInteger("sec1", "bool", RadioGroup2->ItemIndex());
    ini.WriteInteger("sec1", "book", RadioGroup1->ItemIndex());
    ini.WriteInteger("sec1", "red3", RadioGroup3->ItemIndex());
    // All three locks follow the edit-lock box alone. Ticked writes 0 to each key and sets every
    // lock to 1; unticked writes 1 and clears them.
    const bool locked = CheckBox2->Checked();
    for (const char* key : {"boo2", "boo1", "boo3"})
        ini.WriteInteger("sec1", key, locked ? 0 : 1);
    Locks->deleteLock = Locks->editLock = Locks->addLock = locked ? 1 : 0;
    Hide();
}

void TForm16::BitBtn2Click(TObject*) {
    // Cancel writes nothing; changed controls keep their text until the next show reloads the
    // fields it reads.
    Hide();
}

void TForm16::BitBtn3Click(TObject*) {
    // Only a logged-in user whose Qx field equals the admin right may open the permission window;
    // anyone else is told to log in again as the first user.
    if (Form51->LoggedInUserField("Qx") != kAdminRight) {
        ShowMessage("只有具有系统管理权限才能进行此项操作,请选择第一个用户名重新登录！");
        return;
    }
    Form53->Show();
}
