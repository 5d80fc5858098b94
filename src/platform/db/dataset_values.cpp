// The values of a data set's rows. Rows loaded by id alone are read when needed: the fields a walk reads
// in blocks of the view's rows, column by column, and whole rows for grids and changes.
#include "platform/db/dataset.h"

#include <algorithm>

#include "platform/db/storage.h"

namespace {
const Variant kNull;
constexpr int kBlockRows = 1024;    // rows of a block, read together when a field's value is first needed
constexpr size_t kWholeRows = 256;  // rows read whole together (a grid shows a few dozen)
constexpr size_t kCacheRows = 4096; // rows whose values stay in memory, in blocks and whole
} // namespace

VariantRef TDataSet::CurrentValue(int index) const {
    if (paintRow_ >= 0) {
        int row = ShownRow(paintRow_);
        return row < 0 ? buffer_.values[index] : ValueAt(row, index);
    }
    if (state_ == dsEdit || state_ == dsInsert) return buffer_.values[index];
    if (cur_ < 0 || cur_ >= static_cast<int>(view_.size())) return kNull;
    return ValueAt(cur_, index);
}

// A row's own values (read whole, or written by this data set) come first; they are never older than
// a block's. A walk finds its row in the newest block, which holds every column read so far.
VariantRef TDataSet::ValueAt(int viewIndex, int column) const {
    TRecord* record = view_.at(viewIndex);
    if (!record->values.empty() || !ReadsRowsById()) return Values(record, viewIndex)[column];
    if (!blocks_.empty()) {
        const TBlock& b = blocks_.front();
        int row = viewIndex - b.first;
        if (row >= 0 && row < b.count)
            for (size_t k = 0; k < b.columns.size(); ++k)
                if (b.columns[k] == column) return b.values[k][row];
    }
    return BlockValue(viewIndex, column);
}

// A field new to the walk is read for its row alone: the other fields the walk reads there join it, and
// the next block reads them all in one statement.
VariantRef TDataSet::BlockValue(int viewIndex, int column) const {
    bool learning = std::find(readColumns_.begin(), readColumns_.end(), column) == readColumns_.end();
    if (learning) readColumns_.push_back(column);
    TBlock& block = BlockAt(viewIndex, learning ? 1 : kBlockRows);
    auto at = std::find(block.columns.begin(), block.columns.end(), column);
    if (at == block.columns.end()) { // a field the walk had not read before
        ReadColumns(block, {column});
        at = block.columns.end() - 1;
    }
    return block.values[at - block.columns.begin()][viewIndex - block.first];
}

// The block holding the view row, read with every column read so far when there is none: that many rows
// from it onwards, or up to it when the walk goes backward.
TDataSet::TBlock& TDataSet::BlockAt(int viewIndex, int rows) const {
    bool backward = false;
    for (TBlock& b : blocks_) {
        if (viewIndex >= b.first && viewIndex < b.first + b.count) return b;
        backward = backward || b.first == viewIndex + 1;
    }
    int size = static_cast<int>(view_.size());
    TBlock& block = blocks_.emplace_front();
    block.first = backward ? std::max(0, viewIndex - rows + 1) : viewIndex;
    block.count = std::min(rows, size - block.first);
    ReadColumns(block, readColumns_);
    return block;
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
        ids[i] = view_[block.first + i]->rowid;
    std::vector<TColumnValues> values;
    for (int c : columns) // a row no longer in the file shows blank until the rows are read again
        values.emplace_back(block.count, IsTextType(defs_[c].type));
    const_cast<TDataSet*>(this)->DoFetchColumns(ids, columns, values);
    for (size_t k = 0; k < columns.size(); ++k) {
        block.columns.push_back(columns[k]);
        block.values.push_back(std::move(values[k]));
    }
}

// Reads the row whole with the unread rows around it in the view: mostly the ones after it, the ones
// before it when the reader goes backward.
void TDataSet::Fetch(TRecord* record, int viewIndex) const {
    std::vector<TRecord*> batch{record};
    auto at = viewIndex >= 0 && viewIndex < static_cast<int>(view_.size()) && view_[viewIndex] == record
                  ? view_.begin() + viewIndex
                  : std::find(view_.begin(), view_.end(), record);
    if (at != view_.end()) {
        for (auto it = at + 1; it != view_.end() && batch.size() < kWholeRows && (*it)->values.empty(); ++it)
            batch.push_back(*it);
        for (auto it = at; it != view_.begin() && batch.size() < kWholeRows && (*(it - 1))->values.empty(); --it)
            batch.push_back(*(it - 1));
    }
    const_cast<TDataSet*>(this)->DoFetch(batch);
    for (TRecord* r : batch) {
        if (r->values.empty()) // gone from the file: shown blank until the data set reads its rows again
            for (const auto& d : defs_)
                r->values.push_back(BlankValue(d));
        cache_.push_back(r);
    }
}

void TDataSet::ReadWhole(const std::vector<TRecord*>& records) const {
    std::vector<TRecord*> batch;
    auto read = [&] {
        const_cast<TDataSet*>(this)->DoFetch(batch);
        for (TRecord* r : batch)
            if (r->values.empty())
                for (const auto& d : defs_)
                    r->values.push_back(BlankValue(d));
        batch.clear();
    };
    for (TRecord* r : records) {
        if (r->values.size() == defs_.size()) continue;
        batch.push_back(r);
        if (batch.size() == kWholeRows) read();
    }
    read();
}

const std::vector<Variant>& TDataSet::Values(TRecord* record, int viewIndex) const {
    if (record->values.size() != defs_.size()) Fetch(record, viewIndex);
    return record->values;
}

// Called where no reference to a row's values is held: cursor moves and between the rows of a search.
void TDataSet::TrimCache() const {
    if (cache_.size() <= kCacheRows && blocks_.size() * kBlockRows <= kCacheRows) return; // every cursor move
    while (cache_.size() > kCacheRows) {
        std::vector<Variant>().swap(cache_.front()->values);
        cache_.pop_front();
    }
    size_t rows = 0;
    for (auto b = blocks_.begin(); b != blocks_.end(); ++b)
        if ((rows += b->count) > kCacheRows) {
            blocks_.erase(b, blocks_.end());
            break;
        }
}

bool TDataSet::Refetch(TRecord* record) {
    Forget(record);
    std::vector<Variant> old = std::move(record->values);
    record->values.clear();
    DoFetch({record});
    bool found = !record->values.empty();
    if (!found)
        for (const auto& d : defs_)
            record->values.push_back(BlankValue(d));
    for (size_t i = 0; i < old.size() && i < record->values.size(); ++i)
        if (!FieldWritable(static_cast<int>(i))) record->values[i] = old[i]; // an expression stays
    return found; // whole now, so kept out of the cache
}

void TDataSet::Forget(TRecord* record) {
    std::erase(cache_, record);
}

void TDataSet::DoFetch(const std::vector<TRecord*>&) {}

void TDataSet::DoFetchColumns(const std::vector<long long>&, const std::vector<int>&,
                              std::vector<TColumnValues>&) {}
