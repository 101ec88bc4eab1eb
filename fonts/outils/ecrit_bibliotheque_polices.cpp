// Writes the font library from a folder of built fonts:
//   ecrit_bibliotheque_polices <library file> <folder of <name>.ttf files>
// Every catalogue name whose file is in the folder becomes one row; the key is the library
// key setting (its default unless QUORVANE_LIBRARY_KEY is set).
#include "quorvane/fonts/bibliotheque_polices.h"
#include "quorvane/fonts/catalogue_polices.h"

#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: ecrit_bibliotheque_polices <library file> <fonts folder>\n", stderr);
        return 2;
    }
    const QString sortie = QString::fromLocal8Bit(argv[1]);
    const QDir dossier(QString::fromLocal8Bit(argv[2]));
    QList<QPair<QString, QByteArray>> polices;
    for (const QString& nom : polices_fonctions::noms_catalogue()) {
        QFile f(dossier.filePath(nom + QStringLiteral(".ttf")));
        if (!f.exists())
            continue;
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
            return 1;
        }
        polices.append({nom, f.readAll()});
    }
    QString erreur;
    if (!polices_fonctions::ecrit_bibliotheque(sortie, polices_fonctions::cle_bibliotheque(),
                                               polices, &erreur)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(sortie), qPrintable(erreur));
        return 1;
    }
    std::printf("%lld fonts written into %s\n", static_cast<long long>(polices.size()),
                qPrintable(sortie));
    return 0;
}
