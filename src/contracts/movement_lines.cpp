// Movement lines: kinds, marks, document numbers and the shapes of their filters and document list.
#include "contracts/movement_lines.h"

#include <climits>

#include "platform/db/filter.h"
#include "platform/db/query.h"
#include "platform/sys/exception.h"
#include "platform/sys/numbers.h"

// Stored in M10 of a deleted single line, and put before the contract number by
// DeletedDocumentMark, so a deleted line's M10 is never exactly the contract number.
const char* const kDeletedLineMark = "*";

bool IsFeeLine(const Variant& mz) {
    // Only a number equal to 1 counts; a null or any other number gives false.
    return mz.IsNumber() && mz.Number() == 1;
}

std::string DocumentNumber(const std::string& contract, int n) {
    // Example: contract "A12" and n 3 give "A12-3", which DocumentSequence reads back as 3.
    return contract + "-" + std::to_string(n);
}

std::optional<int> DocumentSequence(const std::string& contract, const std::string& documentNumber) {
    // Skips the contract's length plus one for the "-", without checking those characters: "A12-3"
    // gives start 4 and digits "3". When the number ends at or before start, the digits are empty.
    const size_t start = contract.size() + 1;
    const std::string digits = start < documentNumber.size() ? documentNumber.substr(start) : "";
    try {
        // The range check keeps the cast below from wrapping a value outside int.
        const long long n = StrToInt(digits);
        if (n < INT_MIN || n > INT_MAX) return std::nullopt;
        return static_cast<int>(n);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

std::string DeletedDocumentMark(const std::string& contract) {
    // Example: contract "A12" gives "*A12".
    return kDeletedLineMark + contract;
}

std::string DeletionStamp(TDateTime moment) {
    int year, month, day, hour, minute, second, msec;
    DecodeDate(moment, year, month, day);
    DecodeTime(moment, hour, minute, second, msec);
    std::string stamp;
    for (int part : {year, month, day, hour, minute, second})
        stamp += std::to_string(part);
    // Only the first character of the milliseconds is kept: msec 487 adds "4" and msec 7 adds "7",
    // so that last character is not a tenth of a second.
    return stamp + std::to_string(msec).front();
}

bool IsContractLine(const std::string& m10, const std::string& contract) {
    return m10 == contract;
}

namespace {
std::string KindCondition(LineKind kind) {
    // The kind goes in as a signed number, so lkReturn gives " and m18=-1"; callers start the
    // filter with an m10 or m20 term.
    return " and m18=" + std::to_string(kind);
}
} // namespace

std::string ContractLinesFilter(const std::string& contract, LineKind kind, const DateTextRange& range) {
    std::string filter = "m10=" + QuotedStr(contract) + KindCondition(kind);
    // Only `from` decides whether the range is added; both texts are quoted and compared with M8.
    if (!range.from.empty())
        filter += " and m8>=" + QuotedStr(range.from) + " and m8<=" + QuotedStr(range.to);
    return filter;
}

std::string DocumentLinesFilter(const std::string& documentNumber, LineKind kind) {
    return "m20=" + QuotedStr(documentNumber) + KindCondition(kind);
}

std::string ContractDocumentLinesFilter(const std::string& contract, const std::string& documentNumber,
                                        LineKind kind) {
    // Uses ContractLinesFilter without a range, so every date passes; contract "A12", kind 1 and
    // "A12-3" give "m10='A12' and m18=1 and m20='A12-3'".
    return ContractLinesFilter(contract, kind) + " and m20=" + QuotedStr(documentNumber);
}

std::string LossAndConversionFilter(const std::string& contract) {
    // The parentheses keep the or inside the contract's condition: "(m18=-2 or m18=-3)".
    return "m10=" + QuotedStr(contract) + " and (m18=" + std::to_string(lkLoss) + " or m18=" +
           std::to_string(lkConversion) + ")";
}

std::string DeletedLinesFilter(const std::string& mark, const std::string& stamp) {
    // Mark and stamp must both match, so lines with the same mark from a deletion with another
    // stamp are left out.
    return "m10=" + QuotedStr(mark) + " and m20=" + QuotedStr(stamp);
}

void OpenDocumentList(TQuery& query, const std::string& contract, LineKind kind,
                      const std::optional<DateRange>& range) {
    // Closed first because its SQL and parameters are replaced; the query is left open on the list
    // for the caller.
    query.Close();
    // A line without a date has its document's date, as the settlement reads it: it lists the document
    // again only when no line of it has a date. SQLite promises no order for a grouping, so it is stated.
    query.SetSQL(std::string("select l.M21, l.M20, l.M8 from tavo21 l where l.M10 = :contract and l.M18 = :kind") +
                 (range ? " and l.M8 >= :date1 and l.M8 <= :date2" : "") +
                 " and (nullif(l.M8, '') is not null or not exists (select 1 from tavo21 d where d.M10 = l.M10"
                 " and d.M20 = l.M20 and d.M18 = l.M18 and nullif(d.M8, '') is not null))"
                 " group by l.M21, l.M20, l.M8 order by l.M21, l.M20, l.M8");
    query.ParamByName("contract").SetAsString(contract);
    query.ParamByName("kind").SetAsInteger(kind);
    // The date parameters exist in the SQL only when a range is given, so they are bound under the
    // same test.
    if (range) {
        query.ParamByName("date1").SetAsDate(range->from);
        query.ParamByName("date2").SetAsDate(range->to);
    }
    query.Open();
}

std::optional<int> StoredDocumentSequence(const std::string& documentNumber, LineKind kind) {
    TQuery query;
    // Lines without M21 are skipped so a document whose lines only partly carry it still yields
    // one; the first row returned gives the value.
    query.SetSQL("select M21 from tavo21 where M20 = :document and M18 = :kind and M21 is not null");
    query.ParamByName("document").SetAsString(documentNumber);
    query.ParamByName("kind").SetAsInteger(kind);
    query.Open();
    if (query.IsEmpty()) return std::nullopt;
    return query.FieldByName("M21")->AsInteger();
}

std::optional<TDateTime> EarliestRentOut(TQuery& query, const std::string& contract) {
    query.Close();
    // Kind 1 is lkRentOut. min() returns one row even when no line matches, with a null value,
    // hence the null test below rather than IsEmpty.
    query.SetSQL("select min(m8) as m8 from tavo21 where m10 = :contract and m18 = 1");
    query.ParamByName("contract").SetAsString(contract);
    query.Open();
    TField* earliest = query.FieldByName("m8");
    if (earliest->IsNull()) return std::nullopt;
    return earliest->AsDateTime();
}
