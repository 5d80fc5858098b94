// The daily-rent update of the current contract's lines.
#include "contracts/daily_rent_update.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "common/flag_during.h"
#include "common/optional_fields.h"
#include "common/pieces_quantity.h"
#include "common/please_wait.h"
#include "contracts/current_contract.h"
#include "contracts/document_window.h"
#include "contracts/shared_line_tables.h"
#include "platform/db/database.h"
#include "platform/db/filter.h"
#include "platform/sys/text.h"

namespace {

struct CatalogueItem {
    double dailyRent;
    std::string unit;
    ItemFactors factors;
};

// The first row of each upper-cased code in the catalogue's order, as a walk from the top finds it.
std::unordered_map<std::string, CatalogueItem> FirstRowPerCode(TDataSet& catalogue) {
    std::unordered_map<std::string, CatalogueItem> items;
    const TBookmark place = catalogue.GetBookmark();
    catalogue.DisableControls();
    for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
        const std::string code = UpperCase(catalogue.FieldByName("M2")->AsString());
        if (items.contains(code)) continue;
        items.emplace(code, CatalogueItem{catalogue.FieldByName("M5")->AsFloat(),
                                          catalogue.FieldByName("M4")->AsString(),
                                          CatalogueItemFactors(catalogue)});
    }
    if (place != 0 && catalogue.BookmarkValid(place)) catalogue.GotoBookmark(place);
    catalogue.EnableControls();
    return items;
}

// Pieces to quantity of one pair of the line by the new unit.
void ConvertPair(TDataSet& line, const char* piecesColumn, const char* quantityColumn,
                 const CatalogueItem& item) {
    TField* pieces = line.FieldByName(piecesColumn);
    TField* quantity = line.FieldByName(quantityColumn);
    const PiecesQuantity pair{OptionalNumber(pieces), OptionalNumber(quantity)};
    const std::optional<PiecesQuantity> converted = piecesQuantityConversion(
        ConversionDirection::PiecesToQuantity, kDailyRentConversion, item.unit, item.factors, pair);
    if (converted && converted->quantity != pair.quantity) SetOptionalNumber(quantity, converted->quantity);
}

void Reprice(TDataSet& line, const CatalogueItem& item) {
    line.Edit();
    line.FieldByName("M6")->SetAsFloat(item.dailyRent);
    if (line.FieldByName("M4")->AsString() != item.unit) {
        line.FieldByName("M4")->SetAsString(item.unit);
        ConvertPair(line, "M16", "M17", item);
        ConvertPair(line, "M11", "M5", item);
    }
    line.Post();
}

} // namespace

void UpdateDailyRents() {
    PleaseWait("  正在更新，请稍等...", [] {
        TTable& lines = LineTables->RentOutLines();
        lines.SetFilter("m10=" + QuotedStr(Current->Number()));
        lines.SetFiltered(true);
        const auto items = FirstRowPerCode(LineTables->Catalogue());
        // The rent-out window's date guard stays out of the way of these program writes.
        FlagDuring dates(Form18->dateEditAllowed, 1, 0);
        // One commit for all lines; a failure keeps the lines written before it.
        TWriteBatch batch(lines.Database());
        lines.DisableControls();
        try {
            for (lines.First(); !lines.Eof(); lines.Next()) {
                auto item = items.find(UpperCase(lines.FieldByName("M1")->AsString()));
                if (item != items.end()) Reprice(lines, item->second);
            }
        } catch (...) {
            lines.Cancel();
            lines.EnableControls();
            throw;
        }
        lines.EnableControls();
    });
}
