// Helpers of the tests that show windows through Qt on the offscreen platform.
#pragma once

#include <QApplication>
#include <QImage>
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

// The window as drawn now; also written to the build folder as <name>.png for a person to look at.
inline QImage Shot(QtBackend& backend, TComponent* window, const std::string& name) {
    QCoreApplication::processEvents();
    QWidget* widget = backend.WidgetOf(window);
    EXPECT_NE(widget, nullptr) << name;
    if (!widget) return {};
    QImage shot = widget->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(TAVO_BINARY_DIR "/" + name + ".png")));
    return shot;
}
