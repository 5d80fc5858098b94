// The fixture of the Qt backend tests: one QApplication for the run (offscreen platform), a fresh Qt
// backend and application object per test, and helpers to reach the widget of a control.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

#include "platform/qt/qt_backend.h"
#include "platform/vcl/vcl.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

class QtTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The widget that shows a control, as the given Qt class.
    template <class W = QWidget> W* WidgetOf(const TComponent* control) const {
        W* widget = qobject_cast<W*>(backend_->WidgetOf(control));
        EXPECT_NE(widget, nullptr) << "no such widget for " << control->Name;
        return widget;
    }
    // Runs `action` from the event loop once it is back (inside a modal loop or a message box).
    static void Soon(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }
    // Lets the loop deliver what is queued (shows, posted menu picks) without waiting.
    static void Pump() { QCoreApplication::processEvents(); }

private:
    std::unique_ptr<QtBackend> backend_;
};
