// Walks the stock windows' lines share: the catalogue item of a code, a line's exact amount and the sum
// of the amounts; the sales lines of one document; and a new line that takes the keys.
#pragma once

#include <string>

#include "platform/db/table.h"
#include "platform/vcl/dbgrid.h"

// Walks the catalogue from its first row to the item with that code; the cursor stays there or at the end.
bool WalkToItem(TTable& catalogue, const std::string& code, bool ignoreCase);

// Names of a priced line's columns.
struct PricedLineFields {
    const char* code;
    const char* quantity;
    const char* price;
    const char* amount;
};

// The catalogue's unit price for a line being looked up: taken without a question when the line has no
// price or the same one; another price is replaced only when the user answers 是 (否, the default,
// keeps it: the question can come while the user walks the grid with Enter).
bool TakesCataloguePrice(const TField& price, const TField& cataloguePrice);

// A stored line's code column left as it was: when its item's catalogue price differs from its own, the
// price question; 是 stores the catalogue price and the amount that follows, the line opened by its owner
// for that change. True when the line changed.
bool OfferCataloguePrice(TTable& lines, TTable& catalogue, const PricedLineFields& fields, LineEntry& line);

// The code column of a line and where Tab from a known code goes; the price columns when the line has them.
struct CodeColumnExit {
    int codeColumn;
    int piecesColumn;
    const char* code;
    const PricedLineFields* priced; // null: the line has no price
};

// The user leaves a line's code column with nothing typed: a price unlike the catalogue's is asked about
// when the user was in that cell (not when a click on another line's cell passes through it), and Tab
// from a code the catalogue knows goes on to the pieces. True when the price changed.
bool LeaveUntouchedCode(TDBGrid& grid, TTable& lines, TTable& catalogue, const CodeColumnExit& exit);

// amount := quantity × price rounded to cents, when both are there; the line is being edited.
void SetRoundedAmount(TTable& lines, const PricedLineFields& fields);

// amount := quantity × price, unrounded, when both are there; saves the line. False when nothing was done.
bool StoreExactAmount(TTable& lines, const char* quantity, const char* price, const char* amount);

// The amounts of every line (only those above 0 when positiveOnly); the cursor goes back where it was.
double SumOfAmounts(TTable& lines, const char* amount, bool positiveOnly);

// Shows only the sales lines (tavo4.DB) of that document number.
void FilterToDocument(TTable& lines, const std::string& number);

// 添加: the line being entered is left, then a line is appended to the grid's lines; the keys go on in the
// new line's code, its first column.
void AppendLineForTyping(TDBGrid& grid, TDataSet& lines);

// A new line whose every column was emptied again: nothing the user enters is in it.
bool NewLineHoldsNothing(const TDBGrid& grid);
