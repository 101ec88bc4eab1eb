// The server settings file: 288 bytes of big-endian 64-bit integers in the settings folder.
#include "textes_serveur.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/preferences.h"
#include "quorvane/platform/chemins.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/serveur.h"

#include <QFileInfo>
#include <QtEndian>
#include <unistd.h>

namespace serveur {
namespace {

namespace fs = plateforme::fichiers;

const QLatin1String nom_courant("Quorvane_6_0_server.prefs");

int64_t entier(const QByteArray& o, int position)
{
    return qFromBigEndian<qint64>(o.constData() + position);
}

void remet_par_defaut()
{
    hote_courant().definit_lancement_selon_preferences_operateur(lancement_sans_reglages);
    serveur_rapport_type = rapport_montre_un_temps;
    serveur_nb_erreurs_gardees = 5;
    serveur_afficher_ligne_commande = 0;
}

bool mode_valide(int64_t m)
{
    return m == lancement_toutes_fonctions || m == lancement_serveur_seul || m == lancement_previsu;
}

// Reads a regular file of at most taille_max bytes (links followed: the folder is private).
// With proprietaire_sur, only a file of this account or of root is read.
bool lit(const QString& chemin, qint64 taille_max, QByteArray& o, bool proprietaire_sur = false)
{
    fs::lecture l = fs::lit_fichier_regulier(chemin, taille_max, true);
    if (l.erreur || l.change)
        return false;
    if (proprietaire_sur && l.proprietaire != ::geteuid() && l.proprietaire != 0)
        return false;
    o = std::move(l.octets);
    return true;
}

} // namespace

QByteArray serveur_preferences_octets()
{
    QByteArray o(taille_preferences_serveur, '\0');
    const int64_t valeurs[] = {hote_courant().lancement_selon_preferences_operateur(), serveur_rapport_type,
                               serveur_nb_erreurs_gardees, 0, serveur_afficher_ligne_commande};
    for (int i = 0; i < 5; ++i)
        qToBigEndian<qint64>(valeurs[i], o.data() + 8 * i);
    return o;
}

bool serveur_import_export_preferences_serveur(preferences::sens_parametres sens)
{
    if (sens == preferences::sens_parametres::importe) {
        const QString d = preferences::dossier_preferences(preferences::mode_preferences::importe);
        if (d.isEmpty())
            return false;
        QString chemin = d + u'/' + nom_courant;
        if (!QFileInfo::exists(chemin)) {
            chemin.clear();
            for (const char* v : {"5_11", "5_1"}) {
                const QString c = d + QStringLiteral("/Quorvane_") + QLatin1String(v) + QStringLiteral("_server.prefs");
                if (QFileInfo::exists(c) && !QFileInfo(c).isDir()) {
                    chemin = c;
                    break;
                }
            }
            if (chemin.isEmpty())
                return false;
        }
        QByteArray o;
        if (!lit(chemin, taille_preferences_serveur, o) || o.size() != taille_preferences_serveur) {
            remet_par_defaut();
            return false;
        }
        const int64_t mode = entier(o, 0), rapport = entier(o, 8), gardees = entier(o, 16), echo = entier(o, 32);
        if (!mode_valide(mode) || !rapport_valide(rapport)) {
            remet_par_defaut();
            return false;
        }
        hote_courant().definit_lancement_selon_preferences_operateur(mode);
        serveur_rapport_type = rapport;
        serveur_nb_erreurs_gardees = gardees < 0 || gardees > 99 ? 5 : gardees;
        serveur_afficher_ligne_commande = echo < 0 || echo > 1 ? 0 : echo;
        return true;
    }
    const QString d = preferences::dossier_preferences(preferences::mode_preferences::exporte);
    if (d.isEmpty())
        return false;
    // Written whole under a fresh name and renamed: a crash or a concurrent instance never
    // leaves a short file.
    const int cause = plateforme::fichiers::ecrit_atomique(d + u'/' + nom_courant, serveur_preferences_octets(), 0600, true);
    if (cause == 0)
        return true;
    hote& h = hote_courant();
    if (h.stade_lancement() == stade_interface_prete)
        h.proposition_multi_boutons_titre(
            textes_serveur::texte(textes_serveur::titre_serveur),
            textes_serveur::texte(textes_serveur::reglages_non_enregistres) + bibliotheque::eol(2)
                + textes_serveur::texte(textes_serveur::cause) + plateforme::fichiers::cause_ecriture(cause)
                + u'.' + bibliotheque::eol(2) + textes_serveur::texte(textes_serveur::reglages_remede),
            textes_serveur::texte(textes_serveur::ok), QStringLiteral("prefs_serveur"));
    return false;
}

bool serveur_import_preferences_origine()
{
    const QString chemin = plateforme::chemins::dossier_partage() + QStringLiteral("/.Quorvane_6_server.bin");
    if (!QFileInfo::exists(chemin))
        return false;
    QByteArray o;
    // The shared folder may be written by other accounts: a file that is neither this account's
    // nor root's is taken as missing, so that nobody chooses the settings of another account.
    if (!lit(chemin, 1 << 20, o, true) || o.size() % 8 != 0 || o.size() < taille_preferences_serveur)
        return false;
    const int64_t code = entier(o, 0), rapport = entier(o, 8), gardees = entier(o, 16), echo = entier(o, 32);
    const int64_t mode = code == 1 ? lancement_toutes_fonctions
        : code == 2                 ? lancement_serveur_seul
        : code == 3                 ? lancement_previsu
                                    : lancement_sans_reglages;
    if (!mode_valide(mode) || !rapport_valide(rapport)) {
        hote_courant().definit_lancement_selon_preferences_operateur(lancement_sans_reglages);
        serveur_rapport_type = rapport_montre_un_temps;
        return false;
    }
    // Read as the settings file is: out-of-range values take their defaults.
    serveur_nb_erreurs_gardees = gardees < 0 || gardees > 99 ? 5 : gardees;
    serveur_afficher_ligne_commande = echo < 0 || echo > 1 ? 0 : echo;
    hote_courant().definit_lancement_selon_preferences_operateur(mode);
    serveur_rapport_type = rapport;
    return true;
}

} // namespace serveur
