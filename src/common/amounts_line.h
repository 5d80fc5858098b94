// The amounts line of a printed footer: the amount after its caption (on the bills followed by its
// formula), and "大写：" with the amount in capitals. Neither is cut and they never share room: the
// capitals stand at their own place when they fit there, further left when long, on a line of their own
// under the amount when the line cannot hold both and the page has room for one more line; else beside
// the amount, both printed a point smaller at a time until the line holds them (down to 6 points, the
// floor of page texts, which shrink to their boxes).
#pragma once

#include <vector>

#include "platform/report/quick_report.h"

class AmountsLine {
public:
    // The texts at their places as the layout has them; `right` is where the line ends.
    AmountsLine(TQRLabel* caption, TQRPrintable* amount, TQRLabel* capitalsCaption, TQRLabel* capitals,
                int right);
    // At a page's start, once the footer is placed and the texts are filled: `below` are the footer texts
    // under the line, moved down by `lineHeight` when the capitals take a line of their own.
    void Arrange(const std::vector<TQRPrintable*>& below, int lineHeight) const;

private:
    void Beside(int amountWidth, int capitalsLeft) const;

    TQRLabel *caption_, *capitalsCaption_, *capitals_;
    TQRPrintable* amount_;
    int amountWidth_, capitalsCaptionLeft_, capitalsCaptionWidth_, right_;
    int gap_; // between the amount's box and "大写：", as the layout has it
};
