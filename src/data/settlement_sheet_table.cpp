// tavo2.DB: the lines of the manual settlement sheet of every contract, told apart by M10.
#include "data/column_sizes.h"
#include "data/field_makers.h"
#include "data/table_defs.h"

const TableDef& SettlementSheetTableDef() {
    static const TableDef def{
        "tavo2.DB",
        {
            Alpha("M1", kItemCodeSize), Alpha("M2", kItemNameSize), Alpha("M3", kItemSizeTextSize),
            Alpha("M4", kUnitSize),
            Number("M5"), // quantity
            Number("M6"), // daily rent
            Number("M7"), // rent amount
            Date("M8"),   // return date
            Number("M9"), // never written by the sheet
            Alpha("M10", kContractNumberSize),
            Number("M11"), // pieces
            Number("M12"), // compensation total of a loss line
            Number("M13"), // compensation amount typed
            Date("M14"),   // out date
        },
        {},
        {},
    };
    return def;
}
