// taget.db: one row per payment received from, or refunded to, the customer of a contract.
#include "data/column_sizes.h"
#include "data/field_makers.h"
#include "data/table_defs.h"

const TableDef& PaymentTableDef() {
    static const TableDef def{
        "taget.db",
        {
            Date("M1"),   // payment date
            Number("M3"), // amount; refunds negative
            Alpha("M4", 20),                  // kind
            Alpha("M5", 20),                  // method of payment
            Alpha("M6", kRemarkSize),         // remark
            Alpha("M7", kContractNumberSize), // contract number
        },
        {},
        {},
    };
    return def;
}
