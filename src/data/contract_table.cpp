// tavo3.DB: one row per contract. M1..M6 stay the first six columns (the selection reads them by position).
#include "data/column_sizes.h"
#include "data/field_makers.h"
#include "data/table_defs.h"

const TableDef& ContractTableDef() {
    static const TableDef def{
        "tavo3.DB",
        {
            Alpha("M1", kContractNumberSize),
            Alpha("M2", 60), // customer name
            Alpha("M3", 20), // manual sheet total, kept as currency text
            Alpha("M4", 80), // address
            Alpha("M5", 30), // phone
            Date("M6"),
            Alpha("M7", kContractNumberSize),
            Alpha("M8", 60 + kContractNumberSize + 2), // customer name + "(" + number + ")"
            Number("M9"),
            Number("M10"),
            Alpha("M11", 4), // terminated mark "是" / "否"
            Number("M12"),
            Number("M13"),
            Date("M14"),
            Integer("M15"), // price-list id, or deletion mark 1 / 2
            Number("M16"),
            Number("M17"),
            Number("M18"),
            Integer("M19"), // date-counting rule
            // Added to older files by the schema upgrade, in this order.
            Alpha("M20", 8),
            Alpha("M0", 2),
            Number("M2u"),
            Alpha("M21", 18),
        },
        {},
        {},
    };
    return def;
}
