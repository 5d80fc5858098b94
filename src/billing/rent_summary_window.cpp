// The rent summary window: its two choices, the grids over bkw.db and the return to its opener.
#include "billing/rent_summary_window.h"

#include <algorithm>
#include <string_view>

#include "billing/bill_window.h"
#include "billing/statement_views.h"
#include "contracts/current_contract.h"
#include "platform/db/database.h"
#include "platform/vcl/layout.h"
#include "settlement/settlement_window.h"
#include "shell/program_pictures.h"

TForm22* Form22 = nullptr;

namespace {

// Both grids are made at the same place over the same DataSource1 and Table1. DBGrid1, made last,
// covers DBGrid2, so the by-name view is shown by hiding DBGrid1. Only the mpje column is shown as
// money.
TDBGrid* MakeGrid(TForm22* form, const char* name, std::initializer_list<std::pair<const char*, const char*>> columns) {
    TDBGrid* grid = NewControl<TDBGrid>(form, form, name, 8, 40, 404, 330);
    for (const auto& [field, title] : columns) {
        TColumn* column = grid->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
        column->Title.SetColor(clInfoBk);
        column->SetMoney(std::string_view(field) == "mpje");
    }
    grid->SetReadOnly(true);
    grid->SetDataSource(form->DataSource1.get());
    return grid;
}

// The statement's rows other than the total; the bill's sheet is bound to the current contract.
const char* const kBillByCodeSql = "select m1,m2,m3,sum(m7) as m7 from tavo2t where m2<>'合计' "
                                   "group by m1,m2,m3 order by m1,m2,m3";
const char* const kBillByNameSql = "select m2,sum(m7) as m7 from tavo2t where m2<>'合计' group by m2 order by m2";
// The sheet queries take the contract as :contract, which GroupedSums sets. The bill queries read
// the statement table and take no parameter.
const char* const kSheetByCodeSql = "select M1,M2,M3,M4,M6,sum(M7) as m7 from tavo2 where M10=:contract "
                                    "group by M1,M2,M3,M4,M6 order by M1,M2,M3,M4,M6";
const char* const kSheetByNameSql =
    "select M2,sum(M7) as m7 from tavo2 where M10=:contract group by M2 order by M2";

} // namespace

TForm22::TForm22(TComponent* owner) : TForm(owner) {
    Name = "Form22";
    SetCaption("汇总统计");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    Font().SetName("宋体");
    Font().SetSize(9);
    SetClientWidth(420);
    SetClientHeight(420);

    // bkw.db is a work table: Refill empties and rewrites it for each view, and both grids read it
    // through DataSource1.
    Table1 = std::make_unique<TTable>("Table1", "bkw.db");
    Query1 = std::make_unique<TQuery>("Query1");
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Table1.get());

    RadioButton1 = NewControl<TRadioButton>(this, this, "RadioButton1", 16, 12, 130, 17, "按编号规格汇总");
    RadioButton2 = NewControl<TRadioButton>(this, this, "RadioButton2", 170, 12, 110, 17, "按名称汇总");
    RadioButton1->SetChecked(true);
    DBGrid2 = MakeGrid(this, "DBGrid2", {{"M2", "名称"}, {"mpje", "租金"}});
    DBGrid1 = MakeGrid(this, "DBGrid1", {{"M1", "编号"}, {"M2", "名称"}, {"M3", "规格"}, {"mpje", "租金"}});
    DBGrid1->Columns()[0]->SetWidth(88); // 14 characters of a code: the rent beside 规格 stays in sight
    DBGrid2->Columns()[0]->SetWidth(200);
    DBGrid2->Columns()[1]->SetWidth(150);
    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 172, 380, 75, 30, "");
    BitBtn1->SetGlyph(ProgramPicture("button_close.png"));

    RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
    RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
}

// Runs one grouped query and copies its rows into sums in the query's order. byCode must match the
// query, since only the by-code queries return m1 and m3. The query is closed before returning, so
// the next call starts from a fresh SQL text.
std::vector<TForm22::Sum> TForm22::GroupedSums(const std::string& sql, bool byCode) {
    Query1->Close();
    Query1->SetSQL(sql);
    // Only sheet queries carry :contract, and they are the ones chosen when openedFromBill is
    // zero, the same test as here.
    if (!openedFromBill) Query1->ParamByName("contract").SetAsString(Current->Number());
    Query1->Open();
    std::vector<Sum> sums;
    for (Query1->First(); !Query1->Eof(); Query1->Next()) {
        Sum& sum = sums.emplace_back();
        if (byCode) {
            sum.code = Query1->FieldByName("m1")->AsString();
            sum.size = Query1->FieldByName("m3")->AsString();
        }
        sum.name = Query1->FieldByName("m2")->AsString();
        sum.rent = Query1->FieldByName("m7")->AsFloat();
    }
    Query1->Close();
    return sums;
}

// Replaces every row of bkw.db with the sums, one row each in the order given, so the grid shows
// them in that order. An empty code or size leaves M1 or M3 unset.
void TForm22::Refill(const std::vector<Sum>& sums) {
    Table1->Close();
    TWriteBatch batch(Table1->Database());
    Table1->EmptyTable();
    Table1->Open();
    for (const Sum& sum : sums) {
        Table1->Append();
        if (!sum.code.empty()) Table1->FieldByName("M1")->SetAsString(sum.code);
        Table1->FieldByName("M2")->SetAsString(sum.name);
        if (!sum.size.empty()) Table1->FieldByName("M3")->SetAsString(sum.size);
        Table1->FieldByName("mpje")->SetAsFloat(TotalValue(sum.rent));
        Table1->Post();
    }
    Table1->First();
}

void TForm22::RadioButton1Click(TObject*) {
    // openedFromBill picks the statement's query or the contract sheet's query. The by-code view
    // needs DBGrid1 shown over DBGrid2.
    Refill(GroupedSums(openedFromBill ? kBillByCodeSql : kSheetByCodeSql, true));
    DBGrid1->Show();
}

void TForm22::RadioButton2Click(TObject*) {
    Refill(GroupedSums(openedFromBill ? kBillByNameSql : kSheetByNameSql, false));
    DBGrid1->Hide();
}

// Groups the listing by name in code rather than in SQL, because a row carrying kRepeatedName
// counts under the last real name above it. For example, rows (A, 10), (repeated, 5), (B, 3) give
// A 15 and B 3. A repeated name before any real one counts under an empty name.
void TForm22::SummariseListingByName() {
    // Later rows of a name carry a blank name: they count under the name above them.
    Query1->Close();
    Query1->SetSQL("select m2,m7 from tavo2t where m2<>'合计'");
    Query1->Open();
    std::vector<Sum> sums;
    std::string name;
    for (Query1->First(); !Query1->Eof(); Query1->Next()) {
        const std::string rowName = Query1->FieldByName("m2")->AsString();
        if (rowName != kRepeatedName) name = rowName;
        auto found = std::find_if(sums.begin(), sums.end(), [&name](const Sum& s) { return s.name == name; });
        // A name not met yet is added at the end with rent 0, so before sorting the sums keep the
        // order in which names were first seen.
        if (found == sums.end()) found = sums.insert(sums.end(), Sum{"", name, "", 0});
        found->rent += Query1->FieldByName("m7")->AsFloat();
    }
    Query1->Close();
    TextKeys keys;
    // The sort is stable, so names with the same key keep their first-seen order.
    std::stable_sort(sums.begin(), sums.end(),
                     [&keys](const Sum& a, const Sum& b) { return keys.Of(a.name) < keys.Of(b.name); });
    // The listing has only the by-name view, and ShowWithChoices shows the choices again.
    RadioButton1->Hide();
    RadioButton2->Hide();
    Refill(sums);
    DBGrid1->Hide();
}

void TForm22::ShowWithChoices() {
    RadioButton1->Show();
    RadioButton2->Show();
    // When RadioButton1 is already checked, its click is run directly, so the by-code view is
    // rebuilt from the current data before the window shows.
    if (RadioButton1->Checked())
        RadioButton1Click(this);
    else
        RadioButton1->SetChecked(true);
    Show();
}

// Hides the window and shows its opener: Form11 when openedFromBill is 1, and Form1 for any other
// value.
void TForm22::BitBtn1Click(TObject*) {
    Hide();
    if (openedFromBill == 1) Form11->Show();
    else Form1->Show();
}
