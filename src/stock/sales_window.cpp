// The sales window: layout, its two tables and the line grid.
#include "stock/sales_window.h"

#include "platform/vcl/layout.h"

TForm5* Form5 = nullptr;

namespace {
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

    Table3 = OpenTable("Table3", "tavo5.DB");
    Table1 = OpenTable("Table1", "tavo4.DB");
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Table1.get());

    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 8, 44, 715, 300);
    DBGrid1->SetDataSource(DataSource1.get());
    const char* const columns[][2] = {{"M7", "编号"},  {"M9", "日期"}, {"M1", "名称"}, {"M2", "规格"},
                                      {"M10", "件数"}, {"M4", "数量"}, {"M3", "单位"}, {"M5", "单价"},
                                      {"M6", "金额"},  {"M11", "备注"}};
    for (const auto& [field, title] : columns) {
        TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
    }
    DBGrid1->Columns()[6]->PickList.Assign({"M2", "吨", "块", "M", "根", "个"});
}
