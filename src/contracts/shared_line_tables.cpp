// The shared line tables: opened once, their events passed to the window holding each one's grid, and
// the close that leaves no pending line behind.
#include "contracts/shared_line_tables.h"

#include "platform/vcl/dbgrid.h"

SharedLineTables* LineTables = nullptr;

LineTableHolder::~LineTableHolder() {
    if (LineTables) LineTables->Release(*this);
}

SharedLineTables::SharedLineTables(TComponent* owner) : TComponent(owner) {
    Name = "SharedLineTables";
    Open(SharedTable::Catalogue, "Table1", "tavo.DB", "m2<>'*'");
    Open(SharedTable::RentOut, "Table2", "tavo21.DB", "");
    Open(SharedTable::Return, "Table5", "tavo21.DB", "");
    Open(SharedTable::Sheet, "Table3", "tavo2.DB", "m10='000001'");
}

SharedLineTables::~SharedLineTables() {
    if (LineTables == this) LineTables = nullptr;
}

void SharedLineTables::Open(SharedTable which, const char* name, const char* file, const char* filter) {
    Slot& s = slot(which);
    s.table = std::make_unique<TTable>(name, file);
    TTable& table = *s.table;
    table.SetFilter(filter);
    table.SetFiltered(true);
    // Every command filters the movement lines before it shows them: all of them are only counted here.
    table.SetIdsWhenNeeded(which == SharedTable::RentOut || which == SharedTable::Return);
    table.Open();
    // Every event goes to the holder of the moment; none reaches a window that holds nothing.
    auto to = [&s](void (LineTableHolder::*event)(TDataSet&)) {
        return [&s, event](TDataSet* dataSet) {
            if (s.holder) (s.holder->*event)(*dataSet);
        };
    };
    table.BeforeScroll = to(&LineTableHolder::HeldBeforeScroll);
    table.AfterScroll = to(&LineTableHolder::HeldAfterScroll);
    table.OnNewRecord = to(&LineTableHolder::HeldNewRecord);
    table.BeforeEdit = to(&LineTableHolder::HeldBeforeEdit);
    table.AfterEdit = to(&LineTableHolder::HeldAfterEdit);
    table.BeforePost = to(&LineTableHolder::HeldBeforePost);
    table.BeforeDelete = to(&LineTableHolder::HeldBeforeDelete);
}

void SharedLineTables::Hold(SharedTable which, LineTableHolder& holder) {
    slot(which).holder = &holder;
}

void SharedLineTables::Release(const LineTableHolder& holder) {
    for (Slot& s : slots_)
        if (s.holder == &holder) s.holder = nullptr;
}

TDBGrid* SharedLineTables::ShownIn(const Slot& s) {
    TDBGrid* grid = s.holder ? &s.holder->HeldGrid() : nullptr;
    return grid && grid->DataSet() == s.table.get() ? grid : nullptr;
}

LineEnd SharedLineTables::CloseLine(SharedTable which) {
    TDBGrid* grid = ShownIn(slot(which));
    const LineEnd end = grid ? grid->Line().Close() : LineEnd::Nothing;
    // A line no grid shows now (the subtotal view shows another data set) goes with the window too.
    DropLine(Table(which));
    return end;
}

void SharedLineTables::DropLine(const TDataSet& table) {
    for (Slot& s : slots_) {
        if (s.table.get() != &table) continue;
        if (TDBGrid* grid = ShownIn(s))
            grid->Line().Drop();
        else if (s.table->State() == dsEdit || s.table->State() == dsInsert)
            s.table->Cancel();
    }
}
