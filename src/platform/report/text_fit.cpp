// Measuring printed texts and fitting them to their boxes.
#include "platform/report/text_fit.h"

#include "platform/sys/text.h"
#include "platform/vcl/graphics.h"

double ReportTextWidth(const std::string& text, const ReportFont& font) {
    // Each GBK byte counts as half an em, so two two-byte characters on a 14-pixel em measure 4 ×
    // 14 / 2 = 28 pixels.
    return GbkLength(text) * PixelHeight(font.size) / 2.0;
}

void FitText(ReportText& text) {
    // The size never drops below kSmallestFigureSize, and a font that already starts at or below
    // it is never changed.
    while (ReportTextWidth(text.text, text.font) > text.width && text.font.size > kSmallestFigureSize)
        --text.font.size;
    if (ReportTextWidth(text.text, text.font) > text.width) text.alignment = ReportAlignment::Left;
}
