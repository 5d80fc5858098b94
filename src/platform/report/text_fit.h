// How wide a printed text is, and the size a figure is printed at so that it stands whole in its cell.
#pragma once

#include <string>

#include "platform/report/page_model.h"

inline constexpr int kSmallestFigureSize = 6; // points

// The width in layout pixels of a text printed in the font: 宋体 draws a character of two GBK bytes on a
// whole-pixel em and any other character on half of it.
double ReportTextWidth(const std::string& text, const ReportFont& font);

// A figure wider than its cell is printed a point smaller at a time, down to 6 points. One still too wide
// there is printed from the cell's left edge, so that the edge cuts its last digits, never its first.
void FitFigure(ReportText& text);
