// Entry point: the Qt application with its backend, then the program's start-up and its event loop.
#include <QApplication>

#include "platform/qt/qt_backend.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QtBackend backend;
    return RunApplication(argc, argv);
}
