/*
 * Repaints one grid cell: the brush follows the record's parity, a selected cell overrides it with
 * blue and white text, and the grid's default drawing then paints the cell with that brush.
 */
#include "common/alternate_row_colours.h"

void alternateRowColours(TDBGrid& grid, const TRect& rect, int dataCol, TColumn* column, TGridDrawState state,
                         bool on) {
    TDataSet* data = grid.DataSet();
    if (!on || !data || data->IsEmpty()) return;
    // A record number the data set cannot give counts as odd.
    const int recNo = data->RecNo();
    grid.Canvas.Brush.Color = recNo >= 0 && recNo % 2 == 0 ? kEvenRowColour : kOddRowColour;
    if (state & gdSelected) {
        grid.Canvas.Brush.Color = kSelectedCellColour;
        grid.Canvas.Font.SetColor(clWhite);
    }
    grid.DefaultDrawColumnCell(rect, dataCol, column, state);
}
