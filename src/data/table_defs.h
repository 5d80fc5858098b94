// The system's table files as data: one definition per shipped table, and lookup by file name.
#pragma once

#include <string>
#include <vector>

#include "platform/db/table_def.h"

const TableDef& ContractTableDef();          // tavo3.DB
const TableDef& CatalogueTableDef();         // tavo.DB
const TableDef& PriceListTableDef();         // pric.db
const TableDef& ContractCatalogueTableDef(); // tavote.db
const TableDef& MovementLineTableDef();      // tavo21.DB
const TableDef& MovementWorkTableDef();      // tavo21t.DB
const TableDef& SettlementSheetTableDef();   // tavo2.DB
const TableDef& StatementTableDef();         // tavo2t.DB
const TableDef& StatementBufferTableDef();   // tavo2tr.DB
const TableDef& ReturnPoolTableDef();        // tavo21ro.DB
const TableDef& HolidayPeriodTableDef();     // tavojr.DB
const TableDef& HolidayRefundTableDef();     // tavojrt.DB
const TableDef& UsersTableDef();             // tqx.db
const TableDef& PaymentTableDef();           // taget.db
const TableDef& SalesHeaderTableDef();       // tavo5.DB
const TableDef& SalesLineTableDef();         // tavo4.DB
const TableDef& PurchaseLineTableDef();      // tavogj.DB
const TableDef& StockTakeTableDef();         // tavopd.DB
const TableDef& StockSummaryTableDef();      // kc.DB
const TableDef& CarryOverTableDef();         // bkw.db
const TableDef& ReturnSituationTableDef();   // bkwt.db
const TableDef& StatisticsReportTableDef();  // tavot.db

// By file name ("tavo21.DB") or table name ("tavo21"), letter case ignored; nullptr when unknown.
const TableDef* FindTableDef(const std::string& name);
const std::vector<const TableDef*>& AllTableDefs();
// The work tables: files a computation empties and refills, whose rows can always be made again.
const std::vector<std::string>& WorkTableFiles();
// The size of a column (GBK bytes for alpha, 0 for the others); the edit boxes bound to it take as much.
int ColumnSize(const TableDef& table, const std::string& column);

// The one row pric.db ships with: the general price list.
inline constexpr int kGeneralPriceListId = 0;
inline constexpr const char* kGeneralPriceListName = "一般格式";
