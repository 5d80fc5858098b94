// The data set state machine and cursor, with the events in the platform's order.
#include "platform/db/dataset.h"

#include <algorithm>

#include "platform/db/storage.h"
#include "platform/sys/exception.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"

namespace {
constexpr int kSearchStep = 1024; // rows searched between two trims of the values read
}

TDataSet::TDataSet(std::string name) : Name(std::move(name)) {}

// Iterates over a copy of the observer list, so an observer that removes itself inside
// DataSetDestroyed does not disturb the loop.
TDataSet::~TDataSet() {
    for (auto* o : std::vector<TDataSetObserver*>(observers_))
        o->DataSetDestroyed(this);
}

void TDataSet::AddObserver(TDataSetObserver* observer) {
    observers_.push_back(observer);
}

void TDataSet::RemoveObserver(TDataSetObserver* observer) {
    std::erase(observers_, observer);
}

void TDataSet::Tell(TDataEvent event, TField* field) {
    // A copy again, so an observer may add or remove observers while it handles the event.
    for (auto* o : std::vector<TDataSetObserver*>(observers_))
        o->DataSetEvent(event, field);
}

void TDataSet::EnableControls() {
    // Only the call that brings the count from 1 to 0 goes on, and only when a change was recorded
    // meanwhile: disabled twice, the first enable goes from 2 to 1 and returns. A call at 0 does
    // nothing, so extra calls never make the count negative.
    if (controlsDisabled_ == 0 || --controlsDisabled_ > 0 || !changedWhileDisabled_) return;
    changedWhileDisabled_ = false;
    // Raising rowsChanges_ tells anything that compares it, as GotoBookmark does, that the rows
    // may have moved.
    ++rowsChanges_;
    Notify(TDataEvent::DataSetChange);
}

void TDataSet::RowChangedError() const {
    std::string file = ExtractFileName(RowsFile());
    throw EDatabaseError("“" + file + "”中的这一行已被其它程序修改或删除，修改没有保存，请重新打开窗口查看！",
                         DbFailure::RowGone, file);
}

void TDataSet::CheckActive() const {
    if (!Active()) DatabaseError(Name + ": Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive() const {
    if (Active()) DatabaseError(Name + ": Cannot perform this operation on an open dataset");
}

void TDataSet::SetState(TDataSetState state) {
    if (state_ == state) return;
    // Entering or leaving dsInactive reports ActiveChange; any other change of state reports
    // StateChange. Setting the same state sends nothing.
    bool activeChange = state_ == dsInactive || state == dsInactive;
    state_ = state;
    Notify(activeChange ? TDataEvent::ActiveChange : TDataEvent::StateChange);
}

// ---- Opening

// Reads definitions and rows; the filter is parsed against the definitions read.
void TDataSet::Load(std::vector<FieldDef>& defs, TLoadedRows& rows) {
    std::unique_ptr<TFilterExpression> filter;
    // The filter can be parsed only once DoLoad has read the definitions, so it is built inside
    // the callback. It is kept even when not applied during the read, so that BuildView can apply
    // it afterwards.
    DoLoad(defs, rows, [&](const std::vector<FieldDef>& d) -> const TFilterExpression* {
        if (filtered_ && !filterText_.empty()) filter = std::make_unique<TFilterExpression>(filterText_, d);
        return FilterOnLoad() ? filter.get() : nullptr;
    });
    // filter_ is replaced only after DoLoad returns, so a load that throws leaves the old filter
    // in place.
    filter_ = std::move(filter);
}

void TDataSet::Open() {
    if (Active()) return;
    std::vector<FieldDef> defs;
    TLoadedRows rows;
    // Loads into locals first, so a failing load leaves the data set closed and its members
    // untouched. openCount_ lets Edit notice a handler that closed or reopened the data set.
    Load(defs, rows);
    ++openCount_;
    // The order matters: MakeFields compares the fields with defs_, BuildView draws from the rows_
    // that TakeRows fills, and TakeFirstBlock follows the view.
    defs_ = std::move(defs);
    MakeFields();
    TakeRows(rows);
    BuildView();
    TakeFirstBlock(rows);
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    modified_ = false;
    SetState(dsBrowse);
    Notify(TDataEvent::DataSetChange);
    // AfterScroll runs only when there is a row to land on.
    if (!view_.empty() && AfterScroll) AfterScroll(this);
}

void TDataSet::Close() {
    if (!Active()) return;
    // The observers hear ActiveChange before the row containers are emptied.
    DoClose();
    ++rowsChanges_;
    SetState(dsInactive);
    cache_.clear();
    trusted_.clear();
    blocks_.clear();
    view_.clear();
    rows_.clear();
    ids_.reset();
    readForEdit_ = -1;
    // A closed data set keeps no memory of the rows it had, so a large query read once gives it all back.
    std::vector<TRecord>().swap(loaded_);
    // Swapping with an empty container, unlike clear, also gives the capacity back.
    std::unordered_map<int, TRecord>().swap(held_);
    std::vector<bool>().swap(isHeld_);
    added_.clear();
    filter_.reset();
    cur_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    opened_ = 0;
}

void TDataSet::Reload() {
    // The current row is remembered by rowid, not by position, because the view is rebuilt.
    long long rowid = cur_ >= 0 ? RowId(view_[cur_]) : 0;
    std::vector<FieldDef> defs;
    TLoadedRows rows;
    Load(defs, rows);
    defs_ = std::move(defs);
    MakeFields();
    TakeRows(rows);
    int old = cur_;
    BuildView();
    TakeFirstBlock(rows);
    cur_ = rowid ? ViewIndexOf(rowid) : -1;
    // When the row is gone, the old position is kept, clamped into the new view. With cur_ 7 and a
    // new view of 5 rows, cur_ becomes 4. With an empty view, cur_ stays -1. Reload sends no event
    // itself; Refresh adds DataSetChange.
    if (cur_ < 0 && !view_.empty()) cur_ = std::clamp(old, 0, view_.size() - 1);
    bof_ = eof_ = view_.empty();
}

void TDataSet::TakeRows(TLoadedRows& rows) {
    // Row numbers start again with the new rows, so every per-row cache of the old ones is
    // dropped. isHeld_ is sized by the id count, which is 0 when no ids came.
    cache_.clear();
    trusted_.clear();
    held_.clear();
    ids_ = std::move(rows.ids);
    loaded_ = std::move(rows.records);
    isHeld_.assign(ids_ ? ids_->size() : 0, false);
    added_.clear();
    rows_.Assign(LoadedCount());
}

bool TDataSet::RefreshIfStale() {
    // Works only in browse state, so a reload never throws away an edit or insert buffer. Returns
    // whether it reloaded.
    if (state_ != dsBrowse || !Stale()) return false;
    Reload();
    return true;
}

void TDataSet::Refresh() {
    CheckActive();
    // A pending edit is posted or cancelled before the rows are read again.
    CheckBrowseMode();
    Reload();
    Notify(TDataEvent::DataSetChange);
}

// ---- Fields

// Keeps the field objects while the columns stay the same, so what windows set on them (display
// formats) and the pointers they hold survive a reopen; fields of another shape are retired.
void TDataSet::MakeFields() {
    bool same = fields_.size() == defs_.size();
    // The shape is the same only when the counts match and each position keeps its name and type.
    // Only then are the other attributes of the definitions copied onto the fields.
    for (size_t i = 0; same && i < defs_.size(); ++i)
        same = fields_[i]->def_.name == defs_[i].name && fields_[i]->def_.type == defs_[i].type;
    if (same) {
        for (size_t i = 0; i < defs_.size(); ++i)
            fields_[i]->def_ = defs_[i];
        return;
    }
    // The column indexes no longer mean the same, so the record of columns read is cleared.
    readColumns_.clear();
    for (auto& f : fields_) {
        f->retired_ = true;
        // Retired fields stay alive in retired_, so pointers that windows still hold keep pointing
        // at a live object.
        retired_.push_back(std::move(f));
    }
    fields_.clear();
    for (size_t i = 0; i < defs_.size(); ++i)
        fields_.push_back(std::make_unique<TField>(this, defs_[i], static_cast<int>(i)));
}

TField* TDataSet::Fields(int index) const {
    // A bad index raises DatabaseError rather than reading past the vector.
    if (index < 0 || index >= FieldCount()) DatabaseError(Name + ": List index out of bounds");
    return fields_[index].get();
}

TField* TDataSet::FindField(const std::string& name) const {
    // The first field whose name matches with SameText wins. Returns nullptr when none matches;
    // FieldByName turns that into an error.
    for (const auto& f : fields_)
        if (SameText(f->FieldName(), name)) return f.get();
    return nullptr;
}

TField* TDataSet::FieldByName(const std::string& name) const {
    TField* f = FindField(name);
    if (!f) DatabaseError(Name + ": Field '" + name + "' not found");
    return f;
}

void TDataSet::SetCurrentValue(int index, const Variant& value) {
    // Writes go to the buffer, not to the stored row. changed_ marks the column and is passed to
    // DoUpdate with the buffer when the row is posted.
    if (state_ != dsEdit && state_ != dsInsert) StateError(WrongState::NotEditing);
    if (!FieldWritable(index)) DatabaseError(Name + ": Field '" + defs_[index].name + "' cannot be modified");
    buffer_.values[index] = value;
    changed_[index] = true;
    modified_ = true;
    Notify(TDataEvent::FieldChange, fields_[index].get());
}

// ---- Filter

bool TDataSet::PassesFilter(int row) const {
    // With no filter, every row passes. Otherwise the filter judges the row's full values.
    return !filter_ || filter_->Matches(Values(row), filterOptions_);
}

void TDataSet::BuildView() {
    ++rowsChanges_;
    // blocks_ index into the view, so they are dropped whenever the view is rebuilt.
    blocks_.clear();
    view_.clear();
    if (FilterOnLoad()) { // rows were filtered as they were read
        view_ = rows_;
        return;
    }
    if (filter_ && ReadsRowsById()) return ViewPassingById(); // the filter judges every row's values
    for (int i = 0; i < rows_.size(); ++i)
        if (PassesFilter(rows_[i])) view_.push_back(rows_[i]);
}

void TDataSet::ApplyFilterChange() {
    // A pending edit is posted or cancelled before the view changes under it.
    CheckBrowseMode();
    if (FilterOnLoad()) {
        // Rows filtered while read must be read again under the new filter. Otherwise the filter
        // is parsed against the current definitions, and a parse that throws leaves filter_ as it
        // was.
        Reload();
    } else {
        std::unique_ptr<TFilterExpression> filter;
        if (filtered_ && !filterText_.empty())
            filter = std::make_unique<TFilterExpression>(filterText_, defs_);
        filter_ = std::move(filter);
        BuildView();
    }
    // The old cur_ may lie outside the rebuilt view, and First runs BeforeScroll and
    // RefreshIfStale before it moves the cursor. Reload reads view_[cur_], so cur_ must already be
    // valid at that point.
    cur_ = view_.empty() ? -1 : 0;
    First();
}

void TDataSet::SetFilter(const std::string& text) {
    if (text == filterText_) return;
    std::string old = filterText_;
    // The text is stored even while the data set is closed or unfiltered, and is used at the next
    // open or filtering. A failed apply restores the old text, so the text kept matches the filter
    // in force.
    filterText_ = text;
    if (!Active() || !filtered_) return;
    try {
        ApplyFilterChange();
    } catch (const EDatabaseError&) {
        filterText_ = old;
        throw;
    }
}

void TDataSet::SetFiltered(bool filtered) {
    if (filtered == filtered_) return;
    // On failure, the flag is put back just as SetFilter puts back the text.
    filtered_ = filtered;
    if (!Active()) return;
    try {
        ApplyFilterChange();
    } catch (const EDatabaseError&) {
        filtered_ = !filtered;
        throw;
    }
}

void TDataSet::SetFilterOptions(TFilterOptions options) {
    if (options == filterOptions_) return;
    filterOptions_ = options;
    // The options reach Matches and take effect at once only when the data set is active and
    // filtered.
    if (Active() && filtered_) ApplyFilterChange();
}

// ---- Cursor

void TDataSet::First() {
    CheckActive();
    CheckBrowseMode();
    // BeforeScroll runs while the old row is still current. Then a stale data set is reloaded, and
    // cached values are trimmed, before the cursor lands.
    if (BeforeScroll) BeforeScroll(this);
    RefreshIfStale();
    TrimCache();
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    LeftOpenedLine();
    // Unlike Open, First sends Scroll and AfterScroll even when the view is empty.
    Notify(TDataEvent::Scroll);
    if (AfterScroll) AfterScroll(this);
}

void TDataSet::Last() {
    CheckActive();
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(this);
    RefreshIfStale();
    TrimCache();
    // On an empty view, size minus 1 makes cur_ -1. eof is always set; bof is set only when the
    // view is empty.
    cur_ = view_.size() - 1;
    eof_ = true;
    bof_ = view_.empty();
    LeftOpenedLine();
    Notify(TDataEvent::Scroll);
    if (AfterScroll) AfterScroll(this);
}

int TDataSet::MoveBy(int distance) {
    CheckActive();
    CheckBrowseMode();
    // Returns the signed count of rows actually moved. Nothing happens, not even BeforeScroll, for
    // a distance of 0 or when the data set is already at the end it is moving toward. No stale
    // check runs here.
    if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
    if (BeforeScroll) BeforeScroll(this);
    TrimCache();
    int moved = 0, last = view_.size() - 1;
    if (distance > 0) {
        bof_ = false;
        while (moved < distance) {
            // eof is set only on an attempt to pass the last row. With 5 rows and cur_ 3,
            // MoveBy(1) moves to 4 and leaves eof false; the next MoveBy(1) moves 0 rows and sets
            // eof.
            if (cur_ >= last) {
                eof_ = true;
                break;
            }
            ++cur_;
            ++moved;
        }
    } else {
        eof_ = false;
        while (moved > distance) {
            if (cur_ <= 0) {
                bof_ = true;
                break;
            }
            --cur_;
            --moved;
        }
    }
    // Scroll is sent only when the cursor moved, but AfterScroll is called in either case.
    if (moved != 0) {
        LeftOpenedLine();
        Notify(TDataEvent::Scroll);
    }
    if (AfterScroll) AfterScroll(this);
    return moved;
}

void TDataSet::Next() {
    MoveBy(1);
}

void TDataSet::Prior() {
    MoveBy(-1);
}

int TDataSet::RecNo() const {
    // The row being painted comes first, then the insertion line. Both are 1-based; an empty view
    // gives 0.
    if (paintRow_ >= 0) return paintRow_ + 1;
    if (state_ == dsInsert) return insertPos_ + 1;
    return cur_ + 1;
}

// This is the shared tail of SetRecNo, Locate and GotoBookmark. Callers run BeforeScroll
// themselves.
void TDataSet::Reposition(int viewIndex) {
    TrimCache();
    cur_ = viewIndex;
    bof_ = eof_ = false;
    LeftOpenedLine();
    Notify(TDataEvent::Scroll);
    if (AfterScroll) AfterScroll(this);
}

void TDataSet::SetRecNo(int recNo) {
    CheckActive();
    CheckBrowseMode();
    // Nothing happens, not even BeforeScroll, on an empty view or when the row is already current.
    if (view_.empty() || recNo == RecNo()) return;
    if (BeforeScroll) BeforeScroll(this);
    // The target is clamped: with 10 rows, SetRecNo(50) goes to cur_ 9, and 0 or a negative number
    // goes to the first row.
    Reposition(std::clamp(recNo, 1, view_.size()) - 1);
}

bool TDataSet::Locate(const std::string& keyFields, const std::vector<Variant>& values,
                      TLocateOptions options) {
    CheckActive();
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(this);
    RefreshIfStale();
    std::vector<TField*> keys;
    // Splits the key list at ';' and trims each name. For "A;B", p goes 0, 2, then 4, which ends
    // the loop after A and B.
    for (size_t p = 0; p <= keyFields.size();) {
        size_t e = std::min(keyFields.find(';', p), keyFields.size());
        keys.push_back(FieldByName(Trim(keyFields.substr(p, e - p))));
        p = e + 1;
    }
    if (keys.size() != values.size()) DatabaseError(Name + ": Locate needs one value per key field");
    std::vector<Variant> wanted;
    for (size_t k = 0; k < keys.size(); ++k) {
        // Each value is converted to the column's stored form first. A value that cannot be
        // converted matches no row, so Locate returns false without moving, although BeforeScroll
        // has already run.
        try {
            wanted.push_back(StoreValue(keys[k]->Def(), values[k]));
        } catch (const EConvertError&) {
            return false; // no row can hold a value of the wrong kind
        }
    }
    auto matches = [&](int row) {
        for (size_t k = 0; k < keys.size(); ++k) {
            VariantRef have = ValueAt(row, keys[k]->Index());
            // Values that are not text are compared in stored form. Text is compared as text, and
            // a stored value that is not text is first turned into its stored text. With
            // loPartialKey, "ABCD" matches a wanted "AB".
            if (!wanted[k].IsText()) {
                if (CompareStored(have, wanted[k]) != 0) return false;
                continue;
            }
            std::string a = have.IsText() ? std::string(have.Text()) : StoredText(keys[k]->Def(), have),
                        b = wanted[k].Text();
            if (options & loCaseInsensitive) {
                a = UpperCase(a);
                b = UpperCase(b);
            }
            if ((options & loPartialKey) ? a.compare(0, b.size(), b) != 0 : a != b) return false;
        }
        return true;
    };
    for (TField* k : keys) // every key column read together
        if (!view_.empty()) ValueAt(0, k->Index());
    for (int i = 0; i < view_.size(); ++i) {
        if (matches(i)) {
            Reposition(i);
            return true;
        }
        // Trims the cache at rows 0, 1024, 2048 and so on, so a long search does not hold every
        // row's values.
        if (i % kSearchStep == 0) TrimCache();
    }
    return false;
}

TBookmark TDataSet::GetBookmark() const {
    CheckActive();
    // Returns the current row's rowid, or 0 when there is no row, so 0 never names a row.
    return cur_ >= 0 && cur_ < view_.size() ? RowId(view_[cur_]) : 0;
}

int TDataSet::ViewIndexOf(long long rowid) const {
    // A linear search of the view. A row that the filter hides has no index.
    for (int i = 0; i < view_.size(); ++i)
        if (RowId(view_[i]) == rowid) return i;
    return -1;
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const {
    return Active() && bookmark != 0 && ViewIndexOf(bookmark) >= 0;
}

void TDataSet::GotoBookmark(TBookmark bookmark) {
    CheckActive();
    CheckBrowseMode();
    // A missing bookmark fails before any handler runs.
    int at = bookmark == 0 ? -1 : ViewIndexOf(bookmark);
    if (at < 0) DatabaseError(Name + ": Record not found");
    // rowsChanges_ rises with every change to the rows or their order, so an unchanged count means
    // the index found earlier still holds.
    const long long rowsBefore = rowsChanges_;
    if (BeforeScroll) BeforeScroll(this);
    if (rowsChanges_ != rowsBefore) at = ViewIndexOf(bookmark); // the handler stored rows that moved it
    if (at < 0) DatabaseError(Name + ": Record not found");
    Reposition(at);
}

// ---- Changes

void TDataSet::CheckBrowseMode() {
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert) return;
    // UpdateRecord lets observers push their pending input into the buffer, which sets modified_.
    // A row opened for editing with no change is cancelled, not written.
    UpdateRecord();
    if (modified_)
        Post();
    else
        Cancel();
}

void TDataSet::UpdateRecord() {
    Notify(TDataEvent::UpdateRecord);
}

void TDataSet::Edit() {
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert) return;
    // On an empty view, editing starts a new row instead.
    if (view_.empty()) {
        Insert();
        return;
    }
    if (!CanModify()) StateError(WrongState::ReadOnly);
    // The line check comes before any handler runs.
    CheckLineWrite("Edit", RowId(view_[cur_]));
    int opened = openCount_;
    if (BeforeEdit) BeforeEdit(this);
    if (openCount_ != opened || !Active()) Abort(); // the handler closed the data set: nothing to edit
    int row = view_[cur_];
    // start from the row as the file holds it now
    if (ReadsRowsById() && !ReadInThisBatch(row)) {
        if (!Refetch(row)) RowChangedError();
        readForEdit_ = row;
    }
    buffer_ = Hold(row);
    changed_.assign(defs_.size(), false);
    modified_ = false;
    SetState(dsEdit);
    Notify(TDataEvent::RecordChange);
    if (AfterEdit) AfterEdit(this);
}

void TDataSet::BeginInsertAppend(bool append) {
    CheckActive();
    CheckBrowseMode();
    if (!CanModify()) StateError(WrongState::ReadOnly);
    if (BeforeInsert) BeforeInsert(this);
    if (BeforeScroll) BeforeScroll(this);
    // An empty view always appends. An append puts the new line after the last row; an insert puts
    // it at the cursor, before the current row.
    appending_ = append || view_.empty();
    int oldCursor = cur_;
    insertPos_ = appending_ ? view_.size() : cur_;
    // With an append, the cursor moves to the last row, so a refused append leaves it there.
    if (appending_ && !view_.empty()) cur_ = view_.size() - 1;
    ++rowsChanges_; // the rows below the new one move down
    opened_ = 0;     // no stored row is the line being entered
    newRowOpened_ = false; // the new row is once its owner opens it
    buffer_.rowid = 0;
    // The new row has no rowid yet and starts with each column's blank value.
    buffer_.values.clear();
    for (const auto& d : defs_)
        buffer_.values.push_back(BlankValue(d));
    changed_.assign(defs_.size(), false);
    SetState(dsInsert);
    try {
        if (OnNewRecord) OnNewRecord(this);
    } catch (...) {
        if (!appending_) cur_ = oldCursor; // a refused append leaves the cursor on the last row
        SetState(dsBrowse); // the new row is abandoned, the data set stays usable
        Notify(TDataEvent::DataSetChange);
        throw;
    }
    modified_ = false;
    Notify(TDataEvent::DataSetChange);
    // AfterScroll is called, but no Scroll event is sent here.
    if (AfterScroll) AfterScroll(this);
}

void TDataSet::Append() {
    BeginInsertAppend(true);
}

void TDataSet::Insert() {
    BeginInsertAppend(false);
}

void TDataSet::Post() {
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert) return;
    UpdateRecord();
    // An edit checks the row's own id. A new row is checked as kNewRow unless its owner has opened
    // it.
    if (state_ == dsEdit)
        CheckLineWrite("Post", RowId(view_[cur_]));
    else if (!newRowOpened_)
        CheckLineWrite("Post", kNewRow);
    try {
        // Only EAbort cancels here. Any other exception leaves the edit pending.
        if (BeforePost) BeforePost(this);
    } catch (const EAbort&) {
        Cancel(); // a refused change leaves the stored row as it was
        throw;
    }
    auto byKey = [this](int a, int b) {
        // Reads both rows' values before the held records are compared.
        Values(a);
        Values(b);
        return CompareKeys(Hold(a), Hold(b)) < 0;
    };
    if (state_ == dsInsert) {
        ++rowsChanges_;
        TRecord record = buffer_;
        // before is the stored row the new line sits above, or -1 when the line goes at the end.
        int before = appending_ || insertPos_ >= view_.size() ? -1 : view_[insertPos_];
        int at = before >= 0 ? rows_.IndexOf(before) : rows_.size();
        const TReadStamp stamp = ReadStamp();
        // DoInsert receives 0 when rows follow the key or the line goes at the end; otherwise it
        // receives the rowid of the row the new one goes before. It fills record.rowid.
        DoInsert(record, KeyOrdered() || before < 0 ? 0 : RowId(before));
        WroteUnder(stamp);
        opened_ = record.rowid; // the line being entered is stored: its completion writes it
        added_.emplace_back(std::move(record));
        // Added rows are numbered after the loaded ones: with 100 loaded, the first added row is
        // 100 and the second is 101.
        int r = LoadedCount() + static_cast<int>(added_.size()) - 1;
        if (KeyOrdered())
            rows_.Insert(rows_.UpperBound(r, byKey), r);
        else
            rows_.Insert(at, r);
        int pos = std::clamp(insertPos_, 0, view_.size());
        if (KeyOrdered())
            pos = view_.UpperBound(r, byKey);
        if (PassesFilter(r)) {
            view_.Insert(pos, r);
            ShiftBlocks(pos, 1);
            cur_ = pos;
        } else {
            // A row the filter rejects is stored but not shown. The cursor goes to the row that
            // took its place, or to the last row.
            cur_ = std::min(pos, view_.size() - 1);
        }
    } else {
        int r = view_[cur_];
        Values(r);
        // Checks whether the key moved before the held values are overwritten with the buffer.
        bool keyMoved = KeyOrdered() && CompareKeys(Hold(r), buffer_) != 0;
        const TReadStamp stamp = ReadStamp();
        DoUpdate(buffer_, changed_);
        WroteUnder(stamp);
        Hold(r).values = buffer_.values;
        ReturnToCache(r);
        bool visible = PassesFilter(r);
        // The row leaves the view when its key moved or the filter now rejects it. A moved row is
        // put back at its new key position in both rows_ and view_.
        if (keyMoved || !visible) {
            ++rowsChanges_;
            view_.Erase(cur_);
            ShiftBlocks(cur_, -1);
        }
        if (keyMoved) {
            rows_.Erase(rows_.IndexOf(r));
            rows_.Insert(rows_.UpperBound(r, byKey), r);
            if (visible) {
                cur_ = view_.UpperBound(r, byKey);
                view_.Insert(cur_, r);
                ShiftBlocks(cur_, 1);
            }
        }
        if (!visible)
            cur_ = std::min(cur_, view_.size() - 1); // the following row, or the last
    }
    modified_ = false;
    // After a post, both flags are set only when the view is empty.
    bof_ = eof_ = view_.empty();
    SetState(dsBrowse);
    Notify(TDataEvent::DataSetChange);
    if (AfterPost) AfterPost(this);
}

void TDataSet::Cancel() {
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert) return;
    if (state_ == dsInsert) {
        // Cancelling an insert stores nothing. The lines below the abandoned one move back up.
        ++rowsChanges_;
        bof_ = eof_ = view_.empty(); // as after a post: an append moved the cursor off the first row
    }
    // Cancelling an edit writes nothing, discards the buffer and gives the held row back to the
    // cache.
    if (state_ == dsEdit && !view_.empty()) ReturnToCache(view_[cur_]);
    modified_ = false;
    SetState(dsBrowse);
    Notify(TDataEvent::DataSetChange);
}

void TDataSet::Delete() {
    CheckActive();
    // While inserting, deleting only abandons the new row. While editing, the edit is cancelled
    // first and is lost.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (view_.empty()) StateError(WrongState::Empty);
    if (state_ == dsEdit) Cancel();
    CheckLineWrite("Delete", RowId(view_[cur_]));
    if (BeforeDelete) BeforeDelete(this);
    if (BeforeScroll) BeforeScroll(this);
    // Retries until DoDelete succeeds. OnDeleteError may choose daFail to rethrow or daAbort to
    // abort; any other action retries, and CanModify is checked again on each try.
    for (;;) {
        try {
            if (!CanModify()) StateError(WrongState::ReadOnly);
            DoDelete(RowId(view_[cur_]));
            break;
        } catch (EDatabaseError& e) {
            TDataAction action = daFail;
            if (OnDeleteError) OnDeleteError(this, e, action);
            if (action == daFail) throw;
            if (action == daAbort) Abort();
        }
    }
    int r = view_[cur_];
    ++rowsChanges_;
    Forget(r);
    Drop(r); // the row's number stays taken until the rows are read again
    view_.Erase(cur_);
    ShiftBlocks(cur_, -1);
    rows_.Erase(rows_.IndexOf(r));
    // The cursor moves to the next row, or to the last. Deleting row 4 of 5 leaves 4 rows with
    // cur_ 3.
    cur_ = std::min(cur_, view_.size() - 1);
    bof_ = eof_ = view_.empty();
    Notify(TDataEvent::DataSetChange);
    if (AfterScroll) AfterScroll(this);
}

// ---- The line being entered

namespace {
TSideDoorReport& SideDoorReport() {
    // One report function serves every data set. An empty one means no report is made.
    static TSideDoorReport report;
    return report;
}
} // namespace

void TDataSet::SetSideDoorReport(TSideDoorReport report) {
    SideDoorReport() = std::move(report);
}

std::string TSideDoor::Text() const {
    // For example, "Post of a new row of Items while Grid entered no stored row". Each changed
    // column follows on its own indented line.
    std::string text = write + " of " + (row ? "row " + std::to_string(row) : std::string("a new row")) + " of " +
                       dataSet +
                       (file.empty() ? "" : " (" + file + ")") + " while " + owner + " entered " +
                       (opened ? "row " + std::to_string(opened) : std::string("no stored row"));
    for (const std::string& change : changes)
        text += "\n  " + change;
    return text;
}

void TDataSet::OpenLine() {
    CheckActive();
    // In an insert, there is no rowid yet, so only newRowOpened_ is set. Otherwise the current
    // row's id is recorded, which is 0 when there is no row.
    if (state_ == dsInsert)
        newRowOpened_ = true;
    else
        opened_ = GetBookmark();
}

bool TDataSet::CursorOffOpenedLine() const {
    // True only when a stored line is opened and the cursor is on another row. While inserting, it
    // is never true.
    return opened_ != 0 && state_ != dsInsert && GetBookmark() != opened_;
}

void TDataSet::LeftOpenedLine() {
    // Called after each cursor move, so that returning to the row later does not count as having
    // it opened.
    if (opened_ && (cur_ < 0 || RowId(view_[cur_]) != opened_)) opened_ = 0;
}

bool TDataSet::MayWrite(long long rowid) const {
    // A write is allowed first to the opened line, then to any row covered by a Writes scope in
    // force. Otherwise it is refused only while some observer reports a line entry under way;
    // kNewRow never equals opened_.
    if (rowid != kNewRow && rowid == opened_) return true;
    for (const Writes* w : writes_) {
        if (w->scope_ == Writes::AnyRow || (w->scope_ == Writes::ShownRows && ViewIndexOf(rowid) >= 0) ||
            std::ranges::find(w->rows_, rowid) != w->rows_.end())
            return true;
    }
    for (const TDataSetObserver* o : observers_)
        if (!o->LineEntryUnderWay().empty()) return false;
    return true;
}

void TDataSet::CheckLineWrite(const char* write, long long rowid) {
    if (MayWrite(rowid)) return;
    TSideDoor door{Name, ExtractFileName(RowsFile()), write, "", rowid, opened_, {}};
    // The owner named in the report is the first observer that reports a non-empty entry.
    for (const TDataSetObserver* o : observers_)
        if (door.owner = o->LineEntryUnderWay(); !door.owner.empty()) break;
    // Changes are listed as "name: old -> new". The old value is empty for a new row.
    if (state_ == dsEdit || state_ == dsInsert)
        for (size_t i = 0; i < changed_.size(); ++i)
            if (changed_[i])
                door.changes.push_back(
                    defs_[i].name + ": " +
                    (state_ == dsEdit ? StoredText(defs_[i], Values(view_[cur_])[i]) : std::string()) + " -> " +
                    StoredText(defs_[i], buffer_.values[i]));
    if (SideDoorReport()) SideDoorReport()(door);
    // A refused post leaves the stored row as it was, and stores no new one.
    if (state_ == dsEdit || state_ == dsInsert) Cancel();
    throw EDatabaseError((door.file.empty() ? std::string("这一行") : "“" + door.file + "”中的这一行") +
                             "不是正在输入的行，不能在这里修改，修改没有保存！",
                         DbFailure::SideDoor, door.file);
}

TDataSet::Writes::Writes(TDataSet* dataSet, std::vector<TBookmark> rows)
    : dataSet_(dataSet), scope_(NamedRows), rows_(std::move(rows)) {
    // A scope registers itself while it lives, and scopes may nest; one covering the row is
    // enough. With a null data set, it does nothing.
    if (dataSet_) dataSet_->writes_.push_back(this);
}

TDataSet::Writes::Writes(TDataSet* dataSet, Scope scope) : dataSet_(dataSet), scope_(scope) {
    if (dataSet_) dataSet_->writes_.push_back(this);
}

TDataSet::Writes::~Writes() {
    if (dataSet_) std::erase(dataSet_->writes_, this);
}

void TDataSet::DoInsert(TRecord&, long long) {
    // A data set that does not override the write hooks refuses every write with the read-only
    // error.
    StateError(WrongState::ReadOnly);
}

void TDataSet::DoUpdate(const TRecord&, const std::vector<bool>&) {
    StateError(WrongState::ReadOnly);
}

void TDataSet::DoDelete(long long) {
    StateError(WrongState::ReadOnly);
}

int TDataSet::CompareKeys(const TRecord&, const TRecord&) const {
    // The base compares every pair of records as equal.
    return 0;
}

// ---- Display

int TDataSet::DisplayCount() const {
    // While inserting, one extra line is shown for the row being entered, which is not in the
    // view.
    return view_.size() + (state_ == dsInsert ? 1 : 0);
}

int TDataSet::DisplayIndex() const {
    return state_ == dsInsert ? insertPos_ : cur_;
}

const std::vector<Variant>& TDataSet::DisplayValues(int index) const {
    int row = ShownRow(index);
    // -1 from ShownRow means the line being entered or edited, which shows the buffer.
    return row < 0 ? buffer_.values : Values(view_.at(row), row);
}

TBookmark TDataSet::DisplayBookmark(int index) const {
    const int row = ShownRow(index);
    // The buffer line has the current row's id while editing, and 0 while inserting.
    if (row < 0) return state_ == dsEdit ? GetBookmark() : 0;
    return RowId(view_.at(row));
}

int TDataSet::ShownRow(int index) const {
    // Maps a display line to a view index. With insertPos_ 3, display 3 gives -1, display 5 gives
    // 4, and display 2 gives 2. While editing, the current line shows the buffer.
    if (state_ == dsInsert) {
        if (index == insertPos_) return -1;
        return index > insertPos_ ? index - 1 : index;
    }
    return state_ == dsEdit && index == cur_ ? -1 : index;
}
