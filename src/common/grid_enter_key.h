// The Enter and Tab rule of the entry grids: Enter moves on as Tab does or to the first cell of the next
// line, Ctrl+Delete can be kept from the grid, and a click opens the clicked cell's editor. One rule for
// every entry grid; each grid names its variant with a GridKeyRule.
#pragma once

#include "platform/vcl/keys.h"

// How one grid's Enter behaves.
struct GridKeyRule {
    bool blocksCtrlDelete = false;     // Ctrl+Delete never reaches the grid (lines go through the window)
    bool nextLineInKeyMode1 = false;   // key mode 1: Enter goes to the first cell of the next line
    int lastEntryColumn = -1;          // Enter in this column goes there too (-1: none)
    int tabOnlyInColumn = -1;          // Enter becomes Tab only in this column, elsewhere it is the grid's
    bool skipsEnterAfterClick = false; // the Enter a cell click injects only opens the editor
    bool tracksMovedByKey = false;     // Tab and Enter set movedByKey (the line's change mark stays)
};

// The document grids of the rent-out and return windows.
inline constexpr GridKeyRule kDocumentGridKeys{true, true, 4, -1, true, true};
// The catalogue editor: as the document grids, without the last-column rule.
inline constexpr GridKeyRule kCatalogueGridKeys{true, true, -1, -1, true, false};
// The manual settlement sheet: Enter is always Tab.
inline constexpr GridKeyRule kSheetGridKeys{};
// The sales lines: Enter in the amount column always goes to the next line.
inline constexpr GridKeyRule kSalesGridKeys{true, true, 8, -1, false, false};
// The purchase and stock-take registers: Enter in the price or kind column goes to the next line.
inline constexpr GridKeyRule kStockRegisterGridKeys{true, true, 7, -1, false, false};
// The holiday window's period grid: the same plainest rule.
inline constexpr GridKeyRule kPlainGridKeys = kSheetGridKeys;

// The window's flags the rule keeps; a null pointer is a flag the window does not have.
struct GridKeyFlags {
    int* movedByKey = nullptr;
    int* skipNextEnter = nullptr;
};

// A key going down in the grid. keyMode is the settings' key mode (0 or 1), selectedColumn the grid's
// selected column. Sets key to 0 when the grid must not get it; injects the keys Enter stands for.
void gridEnterKey(const GridKeyRule& rule, const GridKeyFlags& flags, int keyMode, int selectedColumn,
                  WORD& key, TShiftState shift);

// A cell clicked: the Enter injected here opens the cell's editor (and is skipped by gridEnterKey).
void gridCellClick(const GridKeyFlags& flags);
