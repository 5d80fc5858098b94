// piecesQuantityConversion and the rules of its copies.
#include "common/pieces_quantity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/sys/numbers.h"

using enum FactorUse;

// Fields are given by position, in the order ConversionRule declares them: it converts both ways,
// both tolerances are 0.001, "方" is an area word only from quantity to pieces, "副" and "付" are
// count words, there is no rounding, and a zero result takes the other value.
const ConversionRule kReturnLineConversion{true,
                                           0.001,
                                           0.001,
                                           false,
                                           true,
                                           false,
                                           PresentMultipliesElseKeeps,
                                           PresentMultipliesElseCopies,
                                           PresentMultipliesElseCopies,
                                           true,
                                           false};
// The weight tolerance is ten times finer, area and length copy the pieces when the factor is 0,
// negative or empty, and an empty weight factor keeps the quantity.
const ConversionRule kRentOutLineConversion{true,
                                            0.001,
                                            0.0001,
                                            false,
                                            true,
                                            false,
                                            PositiveMultipliesElseCopies,
                                            PositiveMultipliesElseCopies,
                                            PresentThenPositive,
                                            true,
                                            false};
// Pieces to quantity only: the other direction returns the pair unchanged. Pieces that are 0,
// negative or empty leave the line alone, and "方" counts as area in this direction too.
const ConversionRule kDailyRentConversion{false,
                                          0.001,
                                          0.001,
                                          true,
                                          true,
                                          true,
                                          PositiveMultipliesElseCopies,
                                          PositiveMultipliesElseCopies,
                                          PresentThenPositive,
                                          true,
                                          false};
// Rounding only in the comparison: with q = 3, p = 2.4 and f = 1.5, RoundHalfEven(2.4) = 2 gives 2
// × 1.5 = 3, so the typed quantity and pieces both stay.
const ConversionRule kStockEntryConversion{true,
                                           0.001,
                                           0.001,
                                           true,
                                           true,
                                           false,
                                           PresentMultipliesElseKeeps,
                                           PresentMultipliesElseCopies,
                                           PresentMultipliesElseCopies,
                                           true,
                                           false,
                                           {.inComparison = true}};
// Even a quantity that already equals p × f is turned back into truncated pieces and re-derived.
const ConversionRule kInitialStockConversion = [] {
    ConversionRule rule = kStockEntryConversion;
    rule.recomputesMatchingQuantity = true;
    return rule;
}();
// Rounded pieces in the length, weight and count products, but not in the area product. For p =
// 2.5 with f = 2, a length unit gives q = 4 (2.5 rounds half-even to 2), while an area unit gives
// q = 5.
const ConversionRule kPurchaseConversion = [] {
    ConversionRule rule = kStockEntryConversion;
    rule.rounding = {true, false, true, true};
    return rule;
}();
// Rounded in both products, but a count unit copies p unrounded.
const ConversionRule kStockTakeConversion = [] {
    ConversionRule rule = kStockEntryConversion;
    rule.rounding = {true, true, false, true};
    return rule;
}();
// Pieces to quantity only: a quantity changes just for a count unit or when the class's factor is
// present. Nothing copies, and a zero result stays zero.
const ConversionRule kSheetConversion{false,
                                      0.001,
                                      0.001,
                                      false,
                                      false,
                                      false,
                                      PresentMultipliesElseKeeps,
                                      PresentMultipliesElseKeeps,
                                      PresentMultipliesElseKeeps,
                                      false,
                                      false};
// Only positive pieces convert, and a zero, negative or empty weight factor copies the pieces.
const ConversionRule kOtherFeeConversion{false,
                                         0.001,
                                         0.001,
                                         false,
                                         false,
                                         true,
                                         PresentMultipliesElseKeeps,
                                         PresentMultipliesElseKeeps,
                                         PositiveMultipliesElseCopies,
                                         false,
                                         false};
// Like the sheet rule, except that a unit in no class, or a quantity kept for want of a factor,
// gets q := p.
const ConversionRule kStockSummaryConversion{false,
                                             0.001,
                                             0.001,
                                             false,
                                             false,
                                             false,
                                             PresentMultipliesElseKeeps,
                                             PresentMultipliesElseKeeps,
                                             PresentMultipliesElseKeeps,
                                             false,
                                             true};

const char* const kQuantityOutOfRangeMessage = "数量超出范围，无法换算件数！";

namespace {

// None covers any unit word that matches no list.
enum class UnitClass { Area, Length, Count, Weight, None };

bool OneOf(const std::string& unit, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), unit) != words.end();
}

// Tried in the order area, length, count, weight; the words are compared exactly, case included.
UnitClass ClassOf(const std::string& unit, bool withFang, bool longCountList) {
    // The direction chooses withFang: QuantityToPieces always passes true, while PiecesToQuantity
    // passes rule.fangToQuantity.
    if (OneOf(unit, {"平米", "平方", "M2", "m2"}) || (withFang && unit == "方")) return UnitClass::Area;
    if (OneOf(unit, {"M", "米", "m"})) return UnitClass::Length;
    if (OneOf(unit, {"个", "根", "块", "台", "套", "辆", "件"}) ||
        (longCountList && OneOf(unit, {"副", "付"})))
        return UnitClass::Count;
    if (OneOf(unit, {"吨", "公斤", "T", "t"})) return UnitClass::Weight;
    return UnitClass::None;
}

// Both callers reach this only for area, length or weight. Any other class would get the weight
// factor.
const std::optional<double>& FactorOf(UnitClass unitClass, const ItemFactors& factors) {
    if (unitClass == UnitClass::Area) return factors.area;
    if (unitClass == UnitClass::Length) return factors.length;
    return factors.weight;
}

std::optional<PiecesQuantity> QuantityToPieces(const ConversionRule& rule, const std::string& unit,
                                               const ItemFactors& factors, PiecesQuantity line) {
    // Empty values are read as 0 for the arithmetic only. Each optional in line keeps its
    // emptiness unless it is assigned below.
    double q = line.quantity.value_or(0);
    double p = line.pieces.value_or(0);
    const UnitClass unitClass = ClassOf(unit, true, rule.longCountList);
    if (unitClass == UnitClass::Count) {
        // A count unit makes the pieces equal to the quantity. An empty quantity writes 0 pieces.
        line.pieces = p = q;
    } else if (unitClass != UnitClass::None) {
        const double f = FactorOf(unitClass, factors).value_or(0);
        // A factor that is empty, 0 or negative cannot divide, so the quantity is copied as the
        // pieces.
        if (f <= 0) {
            line.pieces = p = q;
        } else if (rule.recomputesMatchingQuantity ||
                   q != (rule.rounding.inComparison ? RoundHalfEven(p) : p) * f) {
            const double tolerance = unitClass == UnitClass::Weight ? rule.weightTolerance : rule.tolerance;
            // The tolerance moves the value away from zero before truncation, which absorbs
            // floating-point shortfall: q = 0.3 with f = 0.1 gives 2.9999999999999996, plus 0.001
            // truncates to 3. Likewise q = 10 with f = 3 gives 3.334333, truncated to 3, and for q
            // = -10 the result is -3.
            const double exact = q > 0 ? q / f + tolerance : q / f - tolerance;
            // Truncation keeps a 32-bit whole number; anything beyond it is no count of pieces.
            if (!(exact > double(INT32_MIN) - 1 && exact < double(INT32_MAX) + 1)) return std::nullopt;
            line.pieces = p = std::trunc(exact);
            // The quantity is re-derived from the whole pieces, so q = 10 with f = 3 becomes 9.
            line.quantity = q = p * f;
        }
    }
    // A zero count takes the quantity as it stands now.
    if (p == 0) line.pieces = q;
    return line;
}

PiecesQuantity PiecesToQuantity(const ConversionRule& rule, const std::string& unit,
                                const ItemFactors& factors, PiecesQuantity line) {
    const double p = line.pieces.value_or(0);
    // Zero, negative, empty or NaN pieces return the line untouched, and zeroTakesOther is not
    // applied either.
    if (rule.positivePiecesOnly && !(p > 0)) return line;
    const UnitClass unitClass = ClassOf(unit, rule.fangToQuantity, rule.longCountList);
    // Length, weight and an unclassed unit all take the inProducts flag.
    const bool rounds = unitClass == UnitClass::Area    ? rule.rounding.inAreaProduct
                        : unitClass == UnitClass::Count ? rule.rounding.inCountCopy
                                                        : rule.rounding.inProducts;
    const double whole = rounds ? RoundHalfEven(p) : p; // the pieces a product multiplies
    bool set = false;
    // Whether the quantity was written decides below whether otherUnitCopies still applies.
    auto put = [&](double value) {
        line.quantity = value;
        set = true;
    };
    if (unitClass == UnitClass::Count) {
        put(whole);
    } else if (unitClass != UnitClass::None) {
        const std::optional<double>& f = FactorOf(unitClass, factors);
        const FactorUse use = unitClass == UnitClass::Area     ? rule.area
                              : unitClass == UnitClass::Length ? rule.length
                                                               : rule.weight;
        // With p = 2: an empty factor keeps q under PresentMultipliesElseKeeps and
        // PresentThenPositive, and gives q = 2 under the two copying uses. A factor of 0 gives q =
        // 2 under every use except PresentMultipliesElseKeeps, which writes 2 × 0 = 0.
        switch (use) {
        case PresentMultipliesElseKeeps:
            if (f) put(whole * *f);
            break;
        case PresentMultipliesElseCopies:
            put(f ? whole * *f : p);
            break;
        case PositiveMultipliesElseCopies:
            put(f && *f > 0 ? whole * *f : p);
            break;
        case PresentThenPositive:
            if (f) put(*f > 0 ? whole * *f : p);
            break;
        }
    }
    // The copy uses the unrounded pieces.
    if (!set && rule.otherUnitCopies) put(p);
    // This runs after any product, so a factor of 0 that produced q = 0 is also replaced.
    if (rule.zeroTakesOther && line.quantity.value_or(0) == 0)
        line.quantity = line.pieces; // an empty pieces value stays empty
    return line;
}

} // namespace

std::optional<PiecesQuantity> piecesQuantityConversion(ConversionDirection direction,
                                                       const ConversionRule& rule, const std::string& unit,
                                                       const ItemFactors& factors, PiecesQuantity line) {
    if (direction == ConversionDirection::PiecesToQuantity)
        return PiecesToQuantity(rule, unit, factors, line);
    // Daily rent, sheet, other fee and stock summary have no such direction.
    if (!rule.quantityToPieces) return line;
    return QuantityToPieces(rule, unit, factors, line);
}
