// The manual settlement sheet's plain rules: its grid columns and its total.
#pragma once

class TDataSet;

// The columns of the sheet grid TForm1::DBGrid3.
enum SheetColumn {
    kSheetCode,
    kSheetOutDate,
    kSheetReturnDate,
    kSheetName,
    kSheetSize,
    kSheetPieces,
    kSheetQuantity,
    kSheetUnit,
    kSheetRent,
    kSheetAmount,
    kSheetCompensation,
    kSheetRemark,
};

// What the contract owes by its sheet: every line's amount (M7) plus every loss line's compensation total
// (M12); an empty cell adds nothing. Reads the rows as shown without moving the cursor.
double SheetTotal(const TDataSet& sheet);
