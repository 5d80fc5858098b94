// Work tables of the return situation: bkw.db, the carry-over per item (also the rent summary's rows), and
// bkwt.db, the rows shown, printed and exported. Key-less: rows stay in the order appended.
#include "data/column_sizes.h"
#include "data/field_makers.h"
#include "data/table_defs.h"

const TableDef& CarryOverTableDef() {
    static const TableDef def{"bkw.db",
                              {
                                  Alpha("M1", kItemCodeSize),
                                  Alpha("M2", kItemNameSize),
                                  Alpha("M3", kItemSizeTextSize),
                                  Alpha("M4", kUnitSize),
                                  Number("jzjs"),
                                  Number("jzsl"),
                                  Number("mpje"),
                              },
                              {},
                              {}};
    return def;
}

const TableDef& ReturnSituationTableDef() {
    static const TableDef def{"bkwt.db",
                              {
                                  Alpha("M1", kItemCodeSize),
                                  Alpha("M2", kItemNameSize),
                                  Alpha("M3", kItemSizeTextSize),
                                  Alpha("M4", kUnitSize),
                                  Number("jzjs"), // carry-over
                                  Number("jzsl"),
                                  Number("M16"), // out in the period
                                  Number("M17"),
                                  Number("M11"), // back in the period
                                  Number("M5"),
                                  Number("wtgs"), // still out
                                  Number("wtsl"),
                              },
                              {},
                              {}};
    return def;
}
