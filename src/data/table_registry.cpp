// Lookup of the table definitions by file or table name and of their column sizes, letter case ignored.
#include <stdexcept>
#include <strings.h>

#include "data/table_defs.h"

// Built once on first call. FindTableDef walks this order and returns the first match, so the
// order decides which definition wins if two ever share a name.
const std::vector<const TableDef*>& AllTableDefs() {
    static const std::vector<const TableDef*> all{
        &ContractTableDef(),          &CatalogueTableDef(),    &PriceListTableDef(),
        &ContractCatalogueTableDef(), &MovementLineTableDef(), &MovementWorkTableDef(),
        &SettlementSheetTableDef(),   &StatementTableDef(),    &StatementBufferTableDef(),
        &ReturnPoolTableDef(),        &UsersTableDef(),        &PaymentTableDef(),
        &SalesHeaderTableDef(),       &SalesLineTableDef(),    &HolidayPeriodTableDef(),
        &HolidayRefundTableDef(),     &CarryOverTableDef(),    &ReturnSituationTableDef(),
        &StatisticsReportTableDef(),  &PurchaseLineTableDef(), &StockTakeTableDef(),
        &StockSummaryTableDef(),
    };
    return all;
}

// Compares the name with the whole file name and with the part before its last dot. For example,
// "TAVO21" and "tavo21.db" both find "tavo21.DB". A definition name without a dot is compared
// whole twice.
const TableDef* FindTableDef(const std::string& name) {
    for (const TableDef* def : AllTableDefs()) {
        const std::string& file = def->name;
        const std::string base = file.substr(0, file.rfind('.'));
        if (strcasecmp(name.c_str(), file.c_str()) == 0 || strcasecmp(name.c_str(), base.c_str()) == 0)
            return def;
    }
    return nullptr;
}

// Each entry is the file name of one of the definitions in AllTableDefs, so looking one up with
// FindTableDef finds its definition.
const std::vector<std::string>& WorkTableFiles() {
    static const std::vector<std::string> files{"tavo21t.DB", "tavo2t.DB", "tavo2tr.DB", "tavo21ro.DB", "tavojrt.DB",
                                                "bkw.db",     "bkwt.db",   "kc.DB",      "tavot.db"};
    return files;
}

// Takes the first field whose name matches, ignoring case. An unknown column throws rather than
// returning 0, because 0 is already the real size of every non-alpha column.
int ColumnSize(const TableDef& table, const std::string& column) {
    for (const FieldDef& field : table.fields)
        if (strcasecmp(field.name.c_str(), column.c_str()) == 0) return field.size;
    throw std::invalid_argument("No column " + column + " in " + table.name);
}
