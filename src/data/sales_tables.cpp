// Sales documents: tavo5.DB holds one header a document, tavo4.DB its lines. Key-less: numbers grow
// with each new header, so the stored order is number order.
#include "data/column_sizes.h"
#include "data/field_makers.h"
#include "data/table_defs.h"

namespace {
constexpr int kSalesNumberSize = 20;
}

const TableDef& SalesHeaderTableDef() {
    static const TableDef def{
        "tavo5.DB",
        {
            Alpha("M1", kSalesNumberSize), Alpha("M2", 30), // document total as currency text, or as typed
            Alpha("M3", 60),                                // customer name
        },
        {},
        {},
    };
    return def;
}

const TableDef& SalesLineTableDef() {
    static const TableDef def{
        "tavo4.DB",
        {
            Alpha("M1", kItemNameSize),
            Alpha("M2", kItemSizeTextSize),
            Alpha("M3", kUnitSize),
            Number("M4"), // quantity
            Number("M5"), // unit price
            Number("M6"), // amount
            Alpha("M7", kItemCodeSize),
            Alpha("M8", kSalesNumberSize), // document number; "*" for a deleted line
            Date("M9"),
            Number("M10"), // pieces
            Alpha("M11", kRemarkSize),
        },
        {},
        {},
    };
    return def;
}
