// The contract details window: layout, the direction mark of the number, and storing a contract.
#include "contracts/contract_details_window.h"

#include "contracts/contract_rules.h"
#include "platform/vcl/layout.h"

TForm15* Form15 = nullptr;
std::function<void()> TForm15::dailyRentUpdate;

TForm15::TForm15(TComponent* owner) : TForm(owner) {
    Name = "Form15";
    SetCaption("详细信息");
    SetBorderStyle(bsDialog);
    SetBorderIcons(0);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(640);
    SetClientHeight(470);

    GroupBox1 = NewControl<TGroupBox>(this, this, "GroupBox1", 8, 8, 305, 150, "客户信息");
    Label5 = NewControl<TLabel>(this, GroupBox1, "Label5", 12, 24, 40, 13, "名称：");
    Edit5 = NewControl<TEdit>(this, GroupBox1, "Edit5", 120, 20, 175, 21);
    Label1 = NewControl<TLabel>(this, GroupBox1, "Label1", 12, 56, 40, 13, "地址：");
    Edit1 = NewControl<TEdit>(this, GroupBox1, "Edit1", 120, 52, 175, 21);
    Label2 = NewControl<TLabel>(this, GroupBox1, "Label2", 12, 88, 40, 13, "电话：");
    Edit2 = NewControl<TEdit>(this, GroupBox1, "Edit2", 120, 84, 175, 21);
    Label8 = NewControl<TLabel>(this, GroupBox1, "Label8", 12, 120, 108, 13, "经办人身份证号码：");
    Edit8 = NewControl<TEdit>(this, GroupBox1, "Edit8", 120, 116, 175, 21);

    GroupBox2 = NewControl<TGroupBox>(this, this, "GroupBox2", 320, 8, 312, 150, "合同信息");
    Label6 = NewControl<TLabel>(this, GroupBox2, "Label6", 12, 24, 60, 13, "合同类型：");
    Edit6 = NewControl<TEdit>(this, GroupBox2, "Edit6", 80, 20, 90, 21, kRentOutContract);
    Edit6->SetEnabled(false);
    RadioButton1 = NewControl<TRadioButton>(this, GroupBox2, "RadioButton1", 184, 22, 50, 17, "租出");
    RadioButton1->SetChecked(true);
    RadioButton2 = NewControl<TRadioButton>(this, GroupBox2, "RadioButton2", 240, 22, 50, 17, "租入");
    Label7 = NewControl<TLabel>(this, GroupBox2, "Label7", 12, 56, 60, 13, "合同号：");
    Edit7 = NewControl<TEdit>(this, GroupBox2, "Edit7", 80, 52, 150, 21);
    Edit7->SetEnabled(false);
    Label4 = NewControl<TLabel>(this, GroupBox2, "Label4", 12, 88, 60, 13, "建立日期：");
    Edit4 = NewControl<TEdit>(this, GroupBox2, "Edit4", 80, 84, 150, 21);
    Label3 = NewControl<TLabel>(this, GroupBox2, "Label3", 12, 120, 60, 13, "合同号：");
    Label3->SetVisible(false);
    Edit3 = NewControl<TEdit>(this, GroupBox2, "Edit3", 80, 116, 150, 21);
    Edit3->SetVisible(false);

    Label9 = NewControl<TLabel>(this, this, "Label9", 8, 172, 90, 13, "器材格式价格：");
    DBLookupComboBox1 = NewControl<TComboBox>(this, this, "DBLookupComboBox1", 100, 168, 180, 21);
    DBLookupComboBox1->SetStyle(csDropDownList);
    DBLookupComboBox1->DropDownCount = 40;
    SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1", 286, 167, 45, 23, "添加");
    SpeedButton2 = NewControl<TSpeedButton>(this, this, "SpeedButton2", 334, 167, 45, 23, "修改");
    RadioGroup2 = NewControl<TRadioGroup>(this, this, "RadioGroup2", 8, 196, 420, 40, "日期算法");
    RadioGroup2->SetColumns(4);
    RadioGroup2->Items().Assign({"只算头", "只算尾", "算两头", "两头都不算"});
    RadioGroup2->SetItemIndex(drTailOnly);
    CheckBox1 = NewControl<TCheckBox>(this, this, "CheckBox1", 440, 212, 190, 17, "更新租赁单据日租金");

    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 150, 432, 90, 28, "确定");
    BitBtn2 = NewControl<TBitBtn>(this, this, "BitBtn2", 275, 432, 90, 28, "取消");
    BitBtn6 = NewControl<TBitBtn>(this, this, "BitBtn6", 400, 432, 90, 28, "帮   助");

    Table1 = std::make_unique<TTable>("Table1");
    Table1->SetTableName("tavo3.DB");
    Table1->SetFilter(kLiveContractsFilter);
    Table1->SetFiltered(true);
    Table1->Open();
    Query2 = std::make_unique<TQuery>("Query2");
}
