// The program's run on Qt.
#include "app/program.h"

#include <QApplication>

#include "platform/qt/qt_backend.h"
#include "platform/sys/heap.h"
#include "shell/startup.h"

int RunProgram(int argc, char** argv) {
    KeepLargeBuffers();
    // The Qt application and its backend are locals, so both live until RunApplication returns and
    // are destroyed after it.
    QApplication qt(argc, argv);
    QtBackend backend;
    return RunApplication(argc, argv);
}
