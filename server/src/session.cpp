// The permanent-session mutex: one permanent server instance per server tree.
#include "quorvane/platform/chemins.h"
#include "quorvane/platform/verrou_nomme.h"
#include "quorvane/server/serveur.h"

#include <QDir>
#include <memory>

namespace serveur {
namespace {

std::unique_ptr<plateforme::verrou_nomme> mutex_session;

// The lock file lives beside the server tree it guards.
QString chemin_verrou()
{
    const QString d = plateforme::chemins::dossier_partage();
    QDir().mkpath(d);
    return d + QStringLiteral("/.") + serveur_nom_mutex_session();
}

} // namespace

QString serveur_nom_mutex_session()
{
    return QStringLiteral("org.quorvane.") + QStringLiteral("Quorvane").toLower() + QStringLiteral("_6_0.tmp");
}

bool serveur_mutex_session_permanente(int64_t operation)
{
    switch (operation) {
    case session_prendre:
        if (mutex_session)
            return true;
        mutex_session = std::make_unique<plateforme::verrou_nomme>(chemin_verrou());
        if (mutex_session->essaie())
            return true;
        mutex_session.reset();
        return false;
    case session_tenue_ailleurs: {
        if (mutex_session)
            return false;
        plateforme::verrou_nomme essai(chemin_verrou());
        const bool libre = essai.essaie();
        essai.libere();
        return !libre;
    }
    case session_liberer:
        mutex_session.reset();
        return true;
    default:
        return false;
    }
}

} // namespace serveur
