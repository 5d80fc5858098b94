// The stock windows' shared walks over catalogue and lines.
#include "stock/stock_lines.h"

#include "platform/db/filter.h"
#include "platform/sys/text.h"
#include "platform/vcl/user_input.h"

bool WalkToItem(TTable& catalogue, const std::string& code, bool ignoreCase) {
    const std::string wanted = ignoreCase ? UpperCase(code) : code;
    for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
        const std::string itemCode = catalogue.FieldByName("M2")->AsString();
        if ((ignoreCase ? UpperCase(itemCode) : itemCode) == wanted) return true;
    }
    return false;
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
    lines.SetFilter("m8=" + QuotedStr(number));
    lines.SetFiltered(true);
}

void AppendLineForTyping(TDBGrid& grid, TDataSet& lines) {
    if (grid.CanFocus()) grid.SetFocus();
    lines.Append();
    InjectKey(VK_HOME);
}
