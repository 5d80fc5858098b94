// The deleted-contracts window: layout and its list.
#include "shell/deleted_contracts_window.h"

#include "common/edit_password_gate.h"
#include "contracts/change_locks.h"
#include "contracts/contract_register_window.h"
#include "platform/vcl/layout.h"

TForm30* Form30 = nullptr;

TForm30::TForm30(TComponent* owner) : TForm(owner) {
    Name = "Form30";
    SetCaption("恢复删除");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetClientWidth(704);
    SetClientHeight(360);

    Label1 = NewControl<TLabel>(this, this, "Label1", 8, 8, 80, 13, "已删除合同：");
    Query1 = std::make_unique<TQuery>("Query1");
    // Rows are fetched as the grid needs them, so a long list of deleted contracts is not read in
    // whole when the window opens.
    Query1->SetRowsOnDemand(true); // a list of contracts keeps only what is shown
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Query1.get());
    // Wide enough for all seven columns beside a vertical scroll bar.
    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 8, 26, 688, 280);
    DBGrid1->SetDataSource(DataSource1.get());
    DBGrid1->SetReadOnly(true);
    struct Column {
        const char* field;
        const char* title;
        int width; // 0: the grid's default
    };
    // The query also selects m7 and m15, but only these seven fields get a column, in this order;
    // m15 is still needed because MarkChosen writes it.
    const Column columns[] = {{"m1", "合同号", 0},    {"m2", "客户名称", 142}, {"m4", "地址", 165},
                              {"m5", "电话", 75},     {"m6", "建帐日期", 0},   {"m14", "结算日期", 0},
                              {"m20", "合同类型", 79}};
    for (const Column& c : columns) {
        TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(c.field);
        column->Title.SetCaption(c.title);
        // A width of 0 leaves the grid's own width for that column, as for the contract number and
        // the two dates.
        if (c.width) column->SetWidth(c.width);
    }
    // The first column, the contract number, is shaded in the button-face colour.
    DBGrid1->Columns()[0]->SetColor(clBtnFace);
    Button1 = NewControl<TButton>(this, this, "Button1", 232, 320, 75, 25, "恢复还原");
    Button3 = NewControl<TButton>(this, this, "Button3", 332, 320, 75, 25, "彻底删除");
    Button2 = NewControl<TButton>(this, this, "Button2", 432, 320, 75, 25, "确定");

    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

void TForm30::OpenList() {
    Query1->Close();
    Query1->SetSQL(kDeletedContractsSql);
    Query1->Open();
}

// Works on the grid's current row: the new M15 is written through the live query, then the list is
// run again, so a contract set to 0 or 2 no longer matches m15=1 and drops out of the list. The
// first test keeps Edit from running on a closed or empty query.
bool TForm30::MarkChosen(int state) {
    if (!Query1->Active() || Query1->IsEmpty()) return false;
    Query1->Edit();
    Query1->FieldByName("m15")->SetAsInteger(state);
    Query1->Post();
    OpenList();
    return true;
}

// Back as a live contract, priced by the general list.
void TForm30::Button1Click(TObject*) {
    // State 0 makes the contract live again; the register window's list is then reopened in the
    // direction its first radio button shows and over its hidden range, so the restored contract
    // appears there.
    if (!MarkChosen(0)) return;
    TForm23& register_ = *Form23;
    OpenContractList(*register_.Query1,
                     register_.RadioButton1->Checked() ? ListDirection::RentOut : ListDirection::RentIn,
                     register_.HiddenRange());
}

void TForm30::Button3Click(TObject*) {
    // The chosen-row test comes before the gate, so an empty list never asks for the delete lock's
    // password.
    if (!Query1->Active() || Query1->IsEmpty()) return;
    if (!editPasswordGate(Locks->deleteLock, GateKind::SilentCheck)) return;
    // State 2 is written only after the gate on Locks->deleteLock passes.
    MarkChosen(2);
}

void TForm30::Button2Click(TObject*) {
    Close();
}
