// A permanent server instance for tests that kill it: takes the session, serves the Instructions
// folder of QUORVANE_SHARED_DIR until it is killed.
#include "quorvane/server/serveur.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    serveur::hote_courant().definit_lancement_reel(serveur::lancement_serveur_seul);
    if (!serveur::serveur_mutex_session_permanente(0))
        return 2;
    serveur::serveur_verifie_cree_dossiers();
    serveur::serveur_run_en_thread();
    return app.exec();
}
