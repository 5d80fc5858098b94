// One column of a run of rows, typed as SQLite returns it: a kind and a number per row, the texts end to
// end in one buffer. A walk's block reads into it without a Variant per value and is read in place.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/db/variant.h"

class TColumnValues {
public:
    // Blank values ('' in a text column, else null): what a row no longer in the file shows.
    TColumnValues(int rows, bool blankText);

    // Inline: a walk reads and fills every value through these.
    VariantRef operator[](int row) const {
        const Slot& s = slots_[row];
        switch (s.kind) {
        case Kind::Int:
            return VariantRef(s.integer);
        case Kind::Real:
            return VariantRef(s.real);
        case Kind::Text:
            return VariantRef(std::string_view(texts_.data() + s.at, s.size));
        default:
            return VariantRef();
        }
    }
    void Set(int row, VariantRef value) { // once per row: a text set again leaves the old one unused
        Slot& s = slots_[row];
        s.size = 0;
        if (value.IsInt()) {
            s.kind = Kind::Int;
            s.integer = value.Int();
        } else if (value.IsReal()) {
            s.kind = Kind::Real;
            s.real = value.Real();
        } else if (value.IsText()) {
            s.kind = Kind::Text;
            s.at = texts_.size();
            s.size = static_cast<uint32_t>(value.Text().size());
            texts_.insert(texts_.end(), value.Text().begin(), value.Text().end());
        } else {
            s.kind = Kind::Null;
        }
    }
    void Insert(int row); // a null before that row
    void Erase(int row);
    void Append(VariantRef value) { // a row after the others
        slots_.emplace_back();
        Set(static_cast<int>(slots_.size()) - 1, value);
    }

private:
    enum class Kind : unsigned char { Null, Int, Real, Text };
    struct Slot {
        union {
            size_t at = 0; // a text's start in texts_
            long long integer;
            double real;
        };
        uint32_t size = 0; // a text's length (SQLite's texts stay under 2 GB)
        Kind kind = Kind::Null;
    };
    std::vector<Slot> slots_;
    std::vector<char> texts_; // not a string: its characters must not move with the column
};
