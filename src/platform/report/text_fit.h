// How wide a printed text is, and the size a text is printed at so that it stands whole in its box.
#pragma once

#include <string>

#include "platform/report/page_model.h"

inline constexpr int kSmallestFigureSize = 6; // points; the floor of every text that is printed smaller

// The width in layout pixels of a text printed in the font: 宋体 draws a character of two GBK bytes on a
// whole-pixel em and any other character on half of it.
double ReportTextWidth(const std::string& text, const ReportFont& font);

// A text wider than its box, a figure, a column title or any other, is printed a point smaller at a time,
// down to 6 points; one still too wide there is printed from the box's left edge, so that the edge cuts
// its end, never its start.
void FitText(ReportText& text);
