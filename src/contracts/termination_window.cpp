// The termination window: layout, the two lists, terminating, taking back and the way back to the register.
#include "contracts/termination_window.h"

#include "contracts/contract_details_window.h"
#include "contracts/contract_rules.h"
#include "contracts/current_contract.h"
#include "contracts/movement_lines.h"
#include "contracts/shared_line_tables.h"
#include "platform/db/filter.h"
#include "platform/vcl/layout.h"
#include "settlement/settlement_window.h"
#include "shell/main_window.h"
#include "shell/program_pictures.h"

TForm31* Form31 = nullptr;

namespace {

// Both lists select the same columns and keep the same m15<1 test and the same opening-date
// bounds, with both ends inclusive. They differ only in the m11 test, and a null m11 falls on the
// not-terminated side, so each such contract appears in exactly one list.
const char* const kTerminatedSql = "select m1,m2,m4,m5,m6,m7,m14,m15,m11,m20 from tavo3 where m15<1 and "
                                   "m11='是' and m6>=:date1 and m6<=:date2";
// A blank mark counts as not terminated.
const char* const kNotTerminatedSql = "select m1,m2,m4,m5,m6,m7,m14,m15,m11,m20 from tavo3 where m15<1 and "
                                      "ifnull(m11,'')<>'是' and m6>=:date1 and m6<=:date2";

// Both grids are built the same way and differ only in position and data source. They are
// read-only, so a list changes only through Mark.
TDBGrid* MakeList(TForm31* form, const char* name, int left, TDataSource* source) {
    auto* grid = NewControl<TDBGrid>(form, form, name, left, 30, 360, 400);
    grid->SetDataSource(source);
    grid->SetReadOnly(true);
    const char* const columns[][2] = {{"M1", "合同号"},    {"M2", "客户名称"}, {"M4", "地址"},
                                      {"M5", "电话"},      {"M6", "建帐日期"}, {"M14", "结算日期"},
                                      {"M20", "合同类型"}, {"M7", ""}};
    for (const auto& [field, title] : columns) {
        TColumn* column = grid->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
    }
    // Widths for the first seven columns, in the order listed above. The eighth column, M7, is
    // fetched by the query but hidden.
    const int widths[] = {64, 90, 90, 74, 76, 76, 64};
    for (int i = 0; i < 7; ++i)
        grid->Columns()[i]->SetWidth(widths[i]);
    grid->Columns()[7]->SetVisible(false);
    return grid;
}

void OpenList(TQuery& query, const char* sql, const OpeningRange& range) {
    // The query is closed before its SQL and date parameters change, then reopened so it runs with
    // them.
    query.Close();
    query.SetSQL(sql);
    query.ParamByName("date1").SetAsDate(range.from);
    query.ParamByName("date2").SetAsDate(range.to);
    query.Open();
}

} // namespace

TForm31::TForm31(TComponent* owner) : TForm(owner) {
    Name = "Form31";
    SetCaption("合同终结");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetClientWidth(792);
    SetClientHeight(486);

    Query1 = std::make_unique<TQuery>("Query1");
    Query2 = std::make_unique<TQuery>("Query2");
    // Lists of every contract keep only what is shown.
    Query1->SetRowsOnDemand(true);
    Query2->SetRowsOnDemand(true);
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Query1.get());
    DataSource2 = std::make_unique<TDataSource>("DataSource2");
    DataSource2->SetDataSet(Query2.get());

    Label1 = NewControl<TLabel>(this, this, "Label1", 8, 10, 80, 13, "已终结合同：");
    DBGrid1 = MakeList(this, "DBGrid1", 8, DataSource1.get());
    Label2 = NewControl<TLabel>(this, this, "Label2", 424, 10, 80, 13, "未终结合同：");
    DBGrid2 = MakeList(this, "DBGrid2", 424, DataSource2.get());
    SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1", 376, 170, 40, 32);
    SpeedButton1->SetGlyph(ProgramPicture("arrow_left.png"));
    SpeedButton2 = NewControl<TSpeedButton>(this, this, "SpeedButton2", 376, 220, 40, 32);
    SpeedButton2->SetGlyph(ProgramPicture("arrow_right.png"));
    SpeedButton3 = NewControl<TSpeedButton>(this, this, "SpeedButton3", 8, 444, 60, 30, "帮助");
    BitBtn4 = NewControl<TBitBtn>(this, this, "BitBtn4", 700, 442, 75, 36);
    BitBtn4->SetGlyph(ProgramPicture("button_back.png"));

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 80, 160, 632, 130);
    Label3 = NewControl<TLabel>(this, Panel1, "Label3", 16, 16, 600, 13,
                                "选中合同号，点击左箭头进行合同终结；点右箭头重新划入未终结合同。");
    Label4 = NewControl<TLabel>(this, Panel1, "Label4", 16, 40, 600, 13,
                                "合同终结后结算日期将不能更改，如需更改需要先划入未终结合同，然后");
    Label5 = NewControl<TLabel>(this, Panel1, "Label5", 16, 64, 600, 13,
                                "在结算单中重新选择结算截止日期，并进行结算。");
    Button2 = NewControl<TButton>(this, Panel1, "Button2", 278, 92, 75, 25, "关闭");
    Panel1->SetVisible(false);

    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    BitBtn4->OnClick = [this](TObject* s) { BitBtn4Click(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
}

void TForm31::OpenLists(const OpeningRange& range) {
    OpenList(*Query1, kTerminatedSql, range);
    OpenList(*Query2, kNotTerminatedSql, range);
}

// Mark works on the list's current row. Post must come before OpenLists, because OpenLists closes
// and reruns both queries, and that rerun is what moves the row into the other list. The range is
// read from Form23 again, not kept here.
void TForm31::Mark(TQuery& list, const char* mark) {
    list.Edit();
    list.FieldByName("m11")->SetAsString(mark);
    list.Post();
    OpenLists(Form23->HiddenRange());
}

void TForm31::SpeedButton1Click(TObject*) {
    if (!Query2->Active() || Query2->IsEmpty()) return;
    // A null m14 (the 结算日期 column) means the contract has no settlement yet. The settlement window
    // is set up for it first, and the terminated mark is still set afterwards.
    if (Query2->FieldByName("m14")->IsNull()) PrepareFirstSettlement(Query2->FieldByName("m1")->AsString());
    Mark(*Query2, kTerminatedMark);
}

void TForm31::SpeedButton2Click(TObject*) {
    if (!Query1->Active() || Query1->IsEmpty()) return;
    // Taking a contract back only changes its mark; no settlement step is done.
    Mark(*Query1, kNotTerminatedMark);
}

void TForm31::PrepareFirstSettlement(const std::string& number) {
    // The register is hidden here; the settlement window is shown at the end.
    Form23->Hide();
    TForm1& settlement = *Form1;
    // contractStampGuard is set to 1 before any settlement control is changed.
    Current->contractStampGuard = 1;
    settlement.RadioButton2->SetChecked(true);
    settlement.RadioButton3->SetChecked(true);
    settlement.Edit4->SetText("");
    Form2->Edit1->SetText(number);
    TTable& contracts = *Form15->Table1;
    // Locate finds the contract row case-insensitively by M1. The M2 and M3 values read below come
    // from whichever row the table is on afterwards.
    contracts.Locate("M1", {Variant(number)}, loCaseInsensitive);
    auto text = [&](const char* field) { return contracts.FieldByName(field)->AsString(); };
    Current->Set(text("M2"), Form2->Edit1->Text());
    settlement.Edit2->SetText(text("M3"));
    const std::string contract = Form2->Edit1->Text();
    // The three shared line tables are filtered to this contract before the settlement window
    // shows. Rent-out and return lines are filtered by kind; sheet lines are filtered by m10, with
    // the number quoted.
    LineTables->RentOutLines().SetFilter(ContractLinesFilter(contract, lkRentOut));
    LineTables->SheetLines().SetFilter("m10=" + QuotedStr(contract));
    LineTables->ReturnLines().SetFilter(ContractLinesFilter(contract, lkReturn));
    Form2->ShowContractInformation(contracts);
    settlement.Show();
}

void TForm31::SpeedButton3Click(TObject*) {
    Panel1->SetVisible(true);
}

void TForm31::Button2Click(TObject*) {
    Panel1->SetVisible(false);
}

void TForm31::BitBtn4Click(TObject*) {
    // Close runs FormCloseQuery, which already shows the register. After that, ShowDirectionList
    // is called, gridEditing is cleared, and the register is shown again.
    Close();
    Form23->ShowDirectionList();
    LineTables->gridEditing = 0;
    Form23->Show();
}

// canClose is left as it is, so the close goes ahead, and the register is shown on every close of
// this window.
void TForm31::FormCloseQuery(TObject*, bool&) {
    Form23->Show();
}
