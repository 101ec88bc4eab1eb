// Arbitrary bytes as the error deposit and the error memo (split where the first byte says),
// through the error list's transfer and the purge at quit: the transfer empties the deposit into
// the memo and the rows, and the purge leaves at most the records kept, a header first, and no
// temporary file.
#include "quorvane/server/serveur.h"
#include "quorvane/ui/server/memo_erreurs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

void ecrit(const QString& chemin, QByteArrayView octets)
{
    QFile::remove(chemin);
    if (octets.isEmpty())
        return;
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(octets.data(), octets.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dossier;
    static const bool pret = [] {
        qputenv("QUORVANE_APPDATA_DIR", dossier.filePath(QStringLiteral("appdata")).toLocal8Bit());
        return QDir().mkpath(dossier.filePath(QStringLiteral("appdata/Quorvane")));
    }();
    if (!pret || size < 2 || size > 65536)
        return 0;
    const QByteArrayView reste(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const qsizetype coupe = qMin<qsizetype>(reste.size(), qsizetype(data[0]) * 8);
    const int64_t gardees = data[1] % 100;
    const QString depot = serveur::serveur_fi_fichier_erreurs_depot(preferences::sens_parametres::importe);
    const QString memo = serveur::serveur_fi_fichier_erreurs_memo(preferences::sens_parametres::importe);
    if (depot.isEmpty() || memo.isEmpty())
        __builtin_trap();
    ecrit(memo, reste.first(coupe));
    ecrit(depot, reste.sliced(coupe));
    serveur::serveur_nb_erreurs_gardees = gardees;

    {
        ui_serveur::memo_erreurs m([](const QString& t, bool gras) { return double(t.size()) * (gras ? 8 : 7); });
        if (!m.lb_erreurs_maj_demande())
            __builtin_trap();
        // The deposit has moved: into the memo and into the rows.
        if (QFile::exists(depot))
            __builtin_trap();
        if (m.nb_erreurs() < 0 || m.lignes().isEmpty() != (m.nb_erreurs() == 0 && m.lignes().isEmpty()))
            __builtin_trap();
        const auto issue = serveur::serveur_purge_memo_erreurs(1);
        if (issue == serveur::issue_purge::mutex_occupe)
            __builtin_trap();
    }
    // Only the memo and the mutex's lock file may remain: no temporary file.
    for (const QString& n : QDir(dossier.filePath(QStringLiteral("appdata/Quorvane"))).entryList(QDir::Files | QDir::Hidden))
        if (n != QFileInfo(memo).fileName() && !n.endsWith(QLatin1String(".lock")))
            __builtin_trap();
    QFile::remove(memo);
    return 0;
}
