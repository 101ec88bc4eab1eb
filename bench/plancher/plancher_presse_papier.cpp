// The least a plain Qt program does for the column chain on an X display: read the clipboard
// (another program owns it), split at the line ends, quote each line, join and set the clipboard
// back. Prints its own time in milliseconds, from before the read to after the set, then the
// number of lines. bench_programme_reel times the real program's chain beside it.
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QElapsedTimer chrono;
    chrono.start();
    const QString texte = QGuiApplication::clipboard()->text();
    const QStringList lignes = texte.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList protegees;
    protegees.reserve(lignes.size());
    for (const QString& l : lignes)
        protegees << QLatin1Char('"') + QString(l).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    QGuiApplication::clipboard()->setText(protegees.join(QLatin1Char('\n')));
    const double ms = double(chrono.nsecsElapsed()) / 1e6;
    std::printf("%.3f %lld\n", ms, static_cast<long long>(lignes.size()));
    std::fflush(stdout);
    return lignes.isEmpty() ? 1 : 0;
}
