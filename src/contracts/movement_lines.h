// Movement lines of tavo21.DB: line kinds, fee lines, document numbers, deletion marks, and the filters
// and statements through which the windows reach a document, a contract's lines and the document list.
#pragma once

#include <optional>
#include <string>

#include "platform/db/variant.h"
#include "platform/sys/datetime.h"

class TQuery;

// M18 of a line.
enum LineKind { lkRentOut = 1, lkReturn = -1, lkLoss = -2, lkConversion = -3 };

// mz = 1 marks a fee line; null or 0 is an equipment line.
bool IsFeeLine(const Variant& mz);

// M20 of a line of document n of a contract: the contract number, "-" and n.
std::string DocumentNumber(const std::string& contract, int n);
// n read back: the text after the contract's length + 1 as a whole number; nothing when it is none.
std::optional<int> DocumentSequence(const std::string& contract, const std::string& documentNumber);

// M10 of a deleted line, and of each line of a deleted whole document.
extern const char* const kDeletedLineMark;
std::string DeletedDocumentMark(const std::string& contract);
// M20 of the lines of a deletion made at `moment`: year, month, day, hour, minute and second without
// leading zeros, then the first digit of the milliseconds. Different moments may give the same stamp.
std::string DeletionStamp(TDateTime moment);
// A line is a contract's only while M10 holds exactly its number; deleted lines belong to none.
bool IsContractLine(const std::string& m10, const std::string& contract);

// M8 limits as date texts (the joined texts of the range boxes); an empty `from` means no range.
struct DateTextRange {
    std::string from;
    std::string to;
};

// Filters of the line data sets: one kind of the contract's lines, or of one shown document.
std::string ContractLinesFilter(const std::string& contract, LineKind kind, const DateTextRange& range = {});
std::string DocumentLinesFilter(const std::string& documentNumber, LineKind kind);
// The contract's lines of one document number, all its dates.
std::string ContractDocumentLinesFilter(const std::string& contract, const std::string& documentNumber,
                                        LineKind kind);
// The contract's loss and conversion lines.
std::string LossAndConversionFilter(const std::string& contract);
// The lines of the last deletion: a whole document ("*" + contract) or one line ("*"), by their stamp.
std::string DeletedLinesFilter(const std::string& mark, const std::string& stamp);

struct DateRange {
    TDateTime from;
    TDateTime to;
};

// Opens `query` on the contract's documents of one kind: M21, M20 and M8 per document and date, in
// sequence order, optionally within dates.
void OpenDocumentList(TQuery& query, const std::string& contract, LineKind kind,
                      const std::optional<DateRange>& range = std::nullopt);

// M21 that the stored lines of a document number carry; nothing when it has none.
std::optional<int> StoredDocumentSequence(const std::string& documentNumber, LineKind kind);

// The earliest rent-out date of the contract through `query`, or nothing when it has no rent-out line.
std::optional<TDateTime> EarliestRentOut(TQuery& query, const std::string& contract);
