/*
 * Builds the per-row slots and shifts them for Insert and Erase. The text buffer is never touched.
 */
#include "platform/db/column_values.h"

TColumnValues::TColumnValues(int rows, bool blankText) : slots_(rows) {
    if (blankText)
        for (Slot& s : slots_)
            s.kind = Kind::Text;
}

void TColumnValues::Insert(int row) {
    slots_.emplace(slots_.begin() + row);
}

void TColumnValues::Erase(int row) {
    slots_.erase(slots_.begin() + row);
}
