// Work table of the return situation: bkw.db, the carry-over per item (also the rent summary's rows).
// Key-less: rows stay in the order appended.
#include "data/column_sizes.h"
#include "data/field_makers.h"
#include "data/table_defs.h"

const TableDef& CarryOverTableDef() {
    static const TableDef def{"bkw.db",
                              {
                                  Alpha("M1", kItemCodeSize),
                                  Alpha("M2", kItemNameSize),
                                  Alpha("M3", kSpecificationSize),
                                  Alpha("M4", kUnitSize),
                                  Number("jzjs"),
                                  Number("jzsl"),
                                  Number("mpje"),
                              },
                              {},
                              {}};
    return def;
}
