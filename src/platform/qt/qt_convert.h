// Conversions between the window layer's values and Qt's: texts, colours, fonts, keys and pictures.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QString>
#include <string>

#include "platform/vcl/graphics.h"
#include "platform/vcl/keys.h"

inline QString QStr(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string StdStr(const QString& text) {
    return text.toStdString();
}

QColor QtColor(TColor color); // 0x00BBGGRR
// Sets a colour for the active and inactive states only, so that a disabled control keeps the platform's
// disabled look.
void SetEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color);
QFont QtFont(const TFont& font);
// The face that stands in for the Chinese system faces the windows name when this desktop lacks them.
QString DefaultFontFamily();

// The virtual key of a Qt key (0 when it has none) and the shift state of Qt's modifiers.
WORD VirtualKey(int qtKey);
TShiftState ShiftState(Qt::KeyboardModifiers modifiers);
TShiftState ShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
TMouseButton MouseButton(Qt::MouseButton button);

// Positions in a text: characters (as the core counts them) and Qt's UTF-16 units.
int CharsBefore(const QString& text, int units);
int UnitsBefore(const QString& text, int chars);

// A picture file: JPEG through libjpeg, anything else through Qt's readers. Null when unreadable.
QImage LoadPicture(const std::string& fileName);

// A file filter as the windows write it, "描述|*.a;*.b|…", as Qt's "描述 (*.a *.b);;…".
QString QtFileFilter(const std::string& filter);
