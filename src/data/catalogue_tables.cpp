// tavo.DB (catalogue rows of every price list), pric.db (the price lists) and tavote.db (older
// per-contract catalogue with the same first thirteen columns, M13 holding a contract number).
#include "data/column_sizes.h"
#include "data/field_makers.h"
#include "data/table_defs.h"

namespace {

std::vector<FieldDef> catalogueColumns() {
    return {
        Alpha("M1", kItemNameSize),
        Alpha("M2", kItemCodeSize),
        Alpha("M3", kItemSizeTextSize),
        Alpha("M4", kUnitSize),
        Number("M5"),                      // daily rent
        Number("M6"),                      // carried along, never shown
        Number("M7"),                      // weight of a piece
        Number("M8"),                      // area of a piece
        Number("M9"),                      // carried along, never shown
        Number("M10"),                     // length of a piece
        Number("M11"),                     // unit price
        Alpha("M12", 10),                  // fee auto-fill mark
        Alpha("M13", kContractNumberSize), // price-list id as text (tavote: contract number)
    };
}

} // namespace

const TableDef& CatalogueTableDef() {
    static const TableDef def = [] {
        TableDef d{"tavo.DB", catalogueColumns(), {}, {}};
        // Added to older files by the schema upgrade.
        d.fields.push_back(Integer("Mz"));
        d.fields.push_back(Number("Mcs"));
        d.fields.push_back(Number("Msl"));
        return d;
    }();
    return def;
}

const TableDef& PriceListTableDef() {
    // Key-less: the list with id -n is the (n + 1)-th row in the order added.
    static const TableDef def{"pric.db", {Alpha("M1", 40), Integer("M2")}, {}, {}};
    return def;
}

const TableDef& ContractCatalogueTableDef() {
    static const TableDef def{"tavote.db", catalogueColumns(), {}, {}};
    return def;
}
