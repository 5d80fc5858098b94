// The settlement bill window: its header with the view options.
#include "billing/bill_window.h"

#include "platform/vcl/layout.h"

TForm11* Form11 = nullptr;

namespace {
std::unique_ptr<TTable> WorkTable(const char* name, const char* file) {
    auto table = std::make_unique<TTable>(name);
    table->SetTableName(file);
    return table;
}
} // namespace

TForm11::TForm11(TComponent* owner) : TForm(owner) {
    Name = "Form11";
    SetCaption("结算帐单");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetColor(clSkyBlue);
    SetBounds(0, 126, 1024, 610);

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 0, 0, 1024, 89);
    Panel1->SetAlign(alTop);
    CheckBox1 = NewControl<TCheckBox>(this, Panel1, "CheckBox1", 560, 8, 80, 17, "仅按名称");
    CheckBox2 = NewControl<TCheckBox>(this, Panel1, "CheckBox2", 650, 8, 90, 17, "已收含押金");
    CheckBox3 = NewControl<TCheckBox>(this, Panel1, "CheckBox3", 560, 32, 80, 17, "显示小计");
    // Shares its place with 显示小计: only one of them is visible at a time.
    CheckBox4 = NewControl<TCheckBox>(this, Panel1, "CheckBox4", 560, 32, 80, 17, "显示在租");
    CheckBox5 = NewControl<TCheckBox>(this, Panel1, "CheckBox5", 650, 32, 80, 17, "日期排序");
    CheckBox6 = NewControl<TCheckBox>(this, Panel1, "CheckBox6", 740, 8, 80, 17, "打印件数");
    CheckBox7 = NewControl<TCheckBox>(this, Panel1, "CheckBox7", 740, 32, 80, 17, "负数清零");
    CheckBox8 = NewControl<TCheckBox>(this, Panel1, "CheckBox8", 560, 56, 110, 17, "启用最少天数：");
    Edit1 = NewControl<TEdit>(this, Panel1, "Edit1", 672, 54, 40, 21, "0");
    Label18 = NewControl<TLabel>(this, Panel1, "Label18", 716, 58, 14, 13, "天");
    CheckBox9 = NewControl<TCheckBox>(this, Panel1, "CheckBox9", 940, 8, 70, 17, "增强色");

    Query1 = std::make_unique<TQuery>("Query1");
    Query1->SetSQL(
        "select m1,m18,m8,m14,m2,m3,m16,m11,m5,m4,m6,m7,m9,m13,m19 from tavo2t order by m1,m18,m8");
    Query2 = std::make_unique<TQuery>("Query2");
    Query3 = std::make_unique<TQuery>("Query3");
    Table1 = WorkTable("Table1", "tavo2t.DB");
    Table2 = WorkTable("Table2", "tavo2tr.DB");
    Table3 = WorkTable("Table3", "tavo21t.DB");
    Table4 = WorkTable("Table4", "tavo21ro.DB");
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Query1.get());
}
