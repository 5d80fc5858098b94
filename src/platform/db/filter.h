// Filter texts of data sets ("m10='C1' and m18=1 and m8>='2024-3-1'"), parsed into an expression tree
// and evaluated on stored rows; never pasted into SQL.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/table_def.h"
#include "platform/db/variant.h"

enum TFilterOption { foCaseInsensitive = 1, foNoPartialCompare = 2 };
using TFilterOptions = int;

// A WHERE condition (values bound in order) that every row the filter matches passes; "" when none.
// exact: the rows passing it are exactly those the filter matches, so none needs judging again.
struct TSqlPrefilter {
    std::string where;
    std::vector<Variant> values;
    bool exact = false;
};

class TFilterExpression {
public:
    // Field names are matched without regard to case. EDatabaseError on a syntax error, an unknown
    // field or a literal that does not fit its field (a date field compared with a text that is no date).
    TFilterExpression(const std::string& text, const std::vector<FieldDef>& fields);
    ~TFilterExpression();
    bool Matches(const std::vector<Variant>& values, TFilterOptions options) const;
    const std::vector<int>& Columns() const { return columns_; } // the fields the expression reads
    // A condition SQLite can test that every row Matches accepts passes (comparisons with literals,
    // blanks, `and`, `or`), so that it skips most rows before they are read; Matches still decides
    // unless the condition is exact.
    TSqlPrefilter Prefilter(const std::vector<FieldDef>& fields, TFilterOptions options) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
    std::vector<int> columns_;
};

// A text as a quoted filter or SQL literal: 'it''s'.
std::string QuotedStr(const std::string& text);
