// The line tables that several windows show in their grids: the catalogue (initial stock), the rent-out and
// return lines (the document windows) and the manual sheet's lines (the settlement window). The program owns
// them; each window borrows its table and registers as the holder of its grid, and the table's events reach
// that holder.
#pragma once

#include <array>
#include <memory>

#include "platform/db/table.h"
#include "platform/vcl/component.h"
#include "platform/vcl/line_entry.h"

class TDBGrid;

enum class SharedTable { Catalogue, RentOut, Return, Sheet };

// A window whose grid shows a shared table. The table's events come here as the data set raises them;
// each does nothing unless the holder says otherwise. The registration ends with the holder.
class LineTableHolder {
public:
    // The grid the held table is shown in: its line being entered is the table's pending line.
    virtual TDBGrid& HeldGrid() = 0;
    virtual void HeldBeforeScroll(TDataSet&) {}
    virtual void HeldAfterScroll(TDataSet&) {}
    virtual void HeldNewRecord(TDataSet&) {}
    virtual void HeldBeforeEdit(TDataSet&) {}
    virtual void HeldAfterEdit(TDataSet&) {}
    virtual void HeldBeforePost(TDataSet&) {}
    virtual void HeldBeforeDelete(TDataSet&) {}

protected:
    LineTableHolder() = default;
    ~LineTableHolder();
    LineTableHolder(const LineTableHolder&) = delete;
    LineTableHolder& operator=(const LineTableHolder&) = delete;
};

class SharedLineTables : public TComponent {
public:
    // Opens the four tables; a table that cannot be opened stops the start-up.
    explicit SharedLineTables(TComponent* owner);
    ~SharedLineTables() override;

    TTable& Table(SharedTable which) const { return *slot(which).table; }
    TTable& Catalogue() const { return Table(SharedTable::Catalogue); }  // Table1: tavo.DB, no '*' rows
    TTable& RentOutLines() const { return Table(SharedTable::RentOut); } // Table2: tavo21.DB
    TTable& ReturnLines() const { return Table(SharedTable::Return); }   // Table5: tavo21.DB
    TTable& SheetLines() const { return Table(SharedTable::Sheet); }     // Table3: tavo2.DB

    // The window whose grid shows the table from now on; its events go there.
    void Hold(SharedTable which, LineTableHolder& holder);
    void Release(const LineTableHolder& holder);

    // The one way a holder's close ends the line being entered in its grid, the close path of every
    // window (LineEntry::Close): left as closing leaves it (stored, completed or dropped by the grid's
    // rules); what a gate or rule refused is taken back, so the table is left with no pending line.
    LineEnd CloseLine(SharedTable which);
    // Takes back the pending line of a shared table (a gate's refusal): through the line's owner when the
    // holder's grid shows the table, with the data set's own cancel when no grid shows it now.
    void DropLine(const TDataSet& table);

    // Above 0 while a holder's grid line is being entered or typed into: the tables' edit gates then take a
    // change as the user's. Set by the windows, cleared by the completions and before the code's own writes.
    int gridEditing = 0;
    // 1 from the first opening of a document window on: a move in the document lines then keeps the shown
    // document number in 合并显示. Never reset.
    int documentNumberMode = 0;

private:
    struct Slot {
        std::unique_ptr<TTable> table;
        LineTableHolder* holder = nullptr;
    };
    const Slot& slot(SharedTable which) const { return slots_[static_cast<size_t>(which)]; }
    Slot& slot(SharedTable which) { return slots_[static_cast<size_t>(which)]; }
    // The holder's grid while it shows the slot's table; none in a view of another data set (read-only).
    static TDBGrid* ShownIn(const Slot& s);
    void Open(SharedTable which, const char* name, const char* file, const char* filter);

    std::array<Slot, 4> slots_;
};

// Made by the start-up before the first window that borrows from it, owned by the application.
extern SharedLineTables* LineTables;
