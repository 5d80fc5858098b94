// The Qt application of a benchmark that shows real windows: offscreen, made once, kept for the whole run.
#pragma once

#include <QApplication>

inline void StartOffscreenQt() {
    static int argc = 1;
    static char name[] = "benchmark";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}
