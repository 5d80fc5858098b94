// Holiday suspensions: tavojr.DB (the periods of every contract) and tavojrt.DB (the refund lines of the
// last computation in the holiday window). Key-less: periods and lines keep the order they were added in.
#include "data/column_sizes.h"
#include "data/field_makers.h"
#include "data/table_defs.h"

const TableDef& HolidayPeriodTableDef() {
    static const TableDef def{"tavojr.DB",
                              {
                                  Alpha("M1", 10), // never written or read
                                  Date("M2"),
                                  Date("M3"),
                                  Number("M4"),
                                  Alpha("M5", kContractNumberSize),
                                  Alpha("M6", kContractNumberSize),
                              },
                              {},
                              {}};
    return def;
}

const TableDef& HolidayRefundTableDef() {
    static const TableDef def{"tavojrt.DB",
                              {
                                  Alpha("M2", kItemNameSize),
                                  Alpha("M3", kItemSizeTextSize),
                                  Alpha("M4", kUnitSize),
                                  Number("M5"),
                                  Number("M6"),
                                  Number("M7"),
                                  Date("M8"),
                                  Number("M11"),
                                  Date("M14"),
                                  Integer("M16"),
                              },
                              {},
                              {}};
    return def;
}
