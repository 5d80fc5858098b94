// The values of a data set's rows. Rows loaded by id alone are read when needed: the fields a walk reads
// in blocks of the view's rows, column by column, and whole rows for grids and changes.
#include "platform/db/dataset.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/db/storage.h"

namespace {
const Variant kNull;
constexpr size_t kWholeRows = 256; // rows read whole together (a grid shows a few dozen)
} // namespace

VariantRef TDataSet::ReadCurrentValue(int index) const {
    if (paintRow_ >= 0) {
        int row = ShownRow(paintRow_);
        return row < 0 ? buffer_.values[index] : ValueAt(row, index);
    }
    if (state_ == dsEdit || state_ == dsInsert) return buffer_.values[index];
    if (cur_ < 0 || cur_ >= view_.size()) return kNull;
    return ValueAt(cur_, index);
}

// A row's own values (read whole, or written by this data set) come first; they are never older than
// a block's. A walk finds its row in the newest block, which holds every column read so far.
VariantRef TDataSet::ValueAt(int viewIndex, int column) const {
    const int row = view_.at(viewIndex);
    if (!InBlocks(row)) return Values(row, viewIndex)[column];
    if (!blocks_.empty()) {
        const TBlock& b = blocks_.front();
        const unsigned at = static_cast<unsigned>(viewIndex - b.first);
        if (at < static_cast<unsigned>(b.count) && b.slot[column] >= 0) return b.values[b.slot[column]][at];
    }
    return BlockValue(viewIndex, column);
}

// A field new to the walk is read for its row alone: the other fields the walk reads there join it, and
// the next block reads them all in one statement.
VariantRef TDataSet::BlockValue(int viewIndex, int column) const {
    bool learning = std::find(readColumns_.begin(), readColumns_.end(), column) == readColumns_.end();
    if (learning) {
        readColumns_.push_back(column);
        WalkLearned(readColumns_);
    }
    TBlock& block = BlockAt(viewIndex, learning ? 1 : kBlockRows);
    if (block.slot[column] < 0) ReadColumns(block, {column}); // a field the walk had not read before
    return block.values[block.slot[column]][viewIndex - block.first];
}

// The block holding the view row, read with every column read so far when there is none: that many rows
// from it onwards, or up to it when the walk goes backward. A walk going on past a block reads twice its
// rows, so a long walk runs few statements: each begins a read of the file anew, with its locks.
TDataSet::TBlock& TDataSet::BlockAt(int viewIndex, int rows) const {
    bool backward = false;
    const bool learning = rows == 1;
    for (TBlock& b : blocks_) {
        if (viewIndex >= b.first && viewIndex < b.first + b.count) return b;
        const bool before = b.first == viewIndex + 1;
        backward = backward || before;
        if (!learning && (before || b.first + b.count == viewIndex))
            rows = std::max(rows, std::min(2 * b.count, kLongBlockRows));
    }
    int size = view_.size();
    TBlock& block = blocks_.emplace_front();
    valuesGrew_ = true;
    block.slot.assign(defs_.size(), -1);
    block.first = backward ? std::max(0, viewIndex - rows + 1) : viewIndex;
    block.count = std::min(rows, size - block.first);
    ReadColumns(block, readColumns_);
    return block;
}

// The values an open read with the ids are those of the first view rows: the view is the rows read.
void TDataSet::TakeFirstBlock(TLoadedRows& rows) {
    if (rows.valueRows == 0 || !FilterOnLoad() || rows.valueRows > view_.size()) return;
    TBlock& block = blocks_.emplace_front();
    valuesGrew_ = true;
    block.count = rows.valueRows;
    block.slot.assign(defs_.size(), -1);
    for (size_t k = 0; k < rows.columns.size(); ++k)
        block.slot[rows.columns[k]] = static_cast<int>(k);
    block.values = std::move(rows.values);
}

// Keeps the blocks in step with the view when a row enters (by = 1) or leaves (by = -1) it at a position.
// An entering row was written by this data set, so its own values are read, never the block's.
void TDataSet::ShiftBlocks(int position, int by) const {
    for (TBlock& b : blocks_) {
        if (position >= b.first + b.count) continue;
        if (position < b.first || (position == b.first && by > 0)) {
            b.first += by;
            continue;
        }
        for (auto& column : b.values)
            if (by > 0)
                column.Insert(position - b.first);
            else
                column.Erase(position - b.first);
        b.count += by;
    }
}

void TDataSet::ReadColumns(TBlock& block, const std::vector<int>& columns) const {
    std::vector<long long> ids(block.count);
    for (int i = 0; i < block.count; ++i)
        ids[i] = RowId(view_[block.first + i]);
    std::vector<TColumnValues> values;
    for (int c : columns) // a row no longer in the file shows blank until the rows are read again
        values.emplace_back(block.count, IsTextType(defs_[c].type));
    const_cast<TDataSet*>(this)->DoFetchColumns(ids, columns, values);
    for (size_t k = 0; k < columns.size(); ++k) {
        block.slot[columns[k]] = static_cast<int>(block.values.size());
        block.values.push_back(std::move(values[k]));
    }
}

int TDataSet::LoadedCount() const {
    return static_cast<int>(ids_ ? ids_->size() : loaded_.size());
}

long long TDataSet::RowId(int row) const {
    int loaded = LoadedCount();
    if (row >= loaded) return added_[row - loaded].rowid;
    return ids_ ? (*ids_)[row] : loaded_[row].rowid;
}

long long TDataSet::CurrentRowId() const {
    if (cur_ < 0 || cur_ >= static_cast<int>(view_.size())) return 0;
    return RowId(view_[cur_]);
}

TRecord* TDataSet::Record(int row) const {
    int loaded = LoadedCount();
    if (row >= loaded) return &added_[row - loaded];
    if (!ids_) return &loaded_[row];
    return isHeld_[row] ? &held_.find(row)->second : nullptr;
}

TRecord& TDataSet::Hold(int row) const {
    if (TRecord* r = Record(row)) return *r;
    isHeld_[row] = true;
    TRecord& r = held_[row];
    r.rowid = (*ids_)[row];
    return r;
}

void TDataSet::Drop(int row) const {
    trusted_.erase(row);
    if (!ids_ || row >= LoadedCount()) {
        std::vector<Variant>().swap(Record(row)->values);
    } else if (isHeld_[row]) {
        held_.erase(row);
        isHeld_[row] = false;
    }
}

bool TDataSet::HasValues(int row) const {
    const TRecord* r = Record(row);
    return r && !r->values.empty();
}

// Reads the row whole with the unread rows around it in the view: mostly the ones after it, the ones
// before it when the reader goes backward.
void TDataSet::Fetch(int row, int viewIndex) const {
    std::vector<int> batch{row};
    const int size = view_.size();
    const int at = viewIndex >= 0 && viewIndex < size && view_[viewIndex] == row ? viewIndex : view_.IndexOf(row);
    if (at >= 0) {
        for (int i = at + 1; i < size && batch.size() < kWholeRows && !HasValues(view_[i]); ++i)
            batch.push_back(view_[i]);
        for (int i = at; i > 0 && batch.size() < kWholeRows && !HasValues(view_[i - 1]); --i)
            batch.push_back(view_[i - 1]);
    }
    FetchRows(batch);
    cache_.insert(cache_.end(), batch.begin(), batch.end());
    valuesGrew_ = true;
}

// Gone from the file: shown blank until the data set reads its rows again.
void TDataSet::FetchRows(const std::vector<int>& rows) const {
    std::vector<TRecord*> records;
    for (int r : rows)
        records.push_back(&Hold(r));
    const_cast<TDataSet*>(this)->DoFetch(records);
    const TReadStamp stamp = ReadStamp();
    if (!(stamp == trustedStamp_)) {
        trusted_.clear();
        trustedStamp_ = stamp;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i]->values.empty())
            for (const auto& d : defs_)
                records[i]->values.push_back(BlankValue(d));
        else if (stamp.batch != 0)
            trusted_.insert(rows[i]);
    }
}

// Read whole within the write batch in progress, nothing written to its file since but by this data set:
// the file holds the row as read. A row without values is read now, with the rows after it, for a walk
// that edits them in turn.
bool TDataSet::ReadInThisBatch(int row) const {
    const TReadStamp now = ReadStamp();
    if (now.batch == 0) return false;
    Values(row, cur_);
    return now == trustedStamp_ && trusted_.contains(row);
}

void TDataSet::WroteUnder(const TReadStamp& before) {
    if (before.batch != 0 && before == trustedStamp_) trustedStamp_ = ReadStamp();
}

// A row read only to be judged is let go again, so a long list read on demand keeps only what is shown.
void TDataSet::ViewPassingById() {
    std::vector<int> judged, read;
    auto judge = [&] {
        FetchRows(read);
        for (int r : judged)
            if (PassesFilter(r)) view_.push_back(r);
        for (int r : read)
            Drop(r);
        judged.clear();
        read.clear();
    };
    for (int i = 0; i < rows_.size(); ++i) {
        judged.push_back(rows_[i]);
        if (!HasValues(rows_[i])) read.push_back(rows_[i]);
        if (judged.size() == kWholeRows) judge();
    }
    judge();
}

const std::vector<Variant>& TDataSet::Values(int row, int viewIndex) const {
    const TRecord* r = Record(row);
    if (!r || r->values.size() != defs_.size()) Fetch(row, viewIndex);
    return Hold(row).values;
}

void TDataSet::DropOldValues() const {
    valuesGrew_ = false;
    while (cache_.size() > kCacheRows) {
        Drop(cache_.front());
        cache_.pop_front();
    }
    size_t rows = 0;
    for (auto b = blocks_.begin(); b != blocks_.end(); ++b)
        if ((rows += b->count) > kCacheRows) {
            blocks_.erase(b, blocks_.end());
            break;
        }
}

bool TDataSet::Refetch(int row) {
    Forget(row);
    TRecord& record = Hold(row);
    std::vector<Variant> old = std::move(record.values);
    record.values.clear();
    DoFetch({&record});
    bool found = !record.values.empty();
    if (!found)
        for (const auto& d : defs_)
            record.values.push_back(BlankValue(d));
    for (size_t i = 0; i < old.size() && i < record.values.size(); ++i)
        if (!FieldWritable(static_cast<int>(i))) record.values[i] = old[i]; // an expression stays
    return found; // whole now, so kept out of the cache
}

// A row read again for an edit is held apart from the rows read whole; once written or let go it goes back
// among them, so the cursor's moves trim it as they trim the others: a walk that edits every row of a long
// list holds no more rows than one that reads them.
void TDataSet::ReturnToCache(int row) const {
    if (std::exchange(readForEdit_, -1) != row || !ids_ || row >= LoadedCount()) return;
    cache_.push_back(row);
    valuesGrew_ = true;
}

// Only a row holding values can be among the cached ones, and there once; mostly one read or put back
// lately, so it is looked for from the newest end.
void TDataSet::Forget(int row) {
    if (!HasValues(row)) return;
    if (const auto at = std::find(cache_.rbegin(), cache_.rend(), row); at != cache_.rend())
        cache_.erase(std::next(at).base());
}

void TDataSet::DoFetch(const std::vector<TRecord*>&) {}

void TDataSet::DoFetchColumns(const std::vector<long long>&, const std::vector<int>&,
                              std::vector<TColumnValues>&) {}
