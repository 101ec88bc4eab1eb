#pragma once
// One QApplication for the tests of this folder (offscreen under ctest).
#include <QApplication>

inline QApplication& application()
{
    static int argc = 1;
    static char nom[] = "test_ui_objectif_codage";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
