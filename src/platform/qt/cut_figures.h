// A figure too wide for its cell or box is never drawn cut to a shorter figure: the mark stands in its
// place and the whole figure shows as a tooltip. A grid cell's other texts end in "…" where they are cut.
#pragma once

#include <QString>

class QFont;

inline const QString kCutFigureMark = QStringLiteral("###");

// A number as the system writes it: a sign, digits with thousands separators, decimals.
bool IsFigure(const QString& text);
// The figure does not fit into `room` pixels in this font.
bool FigureCut(const QString& text, const QFont& font, int room);
// What a grid cell `room` pixels wide shows of its text: the text whole when it fits, else the cut mark
// for a number field's figure, and any other text shortened to end in "…".
QString CellText(const QString& text, const QFont& font, int room, bool numberField);
