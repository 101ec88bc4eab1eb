// The server settings file: 288 bytes of big-endian 64-bit integers in the settings folder.
#include "textes_serveur.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/preferences.h"
#include "quorvane/platform/chemins.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/server/serveur.h"

#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <QtEndian>
#include <cerrno>
#include <sys/stat.h>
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
bool lit(const QString& chemin, qint64 taille_max, QByteArray& o)
{
    fs::lecture l = fs::lit_fichier_regulier(chemin, taille_max, true);
    if (l.erreur || l.change)
        return false;
    o = std::move(l.octets);
    return true;
}

const QLatin1String nom_origine(".Quorvane_6_server.bin");

// What became of one origin settings file: not there; set aside as if it were not there (another
// account could have chosen it); refused (broken); read.
enum class issue_origine { absente, ecartee, refusee, lue };

// Reads an origin settings file; pourquoi says why it was set aside or refused.
issue_origine lit_origine(const QString& chemin, QByteArray& o, QString& pourquoi)
{
    fs::lecture l = fs::lit_fichier_regulier(chemin, 1 << 20, true);
    if (l.erreur == ENOENT || l.erreur == ENOTDIR)
        return issue_origine::absente;
    // Opened (its mode is known): only this account or root may have chosen it, and nobody else
    // may change it.
    if (l.mode != 0) {
        if (l.proprietaire != ::geteuid() && l.proprietaire != 0) {
            pourquoi = textes_serveur::texte(textes_serveur::origine_autre_compte);
            return issue_origine::ecartee;
        }
        if (l.mode & (S_IWGRP | S_IWOTH)) {
            pourquoi = textes_serveur::texte(textes_serveur::origine_inscriptible);
            return issue_origine::ecartee;
        }
    }
    const auto longueur = [](int64_t n) { return textes_serveur::texte(textes_serveur::origine_longueur).arg(n); };
    if (l.erreur == EFBIG)
        pourquoi = longueur(l.taille);
    else if (l.erreur == EINVAL)
        pourquoi = textes_serveur::texte(textes_serveur::origine_pas_un_fichier);
    else if (l.erreur)
        pourquoi = textes_serveur::texte(textes_serveur::origine_illisible).arg(fs::texte_erreur(l.erreur));
    else if (l.change)
        pourquoi = textes_serveur::texte(textes_serveur::origine_changee);
    else if (l.octets.size() % 8 != 0 || l.octets.size() < taille_preferences_serveur)
        pourquoi = longueur(l.octets.size());
    if (!pourquoi.isEmpty())
        return issue_origine::refusee;
    o = std::move(l.octets);
    return issue_origine::lue;
}

// What the last origin import set aside or refused, said by the start-up.
QMutex verrou_refus_origine;
QString refus_origine;

void note_refus_origine(const QStringList& dits)
{
    QMutexLocker l(&verrou_refus_origine);
    refus_origine = dits.join(u'\n');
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
    // The account's own deployment in its shared folder first, then the installation's beside
    // the font library. A file another account could have chosen counts as missing; a broken
    // one ends the search, so that the installation's never stands in for what was meant.
    QStringList chemins{plateforme::chemins::dossier_partage() + u'/' + nom_origine,
                        plateforme::chemins::dossier_ressources() + u'/' + nom_origine};
    chemins.removeDuplicates();
    QStringList dits;
    QByteArray o;
    QString lu;
    for (const QString& chemin : chemins) {
        QString pourquoi;
        const issue_origine issue = lit_origine(chemin, o, pourquoi);
        if (!pourquoi.isEmpty())
            dits << textes_serveur::texte(textes_serveur::origine_non_utilisee) + chemin
                    + textes_serveur::texte(textes_serveur::origine_non_utilisee_fin) + pourquoi;
        if (issue == issue_origine::lue)
            lu = chemin;
        if (issue == issue_origine::lue || issue == issue_origine::refusee)
            break;
    }
    if (lu.isEmpty()) {
        note_refus_origine(dits);
        return false;
    }
    const int64_t code = entier(o, 0), rapport = entier(o, 8), gardees = entier(o, 16), echo = entier(o, 32);
    const int64_t mode = code == 1 ? lancement_toutes_fonctions
        : code == 2                 ? lancement_serveur_seul
        : code == 3                 ? lancement_previsu
                                    : lancement_sans_reglages;
    if (!mode_valide(mode) || !rapport_valide(rapport)) {
        hote_courant().definit_lancement_selon_preferences_operateur(lancement_sans_reglages);
        serveur_rapport_type = rapport_montre_un_temps;
        dits << textes_serveur::texte(textes_serveur::origine_non_utilisee) + lu
                + textes_serveur::texte(textes_serveur::origine_non_utilisee_fin)
                + textes_serveur::texte(textes_serveur::origine_valeurs);
        note_refus_origine(dits);
        return false;
    }
    note_refus_origine(dits);
    // Read as the settings file is: out-of-range values take their defaults.
    serveur_nb_erreurs_gardees = gardees < 0 || gardees > 99 ? 5 : gardees;
    serveur_afficher_ligne_commande = echo < 0 || echo > 1 ? 0 : echo;
    hote_courant().definit_lancement_selon_preferences_operateur(mode);
    serveur_rapport_type = rapport;
    return true;
}

QString serveur_origine_refusee()
{
    QMutexLocker l(&verrou_refus_origine);
    return refus_origine;
}

} // namespace serveur
