// The data set model shared by tables and queries: the row ids of the rows that pass the filter, their
// values read when a field, a control or a walk needs them, a cursor over those rows, the
// browse/edit/insert states, and the events in the platform's order.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/db/column_values.h"
#include "platform/db/db_error.h"
#include "platform/db/field.h"
#include "platform/db/filter.h"
#include "platform/db/row_ids.h"
#include "platform/db/row_list.h"

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum TDataAction { daFail, daAbort, daRetry };
enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;
// A row found again by identity (its row id): valid while the row exists, whatever the filter.
using TBookmark = long long;
inline constexpr TBookmark kNewRow = 0; // a new row, not stored yet

class TDataSet;
using TDataSetNotifyEvent = std::function<void(TDataSet* dataSet)>;
using TDataSetErrorEvent = std::function<void(TDataSet* dataSet, EDatabaseError& error, TDataAction& action)>;

// What a data set tells its observers (data sources and, through them, grids and controls).
enum class TDataEvent {
    ActiveChange,
    StateChange,
    DataSetChange,
    Scroll,
    RecordChange,
    FieldChange,
    UpdateRecord
};

class TDataSetObserver {
public:
    virtual ~TDataSetObserver() = default;
    virtual void DataSetEvent(TDataEvent event, TField* field) = 0;
    virtual void DataSetDestroyed(TDataSet* dataSet) = 0;
    // The owner of the line being entered whose action is under way ("window.grid"), "" when none: while
    // one is, the data set's rows are written only through that owner.
    virtual std::string LineEntryUnderWay() const { return ""; }
};

// A write refused because it came through a side door: during line entry, to a row of a line table
// that the line's owner had not opened. What was written, and where the line entry was under way.
struct TSideDoor {
    std::string dataSet, file;
    std::string write;   // Edit, Post, Delete
    std::string owner;   // the window and grid whose line-entry action was under way
    long long row = 0;   // the row written
    long long opened = 0; // the row the owner had opened, 0 for none (or a new row)
    std::vector<std::string> changes; // of a post: field: stored -> written
    std::string Text() const;
};
using TSideDoorReport = std::function<void(const TSideDoor&)>;

class TDataSet {
public:
    explicit TDataSet(std::string name = "");
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    std::string Name;

    // ---- Opening
    void Open();
    void Close(); // changes not posted are dropped
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return state_; }

    // ---- Fields
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const;
    TField* FieldByName(const std::string& name) const; // EDatabaseError when missing
    TField* FindField(const std::string& name) const;   // nullptr when missing; letter case ignored
    const std::vector<FieldDef>& FieldDefs() const { return defs_; }

    // ---- Cursor. Positions (RecNo, SetRecNo, MoveBy) count the rows that pass the filter; a position in
    // the whole table is taken with the filter off. Bookmarks name rows whatever the filter.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    int RecNo() const; // 1-based; 0 when empty
    // The current row's id in its file (a live data set's row), 0 when there is none.
    long long CurrentRowId() const;
    void SetRecNo(int recNo);
    int RecordCount() const { return view_.size(); }
    bool IsEmpty() const { return view_.empty() && state_ != dsInsert; }
    // Fields "m1" or "m1;m2", values in the same order. Not found: the cursor stays where it was.
    bool Locate(const std::string& keyFields, const std::vector<Variant>& values, TLocateOptions options = 0);
    void Refresh();
    TBookmark GetBookmark() const; // 0 when empty
    void GotoBookmark(TBookmark bookmark); // EDatabaseError when the row is not in the view
    void FreeBookmark(TBookmark) {}
    bool BookmarkValid(TBookmark bookmark) const;

    // A walk between DisableControls and EnableControls tells the controls nothing; the last
    // EnableControls tells them the data set changed.
    void DisableControls() { ++controlsDisabled_; }
    void EnableControls();
    bool ControlsDisabled() const { return controlsDisabled_ > 0; }

    // ---- Changes
    void Append();
    void Insert(); // the new row goes before the current one
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return modified_; }
    virtual bool CanModify() const { return false; }
    void CheckBrowseMode(); // posts a changed row, cancels an unchanged one
    void UpdateRecord();    // controls hand over what is being typed

    // ---- The line being entered. A grid's line owner opens the cursor's row for the user's change; a new
    // row is always the line being entered. While a line-entry action of a grid over this data set is
    // under way, a write (edit, post, delete) to any other row is refused with an EDatabaseError of kind
    // SideDoor and told to the side-door report, unless a declaration names the row. A new row is posted
    // only as the owner's line (opened by it) or as a declared one (the row kNewRow).
    void OpenLine(); // the cursor's row, or the new row, is the line being entered
    // The cursor is on a stored row other than the line opened: a post took that line out of the view,
    // a deletion or a reading again of the rows moved the cursor off it.
    bool CursorOffOpenedLine() const;
    // Rows a command writes besides the line being entered, declared for as long as the object lives:
    // the rows named, every row shown (in the view), or any row (a write that is not line entry).
    class Writes {
    public:
        enum Scope { NamedRows, ShownRows, AnyRow };
        Writes(TDataSet* dataSet, std::vector<TBookmark> rows);
        Writes(TDataSet* dataSet, Scope scope);
        ~Writes();
        Writes(const Writes&) = delete;
        Writes& operator=(const Writes&) = delete;

    private:
        friend class TDataSet;
        TDataSet* dataSet_;
        Scope scope_;
        std::vector<TBookmark> rows_;
    };
    static void SetSideDoorReport(TSideDoorReport report);

    // ---- Filter
    const std::string& Filter() const { return filterText_; }
    void SetFilter(const std::string& text);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);
    TFilterOptions FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(TFilterOptions options);

    // ---- Events
    TDataSetNotifyEvent BeforeScroll, AfterScroll, BeforeInsert, OnNewRecord, BeforeEdit, AfterEdit, BeforePost,
        AfterPost, BeforeDelete;
    TDataSetErrorEvent OnDeleteError;

    // ---- For grids: the rows as shown, a row being inserted included
    int DisplayCount() const;
    int DisplayIndex() const; // the cursor's row, -1 when empty
    const std::vector<Variant>& DisplayValues(int index) const;
    // The bookmark of the stored row shown there; 0 for the row being inserted.
    TBookmark DisplayBookmark(int index) const;
    // While a grid paints a row, the fields and RecNo read that row (-1 = the cursor's row again).
    void SetPaintRow(int index) { paintRow_ = index; }
    // Raised whenever rows other than the cursor's may have changed: read again, refiltered, inserted,
    // deleted, moved by their key, or changed while the controls were disabled. While it stays, an event
    // changed only the cursor's row (and moved the cursor), so a grid repaints those rows alone.
    long long RowsChangeCount() const { return rowsChanges_; }

    void AddObserver(TDataSetObserver* observer);
    void RemoveObserver(TDataSetObserver* observer);

protected:
    // Storage of the concrete data set. Load reads the field definitions, then the rows in order;
    // prepareFilter, given the definitions, returns the filter that rows must pass to be kept, or null.
    using TFilterPrep = std::function<const TFilterExpression*(const std::vector<FieldDef>& defs)>;
    // The rows read: by id alone (their values read when needed), or whole. An open that reads few rows
    // by id may read with them the columns its walks read: values[k][i] is column columns[k] of row i, for
    // the first valueRows rows read (at most kBlockRows); a walk takes them as its first block.
    struct TLoadedRows {
        std::shared_ptr<const TRowIds> ids;
        std::vector<TRecord> records;
        std::vector<int> columns;
        std::vector<TColumnValues> values;
        int valueRows = 0;
    };
    static constexpr int kBlockRows = 1024; // rows of a block, read together when a value is first needed
    virtual void DoLoad(std::vector<FieldDef>& defs, TLoadedRows& rows, const TFilterPrep& prepareFilter) = 0;
    // Whether the filter is applied while reading (a table reads its file again when the filter
    // changes) or on the rows in memory (a query's result is a snapshot).
    virtual bool FilterOnLoad() const { return false; }
    virtual void DoClose() {}
    // Reads rows loaded by id alone, whole; a row no longer in the file keeps no values.
    virtual void DoFetch(const std::vector<TRecord*>& records);
    // Reads some columns of rows loaded by id alone: values[k][i] = column columns[k] of the row ids[i].
    // The entries of a row no longer in the file stay as they were.
    virtual void DoFetchColumns(const std::vector<long long>& ids, const std::vector<int>& columns,
                                std::vector<TColumnValues>& values);
    virtual bool ReadsRowsById() const { return false; }
    // The table file whose rows this data set writes, for the messages; "" when it writes none.
    virtual std::string RowsFile() const { return ""; }
    // The columns this data set's walks have read, in the order learned; empty before its first walk.
    const std::vector<int>& WalkColumns() const { return readColumns_; }
    // Told when a walk reads a column it had not read before, with all it has read now.
    virtual void WalkLearned(const std::vector<int>&) const {}
    // Writes; before = the row id of the stored row the new one goes before (Insert), 0 for the end. An
    // update or delete that finds its row no longer there raises RowChangedError.
    virtual void DoInsert(TRecord& record, long long before);
    virtual void DoUpdate(const TRecord& record, const std::vector<bool>& changed);
    virtual void DoDelete(long long rowid);
    [[noreturn]] void RowChangedError() const;
    // Keyed order: <0 when a goes before b. The default keeps the stored order.
    virtual bool KeyOrdered() const { return false; }
    virtual int CompareKeys(const TRecord& a, const TRecord& b) const;
    virtual bool FieldWritable(int) const { return CanModify(); }
    // Whether the rows should be read again before a repositioning (another data set wrote the file).
    virtual bool Stale() const { return false; }
    // What rows read by id are read under: the write batch in progress (0 outside one) and what the
    // connection has written to the file. Rows read under a stamp that still holds are what the file holds.
    struct TReadStamp {
        long long batch = 0, version = 0, changes = 0;
        bool operator==(const TReadStamp&) const = default;
    };
    virtual TReadStamp ReadStamp() const { return {}; }

    void CheckActive() const;
    void CheckInactive() const;
    void Reload(); // reads the rows again, keeping the cursor on the same stored row when it is there
    // Inline: every cursor move tells, mostly no one.
    void Notify(TDataEvent event, TField* field = nullptr) {
        if (controlsDisabled_ > 0)
            changedWhileDisabled_ = true;
        else if (!observers_.empty())
            Tell(event, field);
    }

private:
    friend class TField;
    // Values of view rows read by id, for the fields a walk reads: a run of rows, column by column.
    struct TBlock {
        int first = 0, count = 0;
        std::vector<int> slot;             // slot[c]: where column c is in values, -1 while not read
        std::vector<TColumnValues> values; // values[slot[c]][i]: column c of view row first + i
    };
    static constexpr size_t kCacheRows = 4096; // rows whose values stay in memory, in blocks and whole
    // A walk's first block has kBlockRows; the blocks it goes on to read double up to kLongBlockRows,
    // half the rows kept, so the block before stays for a walk that turns back.
    static constexpr int kLongBlockRows = static_cast<int>(kCacheRows / 2);
    void Tell(TDataEvent event, TField* field);
    // The cursor's row's value. Inline for a walk's every field read: the row read by id alone, found with
    // the field in the newest block; anything else is left to ReadCurrentValue.
    VariantRef CurrentValue(int index) const {
        if (paintRow_ < 0 && state_ == dsBrowse && !blocks_.empty()) {
            const TBlock& b = blocks_.front();
            const auto at = static_cast<unsigned>(cur_ - b.first);
            if (at < static_cast<unsigned>(b.count) && b.slot[index] >= 0 && InBlocks(view_[cur_]))
                return b.values[b.slot[index]][at];
        }
        return ReadCurrentValue(index);
    }
    VariantRef ReadCurrentValue(int index) const;
    VariantRef ValueAt(int viewIndex, int column) const;
    // Rows read by id alone and holding no values of their own: every row of a walk but those read whole
    // or written by this data set. Inline: asked on every value a walk reads.
    bool InBlocks(int row) const {
        if (!ids_ || row >= static_cast<int>(ids_->size())) return false;
        return held_.empty() || !isHeld_[row] || !HasValues(row);
    }
    VariantRef BlockValue(int viewIndex, int column) const; // the value from its block, read when needed
    TBlock& BlockAt(int viewIndex, int rows) const;
    void ReadColumns(TBlock& block, const std::vector<int>& columns) const;
    void ShiftBlocks(int position, int by) const;
    // Rows are numbered: the rows read on open from 0 in the order read, the rows inserted since after them.
    // A row read by id alone has a record only while its values are held.
    int LoadedCount() const;
    long long RowId(int row) const;
    TRecord* Record(int row) const; // null for a row read by id alone whose values are not held
    TRecord& Hold(int row) const;   // the row's record, made without values when there is none
    void Drop(int row) const;       // lets go of the row's values
    bool HasValues(int row) const;
    // The row's values, whole, read when needed.
    const std::vector<Variant>& Values(int row, int viewIndex = -1) const;
    void Fetch(int row, int viewIndex) const;
    void FetchRows(const std::vector<int>& rows) const;  // a row no longer in the file gets blanks
    int ShownRow(int displayIndex) const; // the view row shown there, -1 for the edit buffer
    bool Refetch(int row); // false when the row is no longer in the file
    bool ReadInThisBatch(int row) const;
    void WroteUnder(const TReadStamp& before); // after a write of this data set's own
    // Called where no reference to a row's values is held: cursor moves and between the rows of a search.
    // Inline: every cursor move asks.
    void TrimCache() const {
        if (valuesGrew_) DropOldValues();
    }
    void DropOldValues() const;
    void Forget(int row);
    void ReturnToCache(int row) const;
    void TakeRows(TLoadedRows& rows);
    void TakeFirstBlock(TLoadedRows& rows); // after the view is built
    void MakeFields();
    void SetCurrentValue(int index, const Variant& value);
    bool PassesFilter(int row) const;
    void BuildView();
    void ViewPassingById(); // the rows that pass the filter, their values read by id a batch at a time
    void Load(std::vector<FieldDef>& defs, TLoadedRows& rows);
    void SetState(TDataSetState state);
    void BeginInsertAppend(bool append);
    void ApplyFilterChange();
    void Reposition(int viewIndex);
    bool RefreshIfStale();
    int ViewIndexOf(long long rowid) const;
    // Refuses and reports a write of the row during line entry that no one opened or declared.
    void CheckLineWrite(const char* write, long long rowid);
    bool MayWrite(long long rowid) const;
    void LeftOpenedLine(); // after a cursor move: the line stays opened only while the cursor is on it

    std::vector<FieldDef> defs_;
    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<std::unique_ptr<TField>> retired_; // fields of an earlier shape, kept so they fail loudly
    std::shared_ptr<const TRowIds> ids_;                // the rows read on open by id alone
    mutable std::vector<TRecord> loaded_;               // or the rows read on open whole
    mutable std::unordered_map<int, TRecord> held_;     // rows of ids_ whose values are held
    mutable std::vector<bool> isHeld_;                  // per row of ids_: whether held_ has it
    mutable std::deque<TRecord> added_;                 // the rows inserted since
    TRowList rows_;                                     // the rows in stored order
    TRowList view_;                                     // the rows that pass the filter
    int cur_ = -1;                               // index into view_
    bool bof_ = true, eof_ = true;
    TDataSetState state_ = dsInactive;
    TRecord buffer_; // the row being edited or inserted
    std::vector<bool> changed_;
    bool modified_ = false;
    bool appending_ = false;
    int insertPos_ = 0; // view position of the row being inserted
    int paintRow_ = -1;
    int controlsDisabled_ = 0;
    bool changedWhileDisabled_ = false;
    int openCount_ = 0;                          // raised by every Open, so a handler's reopen is seen
    long long rowsChanges_ = 0;
    mutable std::deque<int> cache_;              // rows read whole by id, oldest first
    mutable int readForEdit_ = -1;               // the row read again for the edit in progress, out of cache_
    mutable std::deque<TBlock> blocks_;          // newest first; positions in view_
    mutable std::vector<int> readColumns_;       // the columns fields have read, read together into new blocks
    mutable bool valuesGrew_ = false;            // rows were read into cache_ or blocks_ since the last trim
    mutable TReadStamp trustedStamp_;            // what the rows of trusted_ were read under
    mutable std::unordered_set<int> trusted_;    // rows read whole within a write batch

    std::string filterText_;
    bool filtered_ = false;
    TFilterOptions filterOptions_ = 0;
    std::unique_ptr<TFilterExpression> filter_;

    std::vector<TDataSetObserver*> observers_;
    long long opened_ = 0;              // the row the line owner opened
    bool newRowOpened_ = false;         // the new row is the owner's line: opened by it, or stored
    std::vector<const Writes*> writes_; // the declarations in force
};
