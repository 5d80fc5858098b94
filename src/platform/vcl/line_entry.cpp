// The line being entered: its state, the cell entered last, and the leaving transition.
#include "platform/vcl/line_entry.h"

#include "platform/sys/exception.h"
#include "platform/vcl/dbgrid.h"

TDataSet* LineEntry::DataSet() const {
    return grid_.DataSet();
}

void LineEntry::Open() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return;
    // A change of a line the cursor has left (a command took it out of the view) awaits nothing: the line
    // opened now starts without it.
    if (ds->CursorOffOpenedLine()) changed_ = false;
    ds->OpenLine();
}

bool LineEntry::Changed() const {
    const TDataSet* ds = DataSet();
    return changed_ && !(ds && ds->Active() && ds->CursorOffOpenedLine());
}

LineState LineEntry::State() const {
    const TDataSet* ds = grid_.DataSet();
    if (!ds || !ds->Active()) return LineState::Browsed;
    switch (ds->State()) {
    case dsInsert:
        return ds->Modified() || grid_.EditorModified() ? LineState::NewTyped : LineState::NewUntouched;
    case dsEdit:
        return LineState::Editing;
    default:
        return LineState::Browsed;
    }
}

void LineEntry::NoteCellEntered() {
    const TDataSet* ds = grid_.DataSet();
    if (ds && ds->Active() && ds->DisplayIndex() >= 0)
        last_ = Cell{ds->DisplayBookmark(ds->DisplayIndex()), grid_.SelectedIndex(), false};
    else
        last_.reset();
}

bool LineEntry::InLastCell() const {
    const TDataSet* ds = grid_.DataSet();
    return last_ && ds && ds->Active() && ds->DisplayIndex() >= 0 && last_->column == grid_.SelectedIndex() &&
           last_->row == ds->DisplayBookmark(ds->DisplayIndex());
}

LineEnd LineEntry::Leave(LineExit way) {
    TDataSet* ds = grid_.DataSet();
    if (!ds || !ds->Active()) return LineEnd::Nothing;
    try {
        if (way == LineExit::CtrlDelete || way == LineExit::Escape) return Discard(way);
        const bool pending = ds->State() == dsEdit || ds->State() == dsInsert;
        LineEnd end = LineEnd::Nothing;
        if (pending) {
            ds->UpdateRecord();
            const bool emptied = ds->State() == dsInsert && rules_.holdsNothing && rules_.holdsNothing();
            if (ds->Modified() && !emptied) {
                if (ds->State() == dsInsert) Open(); // a new line the owner stores is its line
                ds->Post();
                end = LineEnd::Stored;
            } else {
                end = ds->State() == dsInsert ? LineEnd::Dropped : LineEnd::Nothing;
                ds->Cancel();
            }
        }
        // What was typed into a dropped line went with it: the line the cursor comes back to awaits no
        // completion.
        if (end == LineEnd::Dropped) {
            ClearChange();
            if (rules_.dropped) rules_.dropped();
        }
        if (end != LineEnd::Dropped && rules_.complete && rules_.completesOn.contains(way)) {
            rules_.complete(way);
            if (end == LineEnd::Stored) end = LineEnd::Completed;
        }
        return end;
    } catch (const EAbort&) {
        return LineEnd::Refused;
    }
}

// What was typed goes with the line: a new line is dropped, a stored one's change taken back; the line the
// cursor comes to awaits no completion for it.
LineEnd LineEntry::Discard(LineExit way) {
    TDataSet& ds = *grid_.DataSet();
    const bool isNew = ds.State() == dsInsert;
    ds.Cancel();
    ClearChange();
    if (isNew) {
        if (rules_.dropped) rules_.dropped();
        return LineEnd::Dropped;
    }
    if (way != LineExit::CtrlDelete || ds.IsEmpty()) return LineEnd::Nothing;
    Open();
    ds.Delete();
    return LineEnd::Deleted;
}

void LineEntry::Writing::HandOver(LineEntry& line) {
    TDataSet* ds = line.DataSet();
    if (ds && ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert)) ds->UpdateRecord();
}

LineEnd LineEntry::Close() {
    const LineEnd end = Leave(LineExit::Close);
    if (end == LineEnd::Refused) Drop();
    return end;
}

void LineEntry::Drop() {
    TDataSet* ds = grid_.DataSet();
    if (!ds || !ds->Active() || (ds->State() != dsEdit && ds->State() != dsInsert)) return;
    // A taken-back edit forgets the window's marks of it too.
    if (Discard(LineExit::Close) != LineEnd::Dropped && rules_.dropped) rules_.dropped();
}
