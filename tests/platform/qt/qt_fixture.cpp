// The Qt test fixture.
#include "platform/qt/qt_fixture.h"

namespace {
QApplication& QtApplication() {
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv); // lives for the whole run
    return *application;
}
} // namespace

void QtTest::SetUp() {
    QtApplication();
    backend_ = std::make_unique<QtBackend>();
    new TApplication;
}

void QtTest::TearDown() {
    delete Application;
    backend_.reset();
    Pump();
}
