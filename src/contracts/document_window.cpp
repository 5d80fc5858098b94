// The document windows: frame, line grid and the grid's key handling.
#include "contracts/document_window.h"

#include "common/read_aloud.h"
#include "platform/vcl/layout.h"
#include "settlement/settlement_window.h"
#include "shell/settings_window.h"
#include "shell/video_window.h"

TForm18* Form18 = nullptr;
TForm19* Form19 = nullptr;

TDocumentWindow::TDocumentWindow(TComponent* owner, const char* name, const char* caption) : TForm(owner) {
    Name = name;
    SetCaption(caption);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetClientWidth(792);
    SetClientHeight(541);

    CheckBox2 = NewControl<TCheckBox>(this, this, "CheckBox2", 600, 96, 80, 17, "朗读数字");
}

TDBGrid* TDocumentWindow::MakeLineGrid(const char* name, bool returnLines) {
    auto* grid = NewControl<TDBGrid>(this, this, name, 8, 120, 776, 370);
    const char* const columns[][2] = {
        {"M1", "编号"},
        {"M8", returnLines ? "退库日期" : "出库日期"},
        {"M2", "名称"},
        {"M3", "规格"},
        {returnLines ? "M11" : "M16", "件数"},
        {returnLines ? "M5" : "M17", "数量"},
        {"M4", "单位"},
        {"M6", "日租金"},
        {"M9", "费用单价"},
        {"M13", "其它应收"},
        {"M19", "备注"},
    };
    for (const auto& [field, title] : columns) {
        TColumn* column = grid->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
    }
    grid->Columns()[0]->DropDownRows = 30;
    grid->Columns()[2]->DropDownRows = 20;
    TColumn* remark = grid->Columns()[10];
    if (returnLines) {
        remark->PickList.Assign({"修理费", "运费", "卸车费", "调直修理", "缺失修理", "打眼处理", "清理上油",
                                 "清理灰尘", "报废理赔", "缺档", "缺螺丝", "其它"});
        remark->DropDownRows = 9;
    } else {
        remark->PickList.Assign({"运费", "装车费", "清理上油", "袋子费", "打包带", "其它"});
    }
    return grid;
}

void TDocumentWindow::LineGridKeyDown(TDBGrid* grid, WORD& key, TShiftState shift) {
    gridEnterKey(kDocumentGridKeys, KeyFlags(), Form16->RadioGroup1->ItemIndex(), grid->SelectedIndex(), key,
                 shift);
}

void TDocumentWindow::LineGridColEnter() {
    Form1->gridEditing = 1;
}

void TDocumentWindow::LineGridKeyPress(char32_t key) {
    lineModified = 1;
    Form1->gridEditing = 1;
    if (CheckBox2->Checked()) readAloudDigit(key, Form45->MediaPlayer1, Form1->programFolder);
}

TForm18::TForm18(TComponent* owner) : TDocumentWindow(owner, "Form18", "出租单") {
    DBGrid2 = MakeLineGrid("DBGrid2", false);
    DBGrid2->SetDataSource(Form1->DataSource2.get());

    DBGrid2->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid2KeyDown(s, k, sh); };
    DBGrid2->OnCellClick = [this](TColumn* c) { DBGrid2CellClick(c); };
    DBGrid2->OnColEnter = [this](TObject* s) { DBGrid2ColEnter(s); };
    DBGrid2->OnKeyPress = [this](TObject* s, char32_t& k) { DBGrid2KeyPress(s, k); };
}

void TForm18::DBGrid2KeyDown(TObject*, WORD& key, TShiftState shift) {
    LineGridKeyDown(DBGrid2, key, shift);
}

void TForm18::DBGrid2CellClick(TColumn*) {
    gridCellClick(KeyFlags());
}

void TForm18::DBGrid2ColEnter(TObject*) {
    LineGridColEnter();
}

void TForm18::DBGrid2KeyPress(TObject*, char32_t& key) {
    LineGridKeyPress(key);
}

TForm19::TForm19(TComponent* owner) : TDocumentWindow(owner, "Form19", "退租单") {
    DBGrid1 = MakeLineGrid("DBGrid1", true);
    DBGrid1->SetDataSource(Form1->DataSource4.get());

    DBGrid1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBGrid1KeyDown(s, k, sh); };
    DBGrid1->OnCellClick = [this](TColumn* c) { DBGrid1CellClick(c); };
    DBGrid1->OnColEnter = [this](TObject* s) { DBGrid1ColEnter(s); };
    DBGrid1->OnKeyPress = [this](TObject* s, char32_t& k) { DBGrid1KeyPress(s, k); };
}

void TForm19::DBGrid1KeyDown(TObject*, WORD& key, TShiftState shift) {
    LineGridKeyDown(DBGrid1, key, shift);
}

// Unlike the rent-out grid's, the click leaves movedByKey to the Enter it injects.
void TForm19::DBGrid1CellClick(TColumn*) {
    gridCellClick({nullptr, nullptr, &skipNextEnter});
}

void TForm19::DBGrid1ColEnter(TObject*) {
    LineGridColEnter();
}

void TForm19::DBGrid1KeyPress(TObject*, char32_t& key) {
    LineGridKeyPress(key);
}
