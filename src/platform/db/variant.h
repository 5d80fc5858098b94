// A stored or bound value: null, integer, real or text. Dates are kept as their ISO text.
#pragma once

#include <string>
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

// One materialised row: its storage values in column order and the row's id in its file (0 = not stored).
struct TRecord {
    long long rowid = 0;
    std::vector<Variant> values;
};
