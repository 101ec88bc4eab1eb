// The server settings file: 288 bytes of big-endian 64-bit integers in the settings folder.
#include "interne_serveur.h"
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
#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <optional>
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

// The four settings: launch mode, report type, records kept, command-line echo.
using valeurs_reglages = std::array<int64_t, 4>;

valeurs_reglages valeurs_courantes()
{
    return {hote_courant().lancement_selon_preferences_operateur(), serveur_rapport_type.load(),
            serveur_nb_erreurs_gardees.load(), serveur_afficher_ligne_commande.load()};
}

void definit_valeurs(const valeurs_reglages& v)
{
    hote_courant().definit_lancement_selon_preferences_operateur(v[0]);
    serveur_rapport_type = v[1];
    serveur_nb_erreurs_gardees = v[2];
    serveur_afficher_ligne_commande = v[3];
}

// What this process last read from or wrote to the settings file, and which file: every instance
// writes the file, so a value the file holds that differs from it was set by another process.
struct connu_du_fichier {
    std::mutex m;
    QString chemin;
    std::optional<valeurs_reglages> valeurs;
};
connu_du_fichier& connu()
{
    static connu_du_fichier c;
    return c;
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

// The settings a file holds, out-of-range counts and echo taken as their defaults; none when the
// file cannot be read or holds an invalid mode or report type.
std::optional<valeurs_reglages> lit_reglages(const QString& chemin)
{
    QByteArray o;
    if (!lit(chemin, taille_preferences_serveur, o) || o.size() != taille_preferences_serveur)
        return std::nullopt;
    const int64_t mode = entier(o, 0), rapport = entier(o, 8), gardees = entier(o, 16), echo = entier(o, 32);
    if (!mode_valide(mode) || !rapport_valide(rapport))
        return std::nullopt;
    return valeurs_reglages{mode, rapport, gardees < 0 || gardees > 99 ? 5 : gardees, echo < 0 || echo > 1 ? 0 : echo};
}

// What another process wrote in the settings file since this one last read or wrote it is taken
// into memory, unless this process changed that value itself meanwhile; the file as read becomes
// what this process knows of it. Nothing when the file is not the one known, or unreadable. The
// caller holds connu().m.
void fusionne_changements(const QString& chemin)
{
    connu_du_fichier& c = connu();
    if (!c.valeurs || c.chemin != chemin)
        return;
    const std::optional<valeurs_reglages> fichier = lit_reglages(chemin);
    if (!fichier)
        return;
    valeurs_reglages v = valeurs_courantes();
    for (std::size_t i = 0; i < v.size(); ++i)
        if ((*fichier)[i] != (*c.valeurs)[i] && v[i] == (*c.valeurs)[i])
            v[i] = (*fichier)[i];
    definit_valeurs(v);
    c.valeurs = fichier;
}

const QLatin1String nom_origine(".Quorvane_6_server.bin");

// What became of one origin settings file: not there; set aside as if it were not there (another
// account could have chosen it); refused (broken); read.
enum class issue_origine { absente, ecartee, refusee, lue };

// How a refused origin file is mended, by this account when it can: the installation's by
// installing again (by root when this account cannot write its folder), the shared folder's by
// removing it (by who can, when this account cannot).
struct reparation {
    QString chemin;
    bool installe;

    // A text with the file quoted for the shell (%1).
    QString avec_chemin(const char16_t* texte) const
    {
        return textes_serveur::texte(texte).replace(QLatin1String("%1"), bibliotheque::protege_shell(chemin));
    }
    // Removed, with what it holds when it is a folder: by this account, or by who can, named.
    QString retrait(bool dossier) const
    {
        namespace t = textes_serveur;
        const QString interdit = interne::retrait_interdit(chemin);
        return (interdit.isEmpty() ? t::texte(t::remede_retirer) : interdit + t::texte(t::remede_retrait_demande))
            + avec_chemin(dossier ? t::commande_retrait_dossier : t::commande_retrait);
    }
    // Missing (the installation's).
    QString remettre() const
    {
        namespace t = textes_serveur;
        return t::texte(fs::dossier_inscriptible(chemin) ? t::remede_remettre : t::remede_remettre_root);
    }
    // Broken: its length, its values, no regular file, unreadable.
    QString casse(bool dossier = false) const
    {
        namespace t = textes_serveur;
        if (!installe)
            return retrait(dossier);
        return t::texte(fs::dossier_inscriptible(chemin) ? t::remede_reinstaller : t::remede_reinstaller_root);
    }
    // A file or a link another account could have chosen.
    QString autre_compte(bool dossier) const
    {
        return installe ? textes_serveur::texte(textes_serveur::remede_reinstaller_compte) : retrait(dossier);
    }
    // A link of this account's or root's: a copy of the regular file it names in its place, or, when
    // it names none, mended as a broken file.
    QString lien() const
    {
        namespace t = textes_serveur;
        const fs::cible_lien cible = fs::cible_de_lien(chemin);
        if (!cible.fichier)
            return casse();
        // In the shared folder only who can remove the link can put a file in its place.
        if (!installe && !interne::retrait_interdit(chemin).isEmpty())
            return retrait(false);
        const bool root = installe && !fs::dossier_inscriptible(chemin);
        return t::texte(root ? t::remede_copie_root : t::remede_copie) + bibliotheque::protege_shell(cible.chemin) + u' '
            + bibliotheque::protege_shell(chemin);
    }
    // A mode to change: by this account when the file is its own, else by root, its owner.
    QString mode(const char16_t* texte, const char16_t* texte_root, uid_t proprietaire) const
    {
        return avec_chemin(proprietaire == ::geteuid() ? texte : texte_root);
    }
};

// Reads the first bytes of an origin settings file (nothing after them is read, whatever its
// length); pourquoi says why it was set aside or refused, and how to mend it. A link is never
// followed, here or in the installation: the opened file's own owner and mode are checked, or,
// when nothing could be opened, the entry's own.
issue_origine lit_origine(const QString& chemin, bool installe, QByteArray& o, QString& pourquoi)
{
    namespace t = textes_serveur;
    fs::lecture_en_flux flux;
    fs::lecture l = flux.ouvre(chemin, std::numeric_limits<int64_t>::max(), taille_preferences_serveur);
    if (l.erreur == ENOENT || l.erreur == ENOTDIR)
        return issue_origine::absente;
    if (struct stat entree; l.mode == 0 && fs::etat_entree(chemin, entree)) {
        l.proprietaire = entree.st_uid;
        l.mode = entree.st_mode;
    }
    const reparation r{chemin, installe};
    // Only this account or root may have chosen it: another account's counts as missing.
    if (l.mode != 0 && l.proprietaire != ::geteuid() && l.proprietaire != 0) {
        pourquoi = t::texte(S_ISLNK(l.mode) ? t::origine_lien_autre_compte : t::origine_autre_compte)
            + r.autre_compte(S_ISDIR(l.mode));
        return issue_origine::ecartee;
    }
    if (S_ISLNK(l.mode)) {
        pourquoi = t::texte(t::origine_lien) + r.lien();
        return issue_origine::refusee;
    }
    // Nobody else may change it.
    if (l.mode & (S_IWGRP | S_IWOTH)) {
        pourquoi = t::texte(t::origine_inscriptible) + r.mode(t::remede_ecriture, t::remede_ecriture_root, l.proprietaire);
        return issue_origine::ecartee;
    }
    if (l.erreur == EINVAL)
        pourquoi = t::texte(t::origine_pas_un_fichier) + r.casse(S_ISDIR(l.mode));
    else if (l.erreur)
        pourquoi = t::texte(t::origine_illisible).arg(fs::texte_erreur(l.erreur))
            + (l.erreur == EACCES ? r.mode(t::remede_lecture, t::remede_lecture_root, l.proprietaire) : r.casse());
    else if (l.change || l.octets.size() < std::min<int64_t>(l.taille, taille_preferences_serveur))
        pourquoi = t::texte(t::origine_changee) + t::texte(t::remede_relire);
    else if (l.taille % 8 != 0 || l.taille < taille_preferences_serveur)
        pourquoi = t::texte(t::origine_longueur).arg(l.taille) + r.casse();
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

void serveur_reprend_reglages_changes()
{
    const QString d = preferences::dossier_preferences(preferences::mode_preferences::importe);
    if (d.isEmpty())
        return;
    std::lock_guard garde(connu().m);
    fusionne_changements(d + u'/' + nom_courant);
}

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
        const std::optional<valeurs_reglages> v = lit_reglages(chemin);
        std::lock_guard garde(connu().m);
        connu().valeurs.reset();
        if (!v) {
            remet_par_defaut();
            return false;
        }
        definit_valeurs(*v);
        if (chemin.endsWith(nom_courant)) {
            connu().chemin = chemin;
            connu().valeurs = v;
        }
        return true;
    }
    const QString d = preferences::dossier_preferences(preferences::mode_preferences::exporte);
    if (d.isEmpty())
        return false;
    const QString chemin = d + u'/' + nom_courant;
    int cause = 0;
    {
        std::lock_guard garde(connu().m);
        fusionne_changements(chemin);
        // Written whole under a fresh name and renamed: a crash or a concurrent instance never
        // leaves a short file.
        cause = plateforme::fichiers::ecrit_atomique(chemin, serveur_preferences_octets(), 0600, true);
        if (cause == 0) {
            connu().chemin = chemin;
            connu().valeurs = valeurs_courantes();
        }
    }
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
    const QString installe = plateforme::chemins::dossier_ressources() + u'/' + nom_origine;
    QStringList chemins{plateforme::chemins::dossier_partage() + u'/' + nom_origine, installe};
    chemins.removeDuplicates();
    QStringList dits;
    const auto dit = [&](const QString& chemin, const QString& pourquoi) {
        dits << textes_serveur::texte(textes_serveur::origine_non_utilisee) + chemin
                + textes_serveur::texte(textes_serveur::origine_non_utilisee_fin) + pourquoi;
    };
    QByteArray o;
    QString lu;
    for (const QString& chemin : chemins) {
        QString pourquoi;
        const issue_origine issue = lit_origine(chemin, chemin == installe, o, pourquoi);
        // The installation's is always there: missing, it is said.
        if (issue == issue_origine::absente && chemin == installe)
            pourquoi = textes_serveur::texte(textes_serveur::origine_absente) + reparation{chemin, true}.remettre();
        if (!pourquoi.isEmpty())
            dit(chemin, pourquoi);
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
        dit(lu, textes_serveur::texte(textes_serveur::origine_valeurs) + reparation{lu, lu == installe}.casse());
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
