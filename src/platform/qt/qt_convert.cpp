// Conversions between the window layer's values and Qt's.
#include "platform/qt/qt_convert.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#include "platform/sys/jpeg.h"

QColor QtColor(TColor color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void SetEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
}

// The layouts are drawn for 宋体 at 9 points: 12 pixels for a Chinese character, 6 for a Latin letter or
// digit. Of the CJK faces installed, Noto Sans Mono CJK SC advances exactly so, so texts that fit the
// layouts' widths fit here.
QString DefaultFontFamily() {
    return QStringLiteral("Noto Sans Mono CJK SC");
}

namespace {
// Looking a face up in the font database costs more than creating the control that asks; the windows
// name few faces, asked for thousands of times at start-up.
bool FamilyInstalled(const QString& family) {
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it == known.constEnd()) it = known.insert(family, QFontDatabase::hasFamily(family));
    return *it;
}
} // namespace

QFont QtFont(const TFont& font) {
    // The windows name Chinese system faces (宋体 and the like); faces this desktop lacks fall back to the
    // CJK default. Sizes are points at 96 dots per inch, so 9 points is 12-pixel text.
    QString family = QStr(font.Name());
    if (!FamilyInstalled(family)) family = DefaultFontFamily();
    QFont result(family);
    result.setPixelSize(std::max(1, PixelHeight(font.Size())));
    result.setBold(font.Style() & fsBold);
    result.setItalic(font.Style() & fsItalic);
    result.setUnderline(font.Style() & fsUnderline);
    result.setStrikeOut(font.Style() & fsStrikeOut);
    return result;
}

WORD VirtualKey(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<WORD>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<WORD>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return static_cast<WORD>(VK_F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

TShiftState ShiftState(Qt::KeyboardModifiers modifiers) {
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    return shift;
}

TShiftState ShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState shift = ShiftState(modifiers);
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

TMouseButton MouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

int CharsBefore(const QString& text, int units) {
    return int(QStringView(text).left(std::clamp(units, 0, int(text.size()))).toUcs4().size());
}

int UnitsBefore(const QString& text, int chars) {
    int units = 0;
    for (; chars > 0 && units < text.size(); --chars)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return units;
}

QImage LoadPicture(const std::string& fileName) {
    QString lower = QStr(fileName).toLower();
    if (!lower.endsWith(".jpg") && !lower.endsWith(".jpeg")) return QImage(QStr(fileName));
    try {
        RgbImage rgb = DecodeJpegFile(fileName);
        QImage image(rgb.pixels.data(), rgb.width, rgb.height, rgb.width * 3, QImage::Format_RGB888);
        return image.copy(); // the pixels belong to rgb
    } catch (const std::exception&) {
        return QImage();
    }
}

QString QtFileFilter(const std::string& filter) {
    QStringList parts = QStr(filter).split('|');
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
        QString description = parts[i].trimmed();
        // A description that already shows its patterns in brackets gets the real ones there.
        int open = description.lastIndexOf('(');
        if (description.endsWith(')') && open >= 0)
            result << description.left(open) + "(" + patterns + ")";
        else
            result << description + " (" + patterns + ")";
    }
    return result.join(";;");
}
