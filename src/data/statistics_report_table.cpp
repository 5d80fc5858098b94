// tavot.db: the rows of the last statistics report (rent per item or quantities still out), in the order
// written; every run empties and refills it with one layout.
#include "data/column_sizes.h"
#include "data/field_makers.h"
#include "data/table_defs.h"

const TableDef& StatisticsReportTableDef() {
    static const TableDef def{"tavot.db",
                              {
                                  Alpha("m1", kContractNumberSize), // contract number, or "合计"
                                  Alpha("m12", 60),                 // customer name
                                  Date("m16"),                      // opening date
                                  Date("m15"),                      // last settlement date
                                  Number("m13"),                    // contract's receivable
                                  Number("m14"),                    // contract's received
                                  Alpha("m11", kItemNameSize),      // item name, or "合计"
                                  Number("m2"),
                                  Number("m3"),
                                  Number("m4"),
                                  Number("m5"),
                                  Number("m6"),
                                  Number("m7"),
                              },
                              {},
                              {}};
    return def;
}
