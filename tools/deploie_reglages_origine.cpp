// Deployment step: leaves the computer-wide origin server settings ".Quorvane_6_server.bin" in
// the shared documents folder when it is missing (launch code 1 all functions, report type 0,
// five error records kept, no echo window), so that a first run finds its server settings.
#include "quorvane/platform/chemins.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <cstdio>

int main()
{
    const QString dossier = plateforme::chemins::dossier_partage();
    const QString chemin = dossier + QStringLiteral("/.Quorvane_6_server.bin");
    if (QFileInfo::exists(chemin))
        return 0;
    QByteArray octets(288, '\0');
    const qint64 valeurs[] = {1, 0, 5, 0, 0};
    for (int i = 0; i < 5; ++i)
        qToBigEndian<qint64>(valeurs[i], octets.data() + 8 * i);
    QDir().mkpath(dossier);
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit()) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(chemin));
        return 1;
    }
    return 0;
}
