// The bill's two views of a statement, as plain rows: the listing by name (codes and sizes
// ignored) and the subtotal view (a "小计" row before each new name).
#pragma once

#include <string>
#include <vector>

#include "settlement/statement_engine.h"

// The name later rows of one name show in the by-name listing.
inline constexpr const char* kRepeatedName = "　";

// The code listing the cumulative listing by name merges, and the deduction statement grouped by name;
// each read in full before the statement is rewritten.
inline constexpr const char* kByNameCumulativeSourceSql =
    "select m2,m4,m5,m6,m7,m8,m9,m11,m13,m14,m16,m18,m19,mz from tavo2t where m2<>'合计'";
inline constexpr const char* kByNameDeductionGroupSql =
    "select m2,m18,sum(m5) as m5,m4,m14,m8,m6,m16,sum(m13) as m13,sum(m7) as m7,m9,m19,mz from tavo2t "
    "where m2<>'合计' group by m2,m4,m14,m8,m18,m6,m16,m9,m19,mz order by m2,mz,m8,m18";
inline constexpr const char* kByNameStatementSql =
    "select m18,m8,m14,m2,m3,m16,m5,m4,m6,m7,m9,m13,m11,m19,mz from tavo2t";
inline constexpr const char* kSubtotalSourceSql =
    "select m2,m3,m18,m5,m4,m8,m14,m16,m17,m11,m6,m7,m9,m13,m19,mz from tavo2t";
inline constexpr const char* kSubtotalViewSql =
    "select m2,m3,m18,m5,m4,m8,m14,m16,m17,m11,m6,m7,m9,m13,m19,mz from tavo2tr";

struct ByNameRules {
    TDateTime end = 0;     // the settlement end date
    int dateRule = 0;      // 0 只算头, 1 只算尾, 2 算两头, 3 两头都不算
    int dayAdjustment = 0; // 0, 0, +1, -1 by the rule
    bool rentIn = false;   // returns are labelled "返还" on a 租入合同
};

struct ByNameListing {
    std::vector<StatementRow> rows; // the total row "合计" last
    double rentTotal = 0;
    double otherTotal = 0;
};

// Cumulative, from the code listing: the rows of one name and daily rent merged where they agree in date
// and label, and walked with their own quantity in rent, new spans, days and rents, when that charges
// what their rows by code charge; otherwise their rows by code, merged where they also agree in span and
// days. Either way the listing charges the rent of the code listing.
ByNameListing ListCumulativeByName(const std::vector<StatementRow>& statement, const ByNameRules& rules);
// Deduction: the grouped rows as they are, their rents summed.
ByNameListing ListDeductionByName(const std::vector<StatementRow>& grouped);

// The statement copied, without item codes; with `subtotals` a "小计" row before each new name (and so
// before "合计"). A row named kRepeatedName continues the name above it.
std::vector<StatementRow> SubtotalView(const std::vector<StatementRow>& statement, TDateTime end, bool subtotals);
