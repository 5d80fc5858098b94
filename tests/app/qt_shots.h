// Pictures of windows drawn through Qt on the offscreen platform, written to the build folder for a person
// to look at, and a rough measure that they are not blank.
#pragma once

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

#include "platform/qt/qt_backend.h"

// The Qt application of one test.
class ScreensApp {
public:
    ScreensApp() : qt_(argc_, argv_) {}

private:
    static inline int argc_ = 1;
    static inline char program_[] = "test_app";
    static inline char* argv_[] = {program_, nullptr};
    QApplication qt_;
};

inline int Colours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

inline QImage Shot(QtBackend& backend, TComponent* window, const std::string& name) {
    QCoreApplication::processEvents();
    QWidget* widget = backend.WidgetOf(window);
    EXPECT_NE(widget, nullptr) << name;
    if (!widget) return {};
    QImage shot = widget->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(TAVO_BINARY_DIR "/" + name + ".png")));
    return shot;
}
