// Arbitrary bytes after "Quorvane" as an internal instruction file, dropped into the Instructions
// folder and handled by the scan's processing: a known command is carried out once its file is
// gone, an unknown one is moved to the Errors folder; from another origin it is never carried out.
#include "quorvane/server/instructions.h"
#include "quorvane/server/serveur.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

// Counts what the commands ask of the application, and answers every question with "Cancel".
struct hote_compteur : serveur::hote {
    int quitter = 0;
    void quitter_par_timer() override { ++quitter; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dossier;
    static hote_compteur h;
    static const QString instructions = [] {
        qputenv("QUORVANE_APPDATA_DIR", dossier.filePath(QStringLiteral("appdata")).toLocal8Bit());
        qputenv("QUORVANE_SHARED_DIR", dossier.filePath(QStringLiteral("partage")).toLocal8Bit());
        QDir().mkpath(dossier.filePath(QStringLiteral("partage")));
        serveur::installe_hote(&h);
        serveur::serveur_verifie_cree_dossiers();
        return serveur::serveur_fi_dossier_instructions(serveur::mode_fi_dossier::operateur);
    }();
    if (instructions.isEmpty() || size > 65536)
        return 0;
    const QByteArray octets = "Quorvane" + QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    const serveur::analyse_instructions a = serveur::analyse_entete_instructions(octets);
    if (a.genre != serveur::genre_fichier::interne)
        __builtin_trap();
    const bool connue = a.commande == serveur::commande_mont || a.commande == serveur::commande_erre
        || a.commande == serveur::commande_etat || a.commande == serveur::commande_quit;

    const QString chemin = instructions + QStringLiteral("/instruction");
    auto depose = [&] {
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        f.write(octets);
    };

    // Another origin: never carried out, the file stays.
    depose();
    const int quitter = h.quitter;
    if (serveur::serveur_traite_fi_tous(chemin, serveur::origine_operateur).isEmpty() || h.quitter != quitter
        || !QFile::exists(chemin))
        __builtin_trap();

    // The scan: the file leaves the folder either way; an unknown command is reported.
    serveur::serveur_en_erreur_bloquante = false;
    const QString texte = serveur::serveur_traite_fi_tous(chemin, serveur::origine_scan);
    if (QFile::exists(chemin) || connue != texte.isEmpty())
        __builtin_trap();
    QDir(serveur::serveur_fi_dossier_erreurs(serveur::mode_fi_dossier::operateur)).removeRecursively();
    if (const QString depot = serveur::serveur_fi_fichier_erreurs_depot(preferences::sens_parametres::importe); !depot.isEmpty())
        QFile::remove(depot);
    return 0;
}
