// The stock windows' shared walks over catalogue and lines.
#include "stock/stock_lines.h"

#include "common/optional_fields.h"
#include "platform/db/filter.h"
#include "platform/sys/numbers.h"
#include "platform/sys/text.h"
#include "platform/vcl/application.h"
#include "platform/vcl/user_input.h"

bool WalkToItem(TTable& catalogue, const std::string& code, bool ignoreCase) {
    const std::string wanted = ignoreCase ? UpperCase(code) : code;
    // Each call starts again from the first row, so the cost grows with the catalogue; on a miss
    // the cursor ends at Eof. With ignoreCase both sides are upper-cased, so "ab12" finds "AB12".
    for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
        const std::string itemCode = catalogue.FieldByName("M2")->AsString();
        if ((ignoreCase ? UpperCase(itemCode) : itemCode) == wanted) return true;
    }
    return false;
}

bool TakesCataloguePrice(const TField& price, const TField& cataloguePrice) {
    // Only a differing, non-null price needs the question. MB_DEFBUTTON2 makes 否 the default, so
    // an Enter keeps the line's price.
    if (price.IsNull() || price.AsFloat() == cataloguePrice.AsFloat()) return true;
    return Application->MessageBox("单价将改为器材设置中的默认数值，是否更改？", "提示",
                                   MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

bool OfferCataloguePrice(TTable& lines, TTable& catalogue, const PricedLineFields& fields, LineEntry& line) {
    // Only a stored line at rest is offered the price: a line being inserted or edited is left
    // alone.
    if (lines.IsEmpty() || lines.State() != dsBrowse) return false;
    TField* price = lines.FieldByName(fields.price);
    const std::string code = lines.FieldByName(fields.code)->AsString();
    if (code.empty() || price->IsNull() || !WalkToItem(catalogue, code, true)) return false;
    TField* cataloguePrice = catalogue.FieldByName("M11");
    // Equal prices are settled here without a question, before TakesCataloguePrice would accept
    // them silently.
    if (price->AsFloat() == cataloguePrice->AsFloat() || !TakesCataloguePrice(*price, *cataloguePrice))
        return false;
    // Opened before Edit, so the change goes through the line's owner rather than around it.
    line.Open(); // the clerk's 是 changes the line
    lines.Edit();
    SetOptionalNumber(price, OptionalNumber(cataloguePrice));
    SetRoundedAmount(lines, fields);
    lines.Post();
    return true;
}

bool LeaveUntouchedCode(TDBGrid& grid, TTable& lines, TTable& catalogue, const CodeColumnExit& exit) {
    if (grid.SelectedIndex() != exit.codeColumn || lines.IsEmpty()) return false;
    const bool repriced =
        exit.priced && grid.CellEnteredByUser() && !grid.CellRetypedAsItWas() &&
        OfferCataloguePrice(lines, catalogue, *exit.priced, grid.Line());
    const std::string code = lines.FieldByName(exit.code)->AsString();
    if (grid.TabbingOn() && !code.empty() && WalkToItem(catalogue, code, true))
        grid.SetSelectedIndex(exit.piecesColumn); // nothing is written
    return repriced;
}

void SetRoundedAmount(TTable& lines, const PricedLineFields& fields) {
    TField* quantity = lines.FieldByName(fields.quantity);
    TField* price = lines.FieldByName(fields.price);
    if (price->IsNull() || quantity->IsNull()) return;
    // The 0.000001 lifts products stored just under a half cent: 3 × 1.005 is 3.0149999… in
    // binary, becomes 3.015001 and formats as "3.02", not "3.01".
    lines.FieldByName(fields.amount)
        ->SetAsFloat(StrToFloat(FormatFloat("0.00", quantity->AsFloat() * price->AsFloat() + 0.000001)));
}

bool StoreExactAmount(TTable& lines, const char* quantity, const char* price, const char* amount) {
    if (lines.FieldByName(quantity)->IsNull() || lines.FieldByName(price)->IsNull()) return false;
    lines.Edit();
    lines.FieldByName(amount)->SetAsFloat(lines.FieldByName(quantity)->AsFloat() *
                                          lines.FieldByName(price)->AsFloat());
    lines.Post();
    return true;
}

double SumOfAmounts(TTable& lines, const char* amount, bool positiveOnly) {
    // A bookmark of 0 means there was no row, and nothing is restored. The walk follows the
    // table's filter, so only the shown rows count. With amounts 5, -2 and null, the sum is 5 when
    // positiveOnly and 3 otherwise.
    const TBookmark current = lines.GetBookmark();
    double sum = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        TField* value = lines.FieldByName(amount);
        if (value->IsNull()) continue;
        if (!positiveOnly || value->AsFloat() > 0) sum += value->AsFloat();
    }
    if (current != 0) lines.GotoBookmark(current);
    return sum;
}

void FilterToDocument(TTable& lines, const std::string& number) {
    // Lines whose M8 holds "*" (marked by 删除) no longer match and drop out of view.
    lines.SetFilter("m8=" + QuotedStr(number));
    lines.SetFiltered(true);
}

void AppendLineForTyping(TDBGrid& grid, TDataSet& lines) {
    if (grid.Line().Leave(LineExit::Command) == LineEnd::Refused) return;
    // Focus comes first so that the injected Home key reaches the grid and puts the cursor in the
    // first column.
    if (grid.CanFocus()) grid.SetFocus();
    lines.Append();
    InjectKey(VK_HOME);
}

bool NewLineHoldsNothing(const TDBGrid& grid) {
    const TDataSet* lines = grid.DataSet();
    // Only a line in insert state can be empty; columns without a field are skipped.
    if (!lines || lines->State() != dsInsert) return false;
    for (int i = 0; i < grid.Columns().Count(); ++i)
        if (const TField* field = grid.Columns()[i]->Field(); field && !field->AsString().empty()) return false;
    return true;
}
