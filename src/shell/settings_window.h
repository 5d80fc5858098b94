// The system settings window TForm16 and the settings file vsxut.db: the start-up load into the windows
// that own the settings, and saving the company, date rule, key mode, number mode and locks.
#pragma once

#include "platform/sys/inifile.h"
#include "platform/vcl/vcl.h"

// The settings file's name, in the program folder.
inline constexpr const char* kSettingsFile = "vsxut.db";
// The settings file in the program folder as the start found it. Once that folder is moved or renamed,
// the file is refused as the tables are: the moved-folder failure, and nothing read or written elsewhere.
TIniFile Settings();

// The working options the program keeps at exit, written to the settings file in their fixed order.
void SaveWorkingOptions();

class TForm16 : public TForm {
public:
    explicit TForm16(TComponent* owner);

    TGroupBox* GroupBox1; // 单位信息
    TLabel* Label1;
    TEdit* Edit1; // company name
    TLabel* Label2;
    TEdit* Edit2;             // company phone
    TRadioGroup* RadioGroup1; // key mode
    TRadioGroup* RadioGroup2; // default date rule
    TRadioGroup* RadioGroup3; // contract number mode
    TGroupBox* GroupBox2;     // 权限设置
    TBitBtn* BitBtn3;
    TBitBtn* BitBtn1;     // 确定
    TBitBtn* BitBtn2;     // 取消
    TGroupBox* GroupBox3; // the lock boxes, never shown
    TCheckBox* CheckBox1; // delete lock
    TCheckBox* CheckBox2; // edit lock
    TCheckBox* CheckBox3; // add lock

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void BitBtn1Click(TObject* sender);
    void BitBtn2Click(TObject* sender);
    void BitBtn3Click(TObject* sender);
};

extern TForm16* Form16;
