// Alternate row colours of a data grid: odd records light grey, even ones yellow, the selected cell blue
// with white text. Colours are BGR values.
#pragma once

#include "platform/vcl/dbgrid.h"

inline constexpr TColor kOddRowColour = 0xEEEEEE;
inline constexpr TColor kEvenRowColour = 0x62DAEE;
inline constexpr TColor kSelectedCellColour = 0xC86464;

// Draws the cell again in the colours when `on` and the grid's data set has rows; otherwise the cell
// keeps the grid's own look.
void alternateRowColours(TDBGrid& grid, const TRect& rect, int dataCol, TColumn* column, TGridDrawState state,
                         bool on);
