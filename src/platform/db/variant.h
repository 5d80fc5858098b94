// A stored or bound value: null, integer, real or text. Dates are kept as their ISO text.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

class Variant {
public:
    Variant() = default;
    Variant(int v) : v_(static_cast<long long>(v)) {}
    Variant(long long v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(bool v) : v_(static_cast<long long>(v)) {}
    Variant(const char* v) : v_(std::string(v)) {}
    Variant(std::string v) : v_(std::move(v)) {}

    bool IsNull() const { return v_.index() == 0; }
    bool IsInt() const { return v_.index() == 1; }
    bool IsReal() const { return v_.index() == 2; }
    bool IsText() const { return v_.index() == 3; }
    bool IsNumber() const { return IsInt() || IsReal(); }
    long long Int() const { return std::get<1>(v_); }
    double Real() const { return std::get<2>(v_); }
    const std::string& Text() const { return std::get<3>(v_); }
    double Number() const { return IsInt() ? static_cast<double>(Int()) : Real(); }

    bool operator==(const Variant&) const = default;

private:
    std::variant<std::monostate, long long, double, std::string> v_;
};

// A stored value read where it lies (a statement's current row, a column of a data set's block), so a walk
// makes no Variant per value. Valid only as long as what it was read from.
class VariantRef {
public:
    VariantRef() = default;
    VariantRef(const Variant& v); // implicit: whoever reads stored values takes both
    explicit VariantRef(long long v) : kind_(Kind::Int), int_(v) {}
    explicit VariantRef(double v) : kind_(Kind::Real), real_(v) {}
    explicit VariantRef(std::string_view v) : kind_(Kind::Text), text_(v.data()), size_(v.size()) {}

    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsInt() const { return kind_ == Kind::Int; }
    bool IsReal() const { return kind_ == Kind::Real; }
    bool IsText() const { return kind_ == Kind::Text; }
    bool IsNumber() const { return IsInt() || IsReal(); }
    long long Int() const { return int_; }
    double Real() const { return real_; }
    std::string_view Text() const { return {text_, size_}; }
    double Number() const { return IsInt() ? static_cast<double>(int_) : real_; }
    Variant Value() const; // a copy that owns its text

private:
    enum class Kind : unsigned char { Null, Int, Real, Text };
    Kind kind_ = Kind::Null;
    union {
        long long int_ = 0;
        double real_;
        const char* text_;
    };
    size_t size_ = 0;
};

inline VariantRef::VariantRef(const Variant& v) {
    if (v.IsInt())
        *this = VariantRef(v.Int());
    else if (v.IsReal())
        *this = VariantRef(v.Real());
    else if (v.IsText())
        *this = VariantRef(std::string_view(v.Text()));
}

inline Variant VariantRef::Value() const {
    switch (kind_) {
    case Kind::Int:
        return Variant(int_);
    case Kind::Real:
        return Variant(real_);
    case Kind::Text:
        return Variant(std::string(text_, size_));
    default:
        return Variant();
    }
}

// One materialised row: its storage values in column order and the row's id in its file (0 = not stored).
struct TRecord {
    long long rowid = 0;
    std::vector<Variant> values;
};
