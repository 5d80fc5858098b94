// The return situation window: layout and its data sets.
#include "billing/return_status_window.h"

#include "contracts/movement_lines.h"
#include "platform/vcl/layout.h"
#include "shell/main_window.h"

TForm13* Form13 = nullptr;

namespace {

void AddColumns(TDBGrid* grid, std::initializer_list<std::pair<const char*, const char*>> columns) {
    for (const auto& [field, title] : columns) {
        TColumn* column = grid->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
    }
    grid->SetReadOnly(true);
}

} // namespace

TForm13::TForm13(TComponent* owner) : TForm(owner) {
    Name = "Form13";
    SetCaption("退还情况");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    Font().SetName("宋体");
    Font().SetSize(9);
    SetClientWidth(782);
    SetClientHeight(520);

    Label4 = NewControl<TLabel>(this, this, "Label4", 8, 14, 64, 13, "客户名称：");
    Edit1 = NewControl<TEdit>(this, this, "Edit1", 72, 10, 180, 21);
    Label5 = NewControl<TLabel>(this, this, "Label5", 264, 14, 64, 13, "合 同 号：");
    Edit3 = NewControl<TEdit>(this, this, "Edit3", 328, 10, 130, 21);
    for (TEdit* e : {Edit1, Edit3}) {
        e->SetReadOnly(true);
        e->SetEnabled(false);
    }
    CheckBox1 = NewControl<TCheckBox>(this, this, "CheckBox1", 476, 12, 140, 17, "仅显示未退或多退");
    SpeedButton13 = NewControl<TSpeedButton>(this, this, "SpeedButton13", 640, 7, 80, 27, "选择合同");
    SpeedButton13->SetFlat(true);
    Label6 = NewControl<TLabel>(this, this, "Label6", 8, 46, 64, 13, "起始日期：");
    DateTimePicker1 = NewControl<TDateTimePicker>(this, this, "DateTimePicker1", 72, 42, 110, 21);
    CheckBox2 = NewControl<TCheckBox>(this, this, "CheckBox2", 190, 44, 80, 17, "最早日期");
    Label7 = NewControl<TLabel>(this, this, "Label7", 280, 46, 64, 13, "截止日期：");
    DateTimePicker2 = NewControl<TDateTimePicker>(this, this, "DateTimePicker2", 344, 42, 110, 21);
    BitBtn7 = NewControl<TBitBtn>(this, this, "BitBtn7", 470, 39, 80, 27, "重新统计");

    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 0, 72, 781, 241);
    AddColumns(DBGrid1, {{"M1", "编号"},
                         {"M2", "名称"},
                         {"M3", "规格"},
                         {"M4", "单位"},
                         {"jzjs", "结转件数"},
                         {"jzsl", "结转数量"},
                         {"M16", "出库件数"},
                         {"M17", "出库数量"},
                         {"M11", "退库件数"},
                         {"M5", "退库数量"},
                         {"wtgs", "未退件数"},
                         {"wtsl", "未退数量"}});
    for (int i = 0; i < DBGrid1->Columns().Count(); ++i)
        DBGrid1->Columns()[i]->Title.SetColor(clInfoBk);
    DBGrid1->Columns()[0]->SetColor(clInfoBk);

    Label1 = NewControl<TLabel>(this, this, "Label1", 8, 320, 80, 13, "丢失/折算：");
    DBGrid2 = NewControl<TDBGrid>(this, this, "DBGrid2", 0, 336, 781, 130);
    AddColumns(DBGrid2, {{"M1", "编号"},
                         {"M8", "日期"},
                         {"M2", "名称"},
                         {"M3", "规格"},
                         {"M11", "件数"},
                         {"M5", "数量"},
                         {"M6", "日租金"},
                         {"M4", "单位"},
                         {"M9", "单价"},
                         {"M13", "赔偿金额"},
                         {"M19", "类型"}});
    BitBtn5 = NewControl<TBitBtn>(this, this, "BitBtn5", 8, 476, 60, 27, "取消");
    Label3 = NewControl<TLabel>(this, this, "Label3", 80, 483, 40, 13, "合计：");
    Edit2 = NewControl<TEdit>(this, this, "Edit2", 120, 479, 120, 21);
    struct Command {
        TBitBtn*& button;
        const char* name;
        const char* caption;
    };
    const Command commands[] = {{BitBtn3, "BitBtn3", "丢失处理"},    {BitBtn8, "BitBtn8", "折算处理"},
                                {BitBtn1, "BitBtn1", "打印预览"},    {BitBtn2, "BitBtn2", "打   印"},
                                {BitBtn10, "BitBtn10", "生成Excel"}, {BitBtn6, "BitBtn6", "帮   助"},
                                {BitBtn11, "BitBtn11", "关   闭"}};
    int left = 278;
    for (const Command& c : commands) {
        c.button = NewControl<TBitBtn>(this, this, c.name, left, 476, 68, 27, c.caption);
        left += 72;
    }

    Table2 = std::make_unique<TTable>("Table2");
    Table2->SetTableName("tavo21.DB");
    Table2->SetFilter(LossAndConversionFilter(""));
    Table2->SetFiltered(true);
    Table2->Open();
    DataSource2 = std::make_unique<TDataSource>("DataSource2");
    DataSource2->SetDataSet(Table2.get());
    DBGrid2->SetDataSource(DataSource2.get());
    Query1 = std::make_unique<TQuery>("Query1");

    BitBtn7->OnClick = [this](TObject* s) { BitBtn7Click(s); };
    BitBtn11->OnClick = [this](TObject* s) { BitBtn11Click(s); };
    SpeedButton13->OnClick = [this](TObject* s) { SpeedButton13Click(s); };
}

void TForm13::SpeedButton13Click(TObject*) {
    Form2->RequestContractPick(*this, Form2->pendingReturnStatus);
}

void TForm13::BitBtn7Click(TObject*) {
    // The recount comes with the return situation's work tables.
}

void TForm13::BitBtn11Click(TObject*) {
    Close();
}
