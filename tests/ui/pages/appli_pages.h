#pragma once
// One QApplication per page test program, offscreen when no platform is set.
#include <QApplication>

namespace essais {
inline QApplication& application()
{
    static int argc = 1;
    static char nom[] = "test_ui_pages";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
inline const bool application_prete = (application(), true);
} // namespace essais
