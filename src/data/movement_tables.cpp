// tavo21.DB (every movement line of every contract) and its work copy tavo21t.DB.
#include "data/column_sizes.h"
#include "data/field_makers.h"
#include "data/table_defs.h"

const TableDef& MovementLineTableDef() {
    static const TableDef def{
        "tavo21.DB",
        {
            Alpha("M1", kItemCodeSize),
            Alpha("M2", kItemNameSize),
            Alpha("M3", kItemSizeTextSize),
            Alpha("M4", kUnitSize),
            Number("M5"), // quantity back
            Number("M6"), // daily rent
            Number("M7"), // rent up to the last statistics period
            Date("M8"),
            Number("M9"),                          // fee unit price
            Alpha("M10", kContractNumberSize + 1), // contract number; "*" + number when deleted
            Number("M11"),                         // pieces back
            Number("M13"),                         // other receivable
            Date("M14"),
            Number("M16"), // pieces out
            Number("M17"), // quantity out
            Number("M18"), // line kind 1, -1, -2, -3
            Alpha("M19", kRemarkSize),
            Alpha("M20", kDocumentNumberSize), // document number, or the deletion stamp
            Integer("M21"),
            // Added to older files by the schema upgrade.
            Number("mz"),
            Number("mds"),
            Number("mzs"),
        },
        {},
        {
            {"M10", {"M10"}},        // every reading of a contract's lines looks them up by number
            {"M20", {"M20", "M18"}}, // the document windows show one document's lines of one kind
        },
    };
    return def;
}

const TableDef& MovementWorkTableDef() {
    static const TableDef def{
        "tavo21t.DB",
        {
            Alpha("M1", kItemCodeSize),
            Alpha("M2", kItemNameSize),
            Alpha("M3", kItemSizeTextSize),
            Alpha("M4", kUnitSize),
            Number("M5"),
            Number("M6"),
            Date("M8"),
            Number("M9"),
            Number("M11"),
            Number("M13"),
            Number("M16"),
            Number("M17"),
            Alpha("M18", kLineKindSize), // kind as text; readers compare it as text
            Alpha("M19", kRemarkSize),
            Integer("Mz"),
        },
        {},
        {},
    };
    return def;
}
