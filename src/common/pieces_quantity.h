// Pieces and quantity of a line kept consistent through the item's per-piece factor, chosen by the
// class of the unit word. Every window that converts uses this one function with the rule of its copy.
#pragma once

#include <optional>
#include <string>

// A catalogue row's factors per piece; an empty (null) factor is not the same as 0.
struct ItemFactors {
    std::optional<double> area;   // M8, square metres
    std::optional<double> length; // M10, metres
    std::optional<double> weight; // M7, tonnes
};

// Pieces and quantity of a line; empty values read as 0 and stay empty where the rule leaves them.
struct PiecesQuantity {
    std::optional<double> pieces;
    std::optional<double> quantity;
};

enum class ConversionDirection { QuantityToPieces, PiecesToQuantity };

// What a copy does with a factor when it turns pieces into quantity.
enum class FactorUse {
    PresentMultipliesElseKeeps,   // present: q := p × f; empty: q kept
    PresentMultipliesElseCopies,  // present: q := p × f; empty: q := p
    PositiveMultipliesElseCopies, // above 0: q := p × f; otherwise (0, negative, empty): q := p
    PresentThenPositive,          // empty: q kept; above 0: q := p × f; otherwise q := p
};

// Where pieces are rounded to the nearest whole number before they make a quantity.
struct PiecesRounding {
    bool inProducts = false;    // q := p × f of the length and weight classes
    bool inAreaProduct = false; // q := p × f of the area class
    bool inCountCopy = false;   // q := p of the count class
    bool inComparison = false;  // quantity to pieces: a typed q is tested against whole p × f
};

struct ConversionRule {
    bool quantityToPieces;   // the copy converts a typed quantity into pieces
    double tolerance;        // added to q / f before truncation (area and length)
    double weightTolerance;  // the same for the weight class
    bool fangToQuantity;     // "方" counts as an area word also when pieces are turned into quantity
    bool longCountList;      // "副" and "付" are count words
    bool positivePiecesOnly; // pieces to quantity only when the pieces are above 0
    FactorUse area, length, weight;
    bool zeroTakesOther;  // afterwards a zero result takes the other value
    bool otherUnitCopies; // pieces to quantity: a unit in no class (or a kept quantity) gets q := p
    PiecesRounding rounding{};
    bool recomputesMatchingQuantity = false; // quantity to pieces also when q already equals p × f
};

// The copies. The return window follows the rule exactly; the others differ as named.
extern const ConversionRule kReturnLineConversion;   // return window, and the rule itself
extern const ConversionRule kRentOutLineConversion;  // rent-out window
extern const ConversionRule kDailyRentConversion;    // daily-rent update of a contract's lines
extern const ConversionRule kStockEntryConversion;   // sales
extern const ConversionRule kInitialStockConversion; // initial stock: stock entry, every quantity converted
extern const ConversionRule kPurchaseConversion;     // purchases: stock entry, whole pieces but by area
extern const ConversionRule kStockTakeConversion;    // stock-take: stock entry, whole pieces in products
extern const ConversionRule kSheetConversion;        // manual settlement sheet, loss and conversion dialogs
extern const ConversionRule kOtherFeeConversion;     // other-fee dialogs
extern const ConversionRule kStockSummaryConversion; // stock summary

// The converted pair, or nothing when quantity / factor lies outside the 32-bit range of pieces: the
// caller then writes neither value. A direction the copy does not have returns the pair unchanged.
std::optional<PiecesQuantity> piecesQuantityConversion(ConversionDirection direction,
                                                       const ConversionRule& rule, const std::string& unit,
                                                       const ItemFactors& factors, PiecesQuantity line);

// The message a caller shows when the conversion reports a quantity out of range.
extern const char* const kQuantityOutOfRangeMessage;
