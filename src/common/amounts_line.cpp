// Where the amount and its capitals stand on a page.
#include "common/amounts_line.h"

#include <algorithm>
#include <cmath>

#include "platform/report/text_fit.h"

namespace {
// The constructor takes the smaller of this and the layout's own space between the amount's box
// and "大写：".
constexpr int kGap = 10; // at most, between the amount and "大写："

int Needed(const std::string& text, ReportFont font) {
    // Rounded up, so a text measured at 40.2 gets 41 and its box never comes out narrower than the
    // text.
    return static_cast<int>(std::ceil(ReportTextWidth(text, font)));
}
} // namespace

AmountsLine::AmountsLine(TQRLabel* caption, TQRPrintable* amount, TQRLabel* capitalsCaption,
                         TQRLabel* capitals, int right)
    : caption_(caption), capitalsCaption_(capitalsCaption), capitals_(capitals), amount_(amount),
      amountWidth_(amount->Width), capitalsCaptionLeft_(capitalsCaption->Left),
      capitalsCaptionWidth_(capitalsCaption->Width), right_(right),
      gap_(std::min(kGap, capitalsCaption->Left - amount->Left - amount->Width)) {}

// The amount keeps its left and takes the given width; "大写：" goes at `capitalsLeft` on the
// amount's top, and the capitals fill from its end to `right_`.
void AmountsLine::Beside(int amountWidth, int capitalsLeft) const {
    amount_->Width = amountWidth;
    capitalsCaption_->SetBounds(capitalsLeft, amount_->Top, capitalsCaptionWidth_, capitalsCaption_->Height);
    const int left = capitalsLeft + capitalsCaptionWidth_;
    capitals_->SetBounds(left, amount_->Top, right_ - left, capitals_->Height);
}

void AmountsLine::Arrange(const std::vector<TQRPrintable*>& below, int lineHeight) const {
    const int amountLeft = amount_->Left;
    const int amountNeeds = Needed(amount_->Text(), amount_->Font);
    const int capitalsNeed = capitalsCaptionWidth_ + Needed(capitals_->Caption, capitals_->Font);
    // The amount ends at whichever is wider, its layout box or its text.
    const int amountEnd = amountLeft + std::max(amountWidth_, amountNeeds);

    // At their place, or as far left as they must start to end on the line, but after the amount.
    const int start = std::max(std::min(capitalsCaptionLeft_, right_ - capitalsNeed), amountEnd + gap_);
    // Example: caption left 300, right 500, capitals needing 150, amount ending at 250, gap 10:
    // start is max(min(300, 350), 260) = 300, and 450 <= 500, so both stay on the line and the
    // amount's box widens to 290 - amountLeft.
    if (start + capitalsNeed <= right_) return Beside(start - gap_ - amountLeft, start);

    // One more line fits only if the lowest of the amount and the texts below it still ends above
    // the printable bottom after moving down.
    int bottom = amount_->Top + amount_->Height;
    for (const TQRPrintable* item : below)
        bottom = std::max(bottom, item->Top + item->Height);
    if (bottom + lineHeight <= amount_->Report()->PrintableBottom()) {
        amount_->Width = right_ - amountLeft;
        const int top = amount_->Top + lineHeight;
        // On their own line "大写：" takes the amount caption's place and the capitals start where
        // the amount starts.
        capitalsCaption_->SetBounds(caption_->Left, top, caption_->Width, capitalsCaption_->Height);
        capitals_->SetBounds(amountLeft, top, right_ - amountLeft, capitals_->Height);
        for (TQRPrintable* item : below)
            item->Top += lineHeight;
        return;
    }

    // Side by side, both a point smaller at a time: the largest size at which the line holds both.
    ReportFont amountFont = amount_->Font, capitalsFont = capitals_->Font;
    auto widths = [&] {
        return std::pair{Needed(amount_->Text(), amountFont),
                         capitalsCaptionWidth_ + Needed(capitals_->Caption, capitalsFont)};
    };
    // Each size stops at the floor on its own, so the loop ends once both texts fit or both fonts
    // are at the floor.
    while (amountLeft + widths().first + gap_ + widths().second > right_ &&
           std::max(amountFont.size, capitalsFont.size) > kSmallestFigureSize) {
        amountFont.size = std::max(amountFont.size - 1, kSmallestFigureSize);
        capitalsFont.size = std::max(capitalsFont.size - 1, kSmallestFigureSize);
    }
    // The amount gets its measured width, but no more than what is left once the gap and the
    // capitals are kept at the line's end.
    const int amountWidth = std::min(widths().first, right_ - gap_ - widths().second - amountLeft);
    Beside(amountWidth, amountLeft + amountWidth + gap_);
}
