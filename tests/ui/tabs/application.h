#pragma once
// One QApplication for the tab bar tests (offscreen under ctest).
#include <QApplication>

inline QApplication& application()
{
    static int argc = 1;
    static char nom[] = "test_ui_tabs";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
