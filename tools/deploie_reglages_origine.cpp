// Deployment step: the origin server settings ".Quorvane_6_server.bin" (launch code 1 all
// functions, report type 0, five error records kept, no echo window), so that a first run finds
// its server settings.
//   deploie_reglages_origine           leaves them in the account's shared documents folder when
//                                      they are missing (./run.sh)
//   deploie_reglages_origine <file>    writes them to <file> (the build, for the installation)
// Written readable by all, writable by the owner only: the program refuses origin settings that
// another account may write.
#include "quorvane/platform/chemins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    ::umask(022);
    const bool deploiement = argc < 2;
    const QString dossier = plateforme::chemins::dossier_partage();
    const QString chemin = deploiement ? dossier + QStringLiteral("/.Quorvane_6_server.bin") : QString::fromLocal8Bit(argv[1]);
    if (deploiement && QFileInfo::exists(chemin)) {
        // One this step left under a looser umask is closed again; another account's is not ours.
        struct stat st;
        const QByteArray natif = QFile::encodeName(chemin);
        if (::lstat(natif.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && (st.st_mode & (S_IWGRP | S_IWOTH)))
            ::chmod(natif.constData(), st.st_mode & 0755);
        return 0;
    }
    QByteArray octets(288, '\0');
    const qint64 valeurs[] = {1, 0, 5, 0, 0};
    for (int i = 0; i < 5; ++i)
        qToBigEndian<qint64>(valeurs[i], octets.data() + 8 * i);
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit()) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(chemin));
        return 1;
    }
    return 0;
}
