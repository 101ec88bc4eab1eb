#pragma once
// One QApplication for the widget tests (offscreen under ctest).
#include <QApplication>

inline QApplication& application()
{
    static int argc = 1;
    static char nom[] = "test_core_widgets";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
