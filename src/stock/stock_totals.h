// The rows of the stock table from the totals per code, name and size: matched with the general price
// list by code, with stock pieces and quantity, and a "小计" row after each name's rows.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/pieces_quantity.h"

// Pieces by source; empty when the item has no line of that source.
struct StockComponents {
    std::optional<double> cs;  // opening
    std::optional<double> jzr; // net rented in
    std::optional<double> pk;  // stock-take losses
    std::optional<double> py;  // stock-take gains
    std::optional<double> xs;  // sold
    std::optional<double> gj;  // bought
    std::optional<double> zy;  // in use at customers
    std::optional<double> ds;  // lost
    std::optional<double> zs;  // converted
};

struct StockTotal {
    std::string code, name, size;
    StockComponents parts;
};

// The general list's row of a code: its unit and factors.
struct StockItem {
    std::string unit;
    ItemFactors factors;
};
using StockCatalogue = std::unordered_map<std::string, StockItem>;

struct StockRow {
    std::string bh, mc, gg, dw;
    StockComponents parts;            // all empty on a subtotal row
    std::optional<double> kcjs, kcsl; // empty only on the subtotal of no item at all
};

inline constexpr const char* kStockSubtotal = "小计";

// totals in the order shown; an unmatched code is dropped. Each name's subtotal covers its first unit
// in GBK order; no item at all leaves one empty subtotal.
std::vector<StockRow> StockRows(const std::vector<StockTotal>& totals, const StockCatalogue& catalogue);
