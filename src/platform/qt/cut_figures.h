// A figure too wide for its cell or box is never drawn cut to a shorter figure: the mark stands in its
// place and the whole figure shows as a tooltip.
#pragma once

#include <QString>

class QFont;

inline const QString kCutFigureMark = QStringLiteral("###");

// A number as the system writes it: a sign, digits with thousands separators, decimals.
bool IsFigure(const QString& text);
// The figure does not fit into `room` pixels in this font.
bool FigureCut(const QString& text, const QFont& font, int room);
