// A permanent server instance for tests that kill it: takes the session, serves the Instructions
// folder of QUORVANE_SHARED_DIR until it is killed.
// With `--retient NAME DIR`, the streamed reading of the request NAME is held once its length is
// taken: DIR/tenu then tells it is held, and it goes on once DIR/lache exists.
#include "quorvane/tests/support/attente.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/serveur.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (const qsizetype i = arguments.indexOf(QStringLiteral("--retient")); i > 0 && i + 2 < arguments.size()) {
        const QString nom = arguments[i + 1], dossier = arguments[i + 2];
        plateforme::fichiers::installe_longueur_prise_en_flux([nom, dossier](const QString& chemin) {
            if (QFileInfo(chemin).fileName() != nom)
                return;
            QFile(dossier + QStringLiteral("/tenu")).open(QIODevice::WriteOnly);
            essais::attend([&] { return QFileInfo::exists(dossier + QStringLiteral("/lache")); });
        });
    }
    serveur::hote_courant().definit_lancement_reel(serveur::lancement_serveur_seul);
    if (!serveur::serveur_mutex_session_permanente(0))
        return 2;
    serveur::serveur_verifie_cree_dossiers();
    serveur::serveur_run_en_thread();
    return app.exec();
}
