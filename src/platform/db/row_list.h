// A list of a data set's row numbers. Rows read on open are numbered in the order read, so the stored
// order and the view of an unfiltered open are 0, 1, 2, …: such a list is kept as its length alone until
// a row enters or leaves it out of that order.
#pragma once

#include <stdexcept>
#include <vector>

class TRowList {
public:
    int size() const { return listed_ ? static_cast<int>(rows_.size()) : count_; }
    bool empty() const { return size() == 0; }
    int operator[](int index) const { return listed_ ? rows_[index] : index; }
    int at(int index) const {
        if (index < 0 || index >= size()) throw std::out_of_range("TRowList::at");
        return (*this)[index];
    }
    void clear() {
        std::vector<int>().swap(rows_);
        listed_ = false;
        count_ = 0;
    }
    void Assign(int count) { // 0 … count - 1
        clear();
        count_ = count;
    }
    void push_back(int row) {
        if (!listed_ && row == count_)
            ++count_;
        else
            List().push_back(row);
    }
    void Insert(int index, int row) {
        if (!listed_ && index == count_ && row == count_)
            ++count_;
        else
            List().insert(List().begin() + index, row);
    }
    void Erase(int index) {
        if (!listed_ && index == count_ - 1)
            --count_;
        else
            List().erase(List().begin() + index);
    }
    int IndexOf(int row) const { // -1 when not listed
        if (!listed_) return row >= 0 && row < count_ ? row : -1;
        for (int i = 0; i < size(); ++i)
            if (rows_[i] == row) return i;
        return -1;
    }
    // The first index whose row goes after the given one, by less(a, b), the list being in that order.
    template <class Less>
    int UpperBound(int row, Less less) const {
        int low = 0, high = size();
        while (low < high) {
            int mid = low + (high - low) / 2;
            if (less(row, (*this)[mid]))
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    }

private:
    std::vector<int>& List() {
        if (!listed_) {
            rows_.resize(count_);
            for (int i = 0; i < count_; ++i)
                rows_[i] = i;
            listed_ = true;
        }
        return rows_;
    }

    std::vector<int> rows_;
    int count_ = 0;       // the length while not listed
    bool listed_ = false; // rows_ holds the rows
};
