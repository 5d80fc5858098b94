// Telling figures from other texts and whether they fit.
#include "platform/qt/cut_figures.h"

#include <QFontMetrics>
#include <QRegularExpression>

// The pattern takes an optional sign, a first digit, then digits or commas, and an optional point
// with any digits after it: "-1,234.5" and "7." match, while ".5" and "1e3" do not.
bool IsFigure(const QString& text) {
    static const QRegularExpression figure(QStringLiteral("^[-+]?[0-9][0-9,]*(\\.[0-9]*)?$"));
    return figure.match(text).hasMatch();
}

bool FigureCut(const QString& text, const QFont& font, int room) {
    return IsFigure(text) && QFontMetrics(font).horizontalAdvance(text) > room;
}

QString CellText(const QString& text, const QFont& font, int room, bool numberField) {
    if (numberField && IsFigure(text)) return FigureCut(text, font, room) ? kCutFigureMark : text;
    // Text that fits comes back whole from elidedText.
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, room);
}
