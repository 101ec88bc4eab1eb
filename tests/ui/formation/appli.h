#pragma once
// One QApplication for the whole test program (offscreen under ctest), made before any test.
#include <QApplication>

namespace essais {
inline QApplication& application()
{
    static int argc = 1;
    static char nom[] = "test_ui_formation";
    static char* argv[] = {nom, nullptr};
    // Listing the tests (at build time) runs without a display too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
inline const bool application_prete = (application(), true);
} // namespace essais
