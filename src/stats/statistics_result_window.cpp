// The statistics result windows' common frame: grids, layout choice, help panel and closing.
#include "stats/statistics_result_window.h"

#include <string_view>

#include "platform/db/database.h"
#include "platform/sys/heap.h"
#include "platform/vcl/layout.h"
#include "shell/program_pictures.h"

namespace {

// Builds one read-only grid with its top-left corner at (8, 72), 776 wide and height tall. The
// columns are added in list order, and each column title gets the info colour. The money flag goes
// to every column alike. Only a field named exactly m12 gets a fixed width of 112, and every other
// column keeps its default width.
TDBGrid* MakeGrid(TForm* form, const char* name, TDataSource* source, const GridColumns& columns, int height,
                  bool money) {
    TDBGrid* grid = NewControl<TDBGrid>(form, form, name, 8, 72, 776, height);
    for (const auto& [field, title] : columns) {
        TColumn* column = grid->Columns().Add();
        column->SetFieldName(field);
        column->Title.SetCaption(title);
        column->Title.SetColor(clInfoBk);
        column->SetMoney(money);
        // The customer's name narrower than a long text's, the dates as wide as they are: the amounts of a
        // contract, with the item and its rent in 纵向排列, stay in sight beside them.
        if (std::string_view(field) == "m12") column->SetWidth(112);
    }
    // Indexes column 0, so columns must hold at least one pair. This gives the first column's
    // cells the same colour as the titles.
    grid->Columns()[0]->SetColor(clInfoBk);
    grid->SetReadOnly(true);
    // The data source is attached last, after the columns are set up, and it is the only link from
    // the grid to its rows.
    grid->SetDataSource(source);
    return grid;
}

} // namespace

// Look holds everything that differs between the result windows. rerun is stored and called by
// every layout button, so it must hold a target. Calling an empty std::function throws
// std::bad_function_call.
TStatisticsResultWindow::TStatisticsResultWindow(TComponent* owner, const Look& look, std::function<void()> rerun)
    : TForm(owner), rerun_(std::move(rerun)) {
    Name = look.name;
    SetCaption(look.caption);
    SetBorderStyle(look.border);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    Font().SetName("宋体");
    Font().SetSize(9);
    SetClientWidth(792);
    SetClientHeight(look.clientHeight);

    // DataSource1 over Table1 feeds DBGrid1 and DBGrid2, and DataSource2 over Query1 feeds
    // DBGrid3. Neither dataset is opened here.
    Table1 = std::make_unique<TTable>("Table1", "tavot.db");
    Query1 = std::make_unique<TQuery>("Query1");
    DataSource1 = std::make_unique<TDataSource>("DataSource1");
    DataSource1->SetDataSet(Table1.get());
    DataSource2 = std::make_unique<TDataSource>("DataSource2");
    DataSource2->SetDataSet(Query1.get());

    Label2 = NewControl<TLabel>(this, this, "Label2", 330, 10, 132, 20, look.heading);
    Label2->Font().SetStyle(fsBold);
    Label2->Font().SetSize(12); // 16 pixels
    RadioButton2 = NewControl<TRadioButton>(this, this, "RadioButton2", 16, 44, 80, 17, "纵向排列");
    RadioButton1 = NewControl<TRadioButton>(this, this, "RadioButton1", 112, 44, 80, 17, "横向排列");
    RadioButton3 = NewControl<TRadioButton>(this, this, "RadioButton3", 208, 44, 80, 17, "汇总统计");
    // 纵向排列 starts checked. The constructor sets this before any OnClick is attached, so it does
    // not trigger a rerun.
    RadioButton2->SetChecked(true);
    // Without unitLabel, Label1 stays nullptr.
    if (look.unitLabel) Label1 = NewControl<TLabel>(this, this, "Label1", 720, 52, 64, 14, "单位：元");
    BitBtn2 = NewControl<TBitBtn>(this, this, "BitBtn2", 572, 8, 100, 28, "帮    助");
    BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 684, 8, 100, 28, "关    闭");
    BitBtn1->SetGlyph(ProgramPicture("button_close.png"));

    // The grids fill the height under the layout row, leaving 8 pixels at the bottom. For example,
    // clientHeight 480 gives 400, so each grid runs from 72 down to 472.
    const int gridHeight = look.clientHeight - 80;
    // All three grids share the same rectangle and lie on top of one another. The unitLabel flag
    // that shows 单位：元 also makes their columns money columns.
    DBGrid1 = MakeGrid(this, "DBGrid1", DataSource1.get(), look.byClass, gridHeight, look.unitLabel);
    DBGrid3 = MakeGrid(this, "DBGrid3", DataSource2.get(), look.byItem, gridHeight, look.unitLabel);
    DBGrid2 = MakeGrid(this, "DBGrid2", DataSource1.get(), look.byName, gridHeight, look.unitLabel);

    // The help panel starts hidden. Its lines go 22 pixels apart from 14, so four lines sit at 14,
    // 36, 58 and 80 and end at 94, above Button2 at 112.
    Panel1 = NewControl<TPanel>(this, this, "Panel1", 196, 200, 400, 150);
    Panel1->SetVisible(false);
    int top = 14;
    for (const char* line : look.help) {
        NewControl<TLabel>(this, Panel1, "", 16, top, 370, 14, line);
        top += 22;
    }
    Button2 = NewControl<TButton>(this, Panel1, "Button2", 162, 112, 75, 25, "关闭");

    // Each of the three layout buttons does only one thing, calling rerun_. Handlers are attached
    // after every control exists.
    RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
    RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
    RadioButton3->OnClick = [this](TObject* s) { RadioButton3Click(s); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    // FormHide runs on every hide, whether it comes from BitBtn1 or anywhere else.
    OnHide = [this](TObject* s) { FormHide(s); };
}

void TStatisticsResultWindow::RadioButton1Click(TObject*) {
    rerun_();
}

void TStatisticsResultWindow::RadioButton2Click(TObject*) {
    rerun_();
}

void TStatisticsResultWindow::RadioButton3Click(TObject*) {
    rerun_();
}

void TStatisticsResultWindow::BitBtn1Click(TObject*) {
    Hide();
}

void TStatisticsResultWindow::BitBtn2Click(TObject*) {
    // Show alone is not enough, because the panel also has to be raised over the grids.
    Panel1->Show();
    Panel1->BringToFront();
}

void TStatisticsResultWindow::Button2Click(TObject*) {
    Panel1->Hide();
}

// Only a run of the report shows the window again, and it reads its rows anew: a closed window holds none.
void TStatisticsResultWindow::FormHide(TObject*) {
    // The opened file's name is read while Table1 is still open, before Close.
    const std::string shown = Table1->OpenedFile();
    Query1->Close();
    Table1->Close();
    Table1->Database().ReleaseCachedPages(shown); // the books' pages stay for the next report
    // Freed memory is given back only after both datasets are closed.
    GiveBackFreedMemory();
}
