// The sales window: layout, its two tables and the line grid.
#include "stock/sales_window.h"

#include "platform/db/filter.h"
#include "platform/sys/numbers.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/layout.h"
#include "shell/program_pictures.h"

TForm5* Form5 = nullptr;

namespace {
const char* const kNumberPrefix = "S000000";
const long long kLastNumber = 999999;

// The number after the last one: its six characters after the "S", plus one, padded to six digits.
// Throws when those characters are not a number.
long long NumberAfter(const std::string& last) { return StrToInt(last.substr(1, 6)) + 1; }

std::string NumberText(long long n) {
    const std::string digits = std::to_string(n);
    return std::string(kNumberPrefix).substr(0, 7 - digits.size()) + digits;
}

std::unique_ptr<TTable> OpenTable(const char* name, const char* file) {
    auto table = std::make_unique<TTable>(name);
    table->SetTableName(file);
    table->Open();
    return table;
}
} // namespace

TForm5::TForm5(TComponent* owner) : TForm(owner) {
    Name = "Form5";
    SetCaption("销售单据");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetPosition(poMainFormCenter);
    SetClientWidth(731);
    SetClientHeight(401);

    Label1 = NewControl<TLabel>(this, this, "Label1", 16, 16, 64, 13, "单 据 号：");
    Edit1 = NewControl<TEdit>(this, this, "Edit1", 82, 12, 120, 21);
    Edit1->SetEnabled(false);
    Label3 = NewControl<TLabel>(this, this, "Label3", 220, 16, 64, 13, "客户名称：");
    Edit3 = NewControl<TEdit>(this, this, "Edit3", 286, 12, 200, 21);
    Label2 = NewControl<TLabel>(this, this, "Label2", 500, 16, 40, 13, "合计：");
    Label2->Font().SetStyle(fsBold);
    Edit2 = NewControl<TEdit>(this, this, "Edit2", 542, 12, 120, 21);
    Label4 = NewControl<TLabel>(this, this, "Label4", 16, 372, 64, 13, "客户列表：");
    DBLookupComboBox1 = NewControl<TDBLookupComboBox>(this, this, "DBLookupComboBox1", 82, 368, 180, 21);
    DBLookupComboBox1->SetKeyField("M1");
    DBLookupComboBox1->SetListField("M3");
    DBLookupComboBox1->DropDownRows = 30;

    Table3 = OpenTable("Table3", "tavo5.DB");
    Table1 = OpenTable("Table1", "tavo4.DB");
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Table1.get());
    DataSource2 = std::make_unique<TDataSource>("DataSource2");
    DataSource2->SetDataSet(Table3.get());
    DBLookupComboBox1->SetListSource(DataSource2.get());

    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 8, 44, 715, 300);
    const char* const columns[][2] = {{"M7", "编号"},  {"M9", "日期"}, {"M1", "名称"}, {"M2", "规格"},
                                      {"M10", "件数"}, {"M4", "数量"}, {"M3", "单位"}, {"M5", "单价"},
                                      {"M6", "金额"},  {"M11", "备注"}};
    for (const auto& [field, title] : columns) {
        TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
    }
    DBGrid1->Columns()[1]->SetWidth(76); // a whole date
    DBGrid1->Columns()[6]->PickList.Assign({"M2", "吨", "块", "M", "根", "个"});
    // After the columns: a grid without columns of its own would show every field.
    DBGrid1->SetDataSource(DataSource1.get());

    SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1", 276, 366, 48, 25, "添加");
    SpeedButton2 = NewControl<TSpeedButton>(this, this, "SpeedButton2", 326, 366, 48, 25, "删除");
    SpeedButton3 = NewControl<TSpeedButton>(this, this, "SpeedButton3", 376, 366, 48, 25, "插入");
    SpeedButton5 = NewControl<TSpeedButton>(this, this, "SpeedButton5", 426, 366, 48, 25, "撤消");
    SpeedButton4 = NewControl<TSpeedButton>(this, this, "SpeedButton4", 476, 366, 48, 25, "帮助");
    BitBtn3 = NewControl<TBitBtn>(this, this, "BitBtn3", 676, 8, 48, 25, "增加");
    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 532, 352, 64, 22, "打印预览");
    BitBtn2 = NewControl<TBitBtn>(this, this, "BitBtn2", 532, 376, 64, 22, "打   印");
    BitBtn5 = NewControl<TBitBtn>(this, this, "BitBtn5", 600, 352, 64, 22, "生成EXCEL");
    BitBtn4 = NewControl<TBitBtn>(this, this, "BitBtn4", 668, 356, 56, 38);
    BitBtn4->SetGlyph(ProgramPicture("button_close.png"));

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 140, 120, 450, 130);
    Panel1->SetVisible(false);
    Label5 = NewControl<TLabel>(this, Panel1, "Label5", 16, 16, 418, 13, "输入编号按Tab或Enter键可调出器材设置中的相应内容。");
    Label6 = NewControl<TLabel>(this, Panel1, "Label6", 16, 40, 418, 13,
                                "系统设置中可更改按键设置，决定按 Enter键后是跳入下一列还是跳入");
    Label7 = NewControl<TLabel>(this, Panel1, "Label7", 16, 58, 418, 13, "下一行。");
    Button4 = NewControl<TButton>(this, Panel1, "Button4", (450 - 75) / 2, 92, 75, 25, "关闭");

    DBLookupComboBox1->OnCloseUp = [this](TObject* sender) { DBLookupComboBox1CloseUp(sender); };
    BitBtn3->OnClick = [this](TObject* sender) { BitBtn3Click(sender); };
    SpeedButton4->OnClick = [this](TObject* sender) { SpeedButton4Click(sender); };
    Button4->OnClick = [this](TObject* sender) { Button4Click(sender); };
}

void TForm5::ShowLinesOf(const std::string& number) {
    Table1->SetFilter("m8=" + QuotedStr(number));
    Table1->SetFiltered(true);
    Table1->First();
}

void TForm5::DBLookupComboBox1CloseUp(TObject*) {
    if (Table3->IsEmpty()) return;
    salesDocumentShown = 2;
    Edit1->SetText(Table3->FieldByName("M1")->AsString());
    Edit3->SetText(Table3->FieldByName("M3")->AsString());
    Edit2->SetText(Table3->FieldByName("M2")->AsString());
    ShowLinesOf(Edit1->Text());
}

void TForm5::BitBtn3Click(TObject*) {
    Edit3->SetText("");
    Table3->Last();
    const long long n = NumberAfter(Table3->IsEmpty() ? kNumberPrefix : Table3->FieldByName("M1")->AsString());
    if (n > kLastNumber) {
        ShowMessage("单据号已用到S999999，不能再增加单据。");
        return;
    }
    const std::string number = NumberText(n);
    const std::string customer = "新客户" + number;
    Table3->Append();
    Table3->FieldByName("M1")->SetAsString(number);
    Table3->FieldByName("M2")->SetAsString("0.00");
    Table3->FieldByName("M3")->SetAsString(customer);
    Table3->Post();
    Edit1->SetText(number);
    Edit3->SetText(customer);
    Edit2->SetText("");
    ShowLinesOf(number);
}

void TForm5::SpeedButton4Click(TObject*) { Panel1->SetVisible(true); }

void TForm5::Button4Click(TObject*) { Panel1->SetVisible(false); }
