// Renders every registered window state offscreen into PNG files.
#include "captures.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("captures");
    if (!QDir().mkpath(dossier)) {
        std::fprintf(stderr, "captures: cannot create %s\n", qPrintable(dossier));
        return 1;
    }
    captures::ecrivain e(dossier);
    for (int i = 0; i < captures::nb_familles(); ++i)
        captures::liste()[i].capture(e);
    std::printf("captures: %d pictures written into %s\n", e.nb_ecrits(), qPrintable(dossier));
    return e.nb_echecs() == 0 && e.nb_ecrits() > 0 ? 0 : 1;
}
