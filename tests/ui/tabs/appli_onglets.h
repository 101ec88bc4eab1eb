#pragma once
// Shared by the tab bar tests: one QApplication (offscreen under ctest) and plain images.
#include <QApplication>
#include <QColor>
#include <QImage>

inline QApplication& application()
{
    static int argc = 1;
    static char nom[] = "test_ui_tabs";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// An image of `l` x `h` pixels filled with `c`.
inline QImage uni(int l, int h, QColor c)
{
    QImage i(l, h, QImage::Format_ARGB32_Premultiplied);
    i.fill(c);
    return i;
}
