// Why the lock file of the permanent session, or a folder of the server tree, is not taken, told
// as it is: whose it is, and who can remove it.
#include "support.h"

#include "quorvane/tests/support/autre_compte.h"
#include "quorvane/tests/support/privileges.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace serveur;

namespace {

class RefusSession : public test_serveur::ServeurTest {};

} // namespace

// In a folder that every account writes (mode 1777), an entry of another account in the place of
// the lock file or of the server tree is refused naming that account. Whether this account is
// told to remove it depends on whether it can: in a sticky folder only the entry's owner, the
// folder's owner and root can.
TEST_F(RefusSession, EntryOfAnotherAccountNamesItAndWhoCanRemoveIt)
{
    if (const QString pourquoi = essais::autre_compte_indisponible(); !pourquoi.isEmpty())
        GTEST_SKIP() << pourquoi.toStdString();
    // Permissions do not bind root: the test then runs again without the capabilities that pass
    // over them (a lock file closed to this account is then refused as it is to any other).
    if (!essais::permissions_effectives()) {
        EXPECT_TRUE(essais::relance_sans_privileges());
        return;
    }
    const std::optional<essais::compte> daemon = essais::compte_tiers();
    if (!daemon)
        GTEST_SKIP() << "no account named daemon to own the shared folder";
    const uid_t proprietaire_dossier = daemon->uid;
    const essais::dossier_commun commun;
    ASSERT_TRUE(commun.valide());
    const QByteArray dossier = QFile::encodeName(commun.chemin());
    qputenv("QUORVANE_SHARED_DIR", dossier);
    const QString verrou = commun.chemin() + QStringLiteral("/.") + serveur_nom_mutex_session();
    const QString arbre = commun.chemin() + QStringLiteral("/Quorvane_Server");

    const QString pas_de_serveur = QStringLiteral(": no server is started and nothing is handed over.");
    const QString retirer = QStringLiteral(" Remove it, or give this account a server folder of its own.");
    const QString qui = QStringLiteral(" This account cannot remove it: only its owner, \"nobody\", the owner of its "
                                       "folder, \"daemon\", or root can. Ask for it to be removed, or give this "
                                       "account a server folder of its own.");
    const QString verrou_de = QStringLiteral("The lock file of the permanent session, \"") + verrou;
    const QString arbre_de = QStringLiteral("The server folder \"") + arbre;
    const QString arbre_autre = QStringLiteral("\" belongs to another account, \"nobody\", which could change what "
                                               "is in it: it is not used.");
    const QString rien_servi = QStringLiteral(" No server is started and nothing is served.");

    struct cas {
        const char* nom;
        const char* script;          // run as the other account, the entry's path as $1
        bool dossier_autre;          // the shared folder belongs to a third account
        bool est_arbre;              // the entry stands in the place of the server tree
        QString attendu;
    };
    const cas table[] = {
        {.nom = "lock file, mode 0600",
         .script = "umask 077 && : > \"$1\"",
         .dossier_autre = true,
         .est_arbre = false,
         .attendu = verrou_de + "\", belongs to another account, \"nobody\"" + pas_de_serveur + qui},
        {.nom = "lock file, mode 0644",
         .script = "umask 022 && : > \"$1\"",
         .dossier_autre = true,
         .est_arbre = false,
         .attendu = verrou_de + "\", belongs to another account, \"nobody\"" + pas_de_serveur + qui},
        {.nom = "lock file, mode 0666",
         .script = "umask 0 && : > \"$1\"",
         .dossier_autre = true,
         .est_arbre = false,
         .attendu = verrou_de + "\", belongs to another account, \"nobody\"" + pas_de_serveur + qui},
        {.nom = "a link in the lock file's place",
         .script = "ln -s /nowhere \"$1\"",
         .dossier_autre = true,
         .est_arbre = false,
         .attendu = verrou_de + "\", is a link, which is not followed" + pas_de_serveur + qui},
        {.nom = "lock file, mode 0600, in a folder of this account",
         .script = "umask 077 && : > \"$1\"",
         .dossier_autre = false,
         .est_arbre = false,
         .attendu = verrou_de + "\", belongs to another account, \"nobody\"" + pas_de_serveur + retirer},
        {.nom = "server tree",
         .script = "umask 0 && mkdir \"$1\"",
         .dossier_autre = true,
         .est_arbre = true,
         .attendu = arbre_de + arbre_autre + qui + rien_servi},
        {.nom = "server tree in a folder of this account",
         .script = "umask 0 && mkdir \"$1\"",
         .dossier_autre = false,
         .est_arbre = true,
         .attendu = arbre_de + arbre_autre + retirer + rien_servi},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        // The owner changes, the mode (1777) stays.
        ASSERT_EQ(::chown(dossier.constData(), c.dossier_autre ? proprietaire_dossier : ::geteuid(), gid_t(-1)), 0);
        ASSERT_EQ(essais::mode_de(commun.chemin()), 01777);
        const QString entree = c.est_arbre ? arbre : verrou;
        QByteArray sortie;
        ASSERT_TRUE(essais::comme_autre_compte(QString::fromLatin1(c.script), {entree}, &sortie)) << sortie.toStdString();
        if (c.est_arbre) {
            EXPECT_EQ(serveur_arbre_refuse().toStdString(), c.attendu.toStdString());
        } else {
            EXPECT_FALSE(serveur_mutex_session_permanente(session_prendre));
            EXPECT_EQ(serveur_session_refusee().toStdString(), c.attendu.toStdString());
        }
        ASSERT_TRUE(essais::comme_autre_compte(QStringLiteral("rm -rf \"$1\""), {entree}, &sortie)) << sortie.toStdString();
    }
    ASSERT_EQ(::chown(dossier.constData(), ::geteuid(), gid_t(-1)), 0);
}
