// Footer placement of the printed layouts.
#include "common/footer_placement.h"

// With full 20, test 20, add 20 and 45 records, page 2 gives 20 rows since 40 < 45, and page 3
// gives 45 − 60 + 20 = 5.
int footerRows(const FooterRule& rule, int page, int records) {
    return page * rule.test < records ? rule.full : records - page * rule.test + rule.add;
}

void footerPlacement(const FooterRule& rule, int page, int records,
                     std::initializer_list<FooterOffset> offsets) {
    const int rows = footerRows(rule, page, records);
    for (const FooterOffset& footer : offsets)
        footer.item->Top = rows * rule.rowHeight + footer.offset;
}
