// Pieces and quantity conversion: one table per direction, a row per unit, factor and copy.
#include <gtest/gtest.h>

#include "common/pieces_quantity.h"

namespace {

// Written where a case leaves pieces or quantity empty, to set that apart from zero.
constexpr std::nullopt_t empty = std::nullopt;

// The three ItemFactors are area, length and weight, as the cases show: 方 and 平米 use the first, 米
// the second, 吨 and 公斤 the third. in is the line before conversion, and out is the expected line.
struct Case {
    const char* what;
    const ConversionRule* rule;
    const char* unit;
    ItemFactors factors;
    PiecesQuantity in;
    PiecesQuantity out;
};

// Presence is checked apart from value, so an empty result never passes as 0. Only then are the
// values compared, within 1e-9.
void Check(ConversionDirection direction, const Case& c) {
    const auto result = piecesQuantityConversion(direction, *c.rule, c.unit, c.factors, c.in);
    ASSERT_TRUE(result.has_value()) << c.what;
    EXPECT_EQ(result->pieces.has_value(), c.out.pieces.has_value()) << c.what;
    EXPECT_EQ(result->quantity.has_value(), c.out.quantity.has_value()) << c.what;
    EXPECT_NEAR(result->pieces.value_or(0), c.out.pieces.value_or(0), 1e-9) << c.what;
    EXPECT_NEAR(result->quantity.value_or(0), c.out.quantity.value_or(0), 1e-9) << c.what;
}

// rule is the return-line copy, and the cases with no other name use it.
const ConversionRule* const rule = &kReturnLineConversion;
const ConversionRule* const rentOut = &kRentOutLineConversion;

// Worked case: 100 m of 6 m tubes is 100/6 = 16.67, which gives 16 pieces, and the quantity is
// rewritten to 16 × 6 = 96. A tolerance decides near-whole results: 0.29985/0.3 = 0.9995 gives 1
// piece under the return rule's 0.001, but 0 pieces and quantity 0 under the rent-out rule's
// 0.0001. An unknown unit keeps nonzero pieces and copies the quantity into zero or empty pieces.
TEST(PiecesQuantityConversion, QuantityToPieces) {
    const Case cases[] = {
        {"100 metres of 6 m tubes", rule, "米", {{}, 6, {}}, {0, 100}, {16, 96}},
        {"0.3 by 0.1 is 3, not 2", rule, "M2", {0.1, {}, {}}, {0, 0.3}, {3, 0.3}},
        {"negative rounds toward zero", rule, "m", {{}, 6, {}}, {0, -12}, {-2, -12}},
        {"zero quantity", rule, "米", {{}, 6, {}}, {5, 0}, {0, 0}},
        {"already consistent: nothing changes", rule, "米", {{}, 6, {}}, {16, 96}, {16, 96}},
        {"count copies", rule, "根", {{}, 6, {}}, {3, 7}, {7, 7}},
        {"副 counts in the long list", rule, "副", {}, {3, 7}, {7, 7}},
        {"方 converts by area", rule, "方", {2, {}, {}}, {0, 9}, {4, 8}},
        {"unknown unit, pieces kept", rule, "箱", {2, 2, 2}, {3, 7}, {3, 7}},
        {"unknown unit, zero pieces take the quantity", rule, "箱", {}, {0, 7}, {7, 7}},
        {"empty pieces read 0", rule, "箱", {}, {empty, 7}, {7, 7}},
        {"zero factor copies", rule, "平米", {0.0, {}, {}}, {3, 7.5}, {7.5, 7.5}},
        {"empty factor copies", rule, "平米", {}, {3, 7.5}, {7.5, 7.5}},
        {"公斤 uses the weight factor", rule, "公斤", {{}, {}, 0.5}, {0, 3}, {6, 3}},
        {"units are matched with their case", rule, "M", {{}, 6, {}}, {0, 100}, {16, 96}},
        {"a lower-case 米 lookalike is no unit", rule, "Mi", {{}, 6, {}}, {0, 100}, {100, 100}},
        {"weight tolerance 0.001", rule, "吨", {{}, {}, 0.3}, {0, 0.29985}, {1, 0.3}},
        {"rent-out weight tolerance 0.0001", rentOut, "吨", {{}, {}, 0.3}, {0, 0.29985}, {0, 0}},
        {"rent-out length tolerance 0.001", rentOut, "米", {{}, 0.3, {}}, {0, 0.29985}, {1, 0.3}},
        {"stock windows convert like the rule",
         &kStockEntryConversion,
         "米",
         {{}, 6, {}},
         {0, 100},
         {16, 96}},
        {"initial stock converts a consistent quantity again",
         &kInitialStockConversion,
         "平米",
         {2, {}, {}},
         {2.5, 5},
         {2, 4}},
    };
    for (const Case& c : cases)
        Check(ConversionDirection::QuantityToPieces, c);
}

// 10/1.5 = 6.67 gives 6 pieces, and the quantity becomes 6 × 1.5 = 9. 10.5/1.5 = 7 exactly, so the
// typed 10.5 stays.
TEST(PiecesQuantityConversion, StockRegistersTurnQuantityIntoWholePieces) {
    for (const ConversionRule* copy : {&kPurchaseConversion, &kStockTakeConversion}) {
        const Case cases[] = {
            {"10 of 1.5 are 6 pieces, 9", copy, "平米", {1.5, {}, {}}, {0, 10}, {6, 9}},
            {"10.5 of 1.5 are 7 pieces, kept", copy, "平米", {1.5, {}, {}}, {0, 10.5}, {7, 10.5}},
            {"-3 of 1.5 are -2 pieces, kept", copy, "平米", {1.5, {}, {}}, {0, -3}, {-2, -3}},
            {"count copies the quantity", copy, "根", {}, {1, 4}, {4, 4}},
            {"kg is no unit: zero pieces take it", copy, "kg", {}, {0, 4}, {4, 4}},
            {"kg is no unit: pieces kept", copy, "kg", {}, {2, 4}, {2, 4}},
        };
        for (const Case& c : cases)
            Check(ConversionDirection::QuantityToPieces, c);
    }
}

// Sales, purchases and stock-take keep a typed quantity that whole pieces (halves to even) already give;
// document lines compare with the pieces as they stand, and initial stock converts every time.
TEST(PiecesQuantityConversion, RegistersCompareATypedQuantityWithWholePieces) {
    // wholePieces says whether the copy tests the typed quantity against the pieces rounded half
    // to even or against the pieces as typed.
    struct Copy {
        const char* what;
        const ConversionRule* rule;
        bool wholePieces;
    };
    const Copy copies[] = {{"sales", &kStockEntryConversion, true},
                           {"purchases", &kPurchaseConversion, true},
                           {"stock-take", &kStockTakeConversion, true},
                           {"rent-out lines", rentOut, false},
                           {"return lines", rule, false}};
    struct Line {
        PiecesQuantity in, byWholePieces, byPiecesAsTheyStand;
    };
    // Worked line {3.5, 21} with 6 m: rounded to even, 3.5 becomes 4, and 4 × 6 = 24 ≠ 21. So the
    // line converts to 21/6 = 3.5, which gives 3 pieces and quantity 18. As typed, 3.5 × 6 = 21
    // matches and the line is kept. For {3.4, 18}, the rounded 3 × 6 = 18 matches, while 3.4 × 6 =
    // 20.4 does not, which gives 3 pieces.
    const Line lines[] = {{{3.4, 18}, {3.4, 18}, {3, 18}},
                          {{2.5, 12}, {2.5, 12}, {2, 12}},
                          {{3.5, 24}, {3.5, 24}, {4, 24}},
                          {{3.5, 21}, {3, 18}, {3.5, 21}}};
    for (const Copy& copy : copies)
        for (const Line& line : lines)
            Check(ConversionDirection::QuantityToPieces,
                  {copy.what, copy.rule, "米", {{}, 6, {}}, line.in,
                   copy.wholePieces ? line.byWholePieces : line.byPiecesAsTheyStand});
    // Even though rounding 3.4 to 3 gives 3 × 6 = 18, the initial stock copy still converts: 18/6
    // = 3 replaces the typed 3.4.
    const Case always = {"initial stock", &kInitialStockConversion, "米", {{}, 6, {}}, {3.4, 18}, {3, 18}};
    Check(ConversionDirection::QuantityToPieces, always);
}

// Worked cases: purchases round the pieces before multiplying, so 2.6 becomes 3 and 3 × 6 = 18.
// Stock-take multiplies its area the same way, 3 × 1.5 = 4.5, while purchases multiply area as
// typed, 2.5 × 1.5 = 3.75. A zero factor gives 0, and some copies then take the pieces (5) while
// the sheet and stock summary leave 0. An empty factor keeps or copies depending on the copy and
// the unit.
TEST(PiecesQuantityConversion, PiecesToQuantity) {
    const Case cases[] = {
        {"16 tubes of 6 m", rule, "米", {{}, 6, {}}, {16, 0}, {16, 96}},
        {"count", rule, "根", {}, {5, 9}, {5, 5}},
        {"方 keeps its quantity", rule, "方", {2, {}, {}}, {5, 9}, {5, 9}},
        {"方 with zero quantity takes the pieces", rule, "方", {2, {}, {}}, {5, 0}, {5, 5}},
        {"unknown unit keeps the quantity", rule, "箱", {}, {5, 9}, {5, 9}},
        {"zero factor gives 0, then the pieces", rule, "平米", {0.0, {}, {}}, {5, 9}, {5, 5}},
        {"empty area factor keeps the quantity", rule, "平米", {}, {5, 9}, {5, 9}},
        {"empty length factor copies", rule, "米", {}, {5, 9}, {5, 5}},
        {"empty weight factor copies", rule, "吨", {}, {5, 9}, {5, 5}},
        {"公斤", rule, "公斤", {{}, {}, 0.02}, {50, 0}, {50, 1}},
        {"negative pieces", rule, "米", {{}, 6, {}}, {-2, 0}, {-2, -12}},
        {"empty quantity, zero pieces", rule, "箱", {}, {0, empty}, {0, 0}},
        {"rent-out: empty area factor copies", rentOut, "平米", {}, {5, 9}, {5, 5}},
        {"rent-out: negative length factor copies", rentOut, "米", {{}, -1, {}}, {5, 9}, {5, 5}},
        {"rent-out: empty weight factor keeps", rentOut, "吨", {}, {5, 9}, {5, 9}},
        {"rent-out: zero weight factor copies", rentOut, "吨", {{}, {}, 0.0}, {5, 9}, {5, 5}},
        {"daily rent: pieces not above 0 leave it", &kDailyRentConversion, "米", {{}, 6, {}}, {0, 9}, {0, 9}},
        {"daily rent: 方 multiplies", &kDailyRentConversion, "方", {2, {}, {}}, {5, 9}, {5, 10}},
        {"daily rent: empty area factor copies", &kDailyRentConversion, "平米", {}, {5, 9}, {5, 5}},
        {"stock entry: 方 multiplies", &kStockEntryConversion, "方", {2, {}, {}}, {5, 9}, {5, 10}},
        {"stock entry: empty area factor keeps", &kStockEntryConversion, "平米", {}, {5, 9}, {5, 9}},
        {"stock entry: empty pieces give an empty quantity",
         &kStockEntryConversion,
         "平米",
         {1.5, {}, {}},
         {empty, empty},
         {empty, empty}},
        {"purchases: length rounds the pieces", &kPurchaseConversion, "米", {{}, 6, {}}, {2.6, 0}, {2.6, 18}},
        {"purchases: weight rounds the pieces",
         &kPurchaseConversion,
         "吨",
         {{}, {}, 0.5},
         {3.4, 1},
         {3.4, 1.5}},
        {"purchases: area multiplies as typed",
         &kPurchaseConversion,
         "平米",
         {1.5, {}, {}},
         {2.5, 0},
         {2.5, 3.75}},
        {"purchases: count rounds", &kPurchaseConversion, "根", {}, {2.6, 9}, {2.6, 3}},
        {"purchases: empty factor copies as typed", &kPurchaseConversion, "米", {}, {2.6, 9}, {2.6, 2.6}},
        {"stock-take: area rounds the pieces",
         &kStockTakeConversion,
         "平米",
         {1.5, {}, {}},
         {2.6, 0},
         {2.6, 4.5}},
        {"stock-take: 4 pieces of 1.5 are 6", &kStockTakeConversion, "平米", {1.5, {}, {}}, {4, 0}, {4, 6}},
        {"stock-take: length rounds the pieces", &kStockTakeConversion, "m", {{}, 6, {}}, {1.4, 0}, {1.4, 6}},
        {"stock-take: count copies as typed", &kStockTakeConversion, "件", {}, {2.6, 9}, {2.6, 2.6}},
        {"sales: length multiplies as typed", &kStockEntryConversion, "米", {{}, 6, {}}, {2.5, 0}, {2.5, 15}},
        {"sheet: 副 is no unit", &kSheetConversion, "副", {}, {5, 9}, {5, 9}},
        {"sheet: empty factor keeps, no zero rule", &kSheetConversion, "吨", {}, {5, 0}, {5, 0}},
        {"sheet: zero factor gives 0", &kSheetConversion, "平米", {0.0, {}, {}}, {5, 9}, {5, 0}},
        {"sheet: empty quantity stays empty", &kSheetConversion, "方", {2, {}, {}}, {5, empty}, {5, empty}},
        {"other fee: zero weight factor copies", &kOtherFeeConversion, "吨", {{}, {}, 0.0}, {5, 9}, {5, 5}},
        {"other fee: empty length keeps", &kOtherFeeConversion, "米", {}, {5, 9}, {5, 9}},
        {"stock summary: unknown unit copies", &kStockSummaryConversion, "副", {}, {5, 9}, {5, 5}},
        {"stock summary: empty factor copies", &kStockSummaryConversion, "平米", {}, {5, 9}, {5, 5}},
        {"stock summary: zero factor gives 0",
         &kStockSummaryConversion,
         "平米",
         {0.0, {}, {}},
         {5, 9},
         {5, 0}},
    };
    for (const Case& c : cases)
        Check(ConversionDirection::PiecesToQuantity, c);
}

// These three copies convert only from pieces to quantity. Asked the other way, they return the
// line unchanged, so 100 m stays beside 1 piece even though 100/6 would give 16.
TEST(PiecesQuantityConversion, CopiesWithoutTheQuantityDirectionLeaveTheLine) {
    for (const ConversionRule* copy : {&kDailyRentConversion, &kSheetConversion, &kOtherFeeConversion})
        Check(ConversionDirection::QuantityToPieces,
              {"one way only", copy, "米", {{}, 6, {}}, {1, 100}, {1, 100}});
}

// A conversion whose pieces fall outside the 32-bit signed range gives no result. 2147483647 and
// -2147483648 fit, but one beyond either end does not. 1e12/0.001 = 1e15 and 1/1e-300 = 1e300 also
// overflow.
TEST(PiecesQuantityConversion, QuantityBeyondWholePiecesIsOutOfRange) {
    const struct {
        double quantity;
        double factor;
        bool fits;
    } cases[] = {
        {2147483647.0, 1, true},   {-2147483648.0, 1, true}, {2147483648.0, 1, false},
        {-2147483650.0, 1, false}, {1e12, 0.001, false},     {1, 1e-300, false},
    };
    for (const auto& c : cases) {
        const auto result =
            piecesQuantityConversion(ConversionDirection::QuantityToPieces, kReturnLineConversion, "米",
                                     {{}, c.factor, {}}, {0, c.quantity});
        EXPECT_EQ(result.has_value(), c.fits) << c.quantity << " / " << c.factor;
    }
}

} // namespace
