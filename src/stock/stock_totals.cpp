// Stock pieces, stock quantity and the subtotals of the stock table.
#include "stock/stock_totals.h"

#include "platform/db/storage.h"

namespace {

// Empty components count as 0. Example: cs 100, gj 20, xs 30 and zy 40 give 100+20-30-40 = 50
// pieces.
double StockPieces(const StockComponents& p) {
    auto v = [](const std::optional<double>& part) { return part.value_or(0); };
    return v(p.cs) + v(p.jzr) - v(p.pk) + v(p.py) - v(p.xs) + v(p.gj) - v(p.zy) - v(p.ds) + v(p.zs);
}

// The pieces are converted with the stock summary's rule and the item's unit and factors; when the
// conversion yields no quantity, the piece count is used as the quantity.
double StockQuantity(double pieces, const StockItem& item) {
    const std::optional<PiecesQuantity> converted =
        piecesQuantityConversion(ConversionDirection::PiecesToQuantity, kStockSummaryConversion, item.unit,
                                 item.factors, {pieces, {}});
    return converted->quantity.value_or(pieces);
}

// The name's rows of its first unit, summed in table order.
StockRow Subtotal(const std::vector<StockRow>& rows, size_t first) {
    StockRow subtotal{kStockSubtotal, "", "", "", {}, {}, {}};
    // No item rows since first, as when no code matched, leaves kcjs and kcsl empty.
    if (first == rows.size()) return subtotal;
    subtotal.mc = rows[first].mc;
    subtotal.dw = rows[first].dw;
    // Picks the unit that CompareText ranks lowest among the name's rows; only rows with exactly
    // that unit are summed below.
    for (size_t i = first; i < rows.size(); ++i)
        if (CompareText(rows[i].dw, subtotal.dw) < 0) subtotal.dw = rows[i].dw;
    double pieces = 0, quantity = 0;
    for (size_t i = first; i < rows.size(); ++i)
        if (rows[i].dw == subtotal.dw) pieces += *rows[i].kcjs, quantity += *rows[i].kcsl;
    subtotal.kcjs = pieces;
    subtotal.kcsl = quantity;
    return subtotal;
}

} // namespace

// Totals arrive ordered by name, so each name's rows are contiguous; nameStart is the index where
// the current name's rows begin.
std::vector<StockRow> StockRows(const std::vector<StockTotal>& totals, const StockCatalogue& catalogue) {
    std::vector<StockRow> rows;
    size_t nameStart = 0;
    for (const StockTotal& total : totals) {
        const auto item = catalogue.find(total.code);
        // A code missing from the catalogue is dropped and does not start or close a name group.
        if (item == catalogue.end()) continue;
        // The nameStart < rows.size() test keeps the first kept total from closing an empty group.
        if (nameStart < rows.size() && rows[nameStart].mc != total.name) {
            rows.push_back(Subtotal(rows, nameStart));
            nameStart = rows.size();
        }
        const double pieces = StockPieces(total.parts);
        rows.push_back({total.code, total.name, total.size, item->second.unit, total.parts, pieces,
                        StockQuantity(pieces, item->second)});
    }
    // Closes the last name; with no matched totals this is the single empty subtotal.
    rows.push_back(Subtotal(rows, nameStart));
    return rows;
}
