// The stock window: its layout, the catalogue filter while it is open, the name list and its buttons.
#include "stock/stock_window.h"

#include "contracts/shared_line_tables.h"
#include "platform/db/filter.h"
#include "platform/vcl/layout.h"
#include "shell/main_window.h"
#include "stock/initial_stock_window.h"
#include "stock/purchases_window.h"
#include "stock/stock_take_window.h"

TForm44* Form44 = nullptr;

namespace {

struct StockColumn {
    const char* field;
    const char* title;
    int width; // the whole title shown
};
// The sign in each title is how that component enters 库存件数, as StockPieces adds and subtracts
// them.
const StockColumn kColumns[] = {
    {"bh", "编号", 70},          {"mc", "名称", 80},       {"gg", "规格", 80},       {"cs", "初始件数", 64},
    {"jzr", "+ 净租入件数", 88}, {"pk", "- 盘亏件数", 76}, {"py", "+ 盘盈件数", 76}, {"xs", "- 销售件数", 76},
    {"gj", "+ 购进件数", 76},    {"zy", "- 在用件数", 76}, {"ds", "- 丢失件数", 76}, {"zs", "+ 折算件数", 76},
    {"kcjs", "库存件数", 64},    {"kcsl", "库存数量", 64}, {"dw", "单位", 40},
};

} // namespace

TForm44::TForm44(TComponent* owner) : TForm(owner) {
    Name = "Form44";
    SetCaption("库存管理");
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(792);
    SetClientHeight(473);
    SetWindowState(wsMaximized);

    Table1 = std::make_unique<TTable>("Table1", "kc.DB");
    // Filtering stays on so a picked name can narrow the grid; the summary sets the filter to ""
    // to show every row again.
    Table1->SetFiltered(true);
    Table1->SetFilterOptions(foNoPartialCompare); // a name ending in "*" is that name only
    Query1 = std::make_unique<TQuery>("Query1");
    Query2 = std::make_unique<TQuery>("Query2");
    // Lists each name of kc.DB once for the list box; the summary reopens it so the list follows
    // the refilled table.
    Query2->SetSQL("select mc from kc group by mc");
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Table1.get());
    DataSource2 = std::make_unique<TDataSource>("DataSource2");
    DataSource2->SetDataSet(Query2.get());

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 0, 0, 792, 41);
    Panel1->SetAlign(alTop);
    int left = 8;
    // Each button is 90 px wide and the next starts 96 px further right, leaving a 6 px gap from
    // left 8 on.
    auto button = [&](const char* name, const char* caption) {
        TBitBtn* made = NewControl<TBitBtn>(this, Panel1, name, left, 6, 90, 28, caption);
        left += 96;
        return made;
    };
    BitBtn2 = button("BitBtn2", "初始库存");
    BitBtn4 = button("BitBtn4", "器材购进");
    BitBtn5 = button("BitBtn5", "盘亏盘盈");
    BitBtn1 = button("BitBtn1", "汇总统计");
    BitBtn6 = button("BitBtn6", "生成Excel");
    BitBtn3 = button("BitBtn3", "关    闭");

    DBLookupListBox1 = NewControl<TDBLookupListBox>(this, this, "DBLookupListBox1", 0, 41, 140, 432);
    DBLookupListBox1->SetAlign(alLeft);
    DBLookupListBox1->Font().SetSize(11); // 15 px
    DBLookupListBox1->SetListSource(DataSource2.get());
    DBLookupListBox1->SetKeyField("mc");
    DBLookupListBox1->SetListField("mc");

    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1", 140, 41, 652, 432);
    DBGrid1->SetAlign(alClient);
    // The grid is read-only; kc.DB changes only through the summary, which empties and refills it.
    DBGrid1->SetReadOnly(true);
    for (const StockColumn& c : kColumns) {
        TColumn* column = DBGrid1->Columns().Add();
        column->SetFieldName(c.field);
        column->Title.SetCaption(c.title);
        column->Title.SetColor(clInfoBk);
        column->SetWidth(c.width);
    }
    DBGrid1->SetDataSource(DataSource1.get());

    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
    BitBtn4->OnClick = [this](TObject* s) { BitBtn4Click(s); };
    BitBtn5->OnClick = [this](TObject* s) { BitBtn5Click(s); };
    BitBtn6->OnClick = [this](TObject* s) { BitBtn6Click(s); };
    BitBtn3->OnClick = [this](TObject* s) { BitBtn3Click(s); };
    DBLookupListBox1->OnClick = [this](TObject* s) { DBLookupListBox1Click(s); };
}

void TForm44::FormShow(TObject*) {
    // While this window is shown, the catalogue lists only the general list's equipment rows.
    LineTables->Catalogue().SetFilter(kStockCatalogueFilter);
}

// The catalogue goes back to the current contract's price list, also when a contract was picked while
// the window was open.
void TForm44::FormCloseQuery(TObject*, bool&) {
    // canClose is left as it is, so closing always goes ahead after the filter is reset.
    LineTables->Catalogue().SetFilter(CurrentContractCatalogueFilter());
}

void TForm44::DBLookupListBox1Click(TObject*) {
    // The filter matches the picked name exactly; the quoting keeps quotes inside a name from
    // ending the text.
    Table1->SetFilter("mc=" + QuotedStr(DBLookupListBox1->KeyValue().Text()));
}

// The opening stock is typed into the general list's equipment rows; closing this window puts the
// catalogue's filter back.
void TForm44::BitBtn2Click(TObject*) {
    LineTables->Catalogue().SetFilter(kStockCatalogueFilter);
    // ShowModal keeps this window waiting until Form46 closes.
    Form46->ShowModal();
}

void TForm44::BitBtn4Click(TObject*) {
    // The purchases total is recomputed over every amount, negative ones included, each time the
    // window is opened.
    Form47->RecomputeTotal(StockRegisterForm::TotalRule::AllAmounts);
    Form47->Show();
}

void TForm44::BitBtn5Click(TObject*) {
    // Shown modeless, so the stock window stays usable beside it.
    Form48->Show();
}

void TForm44::BitBtn3Click(TObject*) {
    Close();
}
