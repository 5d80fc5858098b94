// Entry point: the Qt application with its backend, then the program's start-up and its event loop.
#include <QApplication>

#include "platform/qt/qt_backend.h"
#include "platform/sys/files.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    // Tables and the settings file are opened by bare name in the program's own folder, wherever it was
    // started from.
    SetCurrentDir(ProgramFolder());
    QApplication qt(argc, argv);
    QtBackend backend;
    return RunApplication(argc, argv);
}
