// The row ids of the rows an open read, in the data set's order. An open of the whole of a large table may
// count its rows and read their ids only as they are asked for, from the first on: each command filters
// such a table before it shows its rows, so most of its unfiltered opens need none or a few. The connection
// reads the rest before it writes the file or lets go of any file, so they are the ids the open would have
// read.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDatabase;

class TRowIds {
public:
    explicit TRowIds(std::vector<long long> ids) : ids_(std::move(ids)), count_(ids_.size()) {}
    // Reads the ids after a row id (all when none), in row id order: at most limit of them, or all with 0.
    using Reader = std::function<std::vector<long long>(std::optional<long long> after, size_t limit)>;
    // The counted rows of the file whose ids read() reads as they are asked for.
    static std::shared_ptr<const TRowIds> Counted(TDatabase& db, const std::string& path, size_t count,
                                                  Reader read);
    TRowIds(const TRowIds&) = delete;
    TRowIds& operator=(const TRowIds&) = delete;

    size_t size() const { return count_; }
    long long operator[](size_t row) const {
        if (row >= ids_.size()) ReadTo(row + 1);
        return ids_[row];
    }
    // Reads every id still put off. The count stays what the open counted: when another program changed
    // the file since, ids beyond it are dropped and rows gone since are given the id no row has (0), so
    // they show blank as a row deleted since an open does.
    void Read() const { ReadTo(count_); }

private:
    TRowIds(size_t count, Reader read) : count_(count), read_(std::move(read)) {}
    void ReadTo(size_t rows) const;

    mutable std::vector<long long> ids_; // those read, from the first on
    size_t count_;
    mutable Reader read_; // none once every id is read
};
